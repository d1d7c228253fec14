// Deferred translatable messages: a text (or a singular and a plural text) with
// an optional context, translated through the gettext catalogues of its domain
// only when toString() is called, so that it follows the language current then.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

namespace Tesmara
{

// The translation domain of every message of the library.
inline constexpr char TranslationDomain[] = "tesmara6";

class LocalizedString
{
public:
    LocalizedString() = default;

    // The three forms of a message; texts and contexts are UTF-8.
    static LocalizedString fromText(const QByteArray &domain, const QByteArray &text);
    static LocalizedString fromContext(const QByteArray &domain, const QByteArray &context, const QByteArray &text);
    static LocalizedString fromPlural(const QByteArray &domain, const QByteArray &context,
                                      const QByteArray &singular, const QByteArray &plural);

    // Each call binds the next placeholder (%1, then %2, ...). Numbers take the
    // digits and decimal point of the current QLocale, without digit grouping;
    // in the C locale they read exactly as QString::arg writes them.
    LocalizedString subs(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                         QChar fillChar = QLatin1Char(' ')) const;
    // For a plural message the first whole number also picks singular or plural.
    LocalizedString subs(int value, int fieldWidth = 0, int base = 10, QChar fillChar = QLatin1Char(' ')) const;
    LocalizedString subs(const QString &text, int fieldWidth = 0, QChar fillChar = QLatin1Char(' ')) const;

    // The message in the current language with every bound placeholder filled in;
    // the source text when the catalogue has no translation.
    QString toString() const;

    bool isEmpty() const { return m_text.isEmpty(); }
    QByteArray context() const { return m_context; }
    QByteArray text() const { return m_text; }
    QByteArray plural() const { return m_plural; }
    bool isPlural() const { return m_isPlural; }

private:
    QByteArray m_domain;
    QByteArray m_context;
    QByteArray m_text;
    QByteArray m_plural;
    QList<QString> m_arguments;
    int m_number = 0;
    bool m_isPlural = false;
    bool m_hasNumber = false;
};

// Translates a message at once; the builders use it for texts that are fixed
// when the catalogue is built.
inline QString translated(const char *text)
{
    return LocalizedString::fromText(TranslationDomain, QByteArray::fromRawData(text, qstrlen(text))).toString();
}
inline QString translated(const char *context, const char *text)
{
    return LocalizedString::fromContext(TranslationDomain, QByteArray::fromRawData(context, qstrlen(context)),
                                        QByteArray::fromRawData(text, qstrlen(text)))
        .toString();
}

} // namespace Tesmara
