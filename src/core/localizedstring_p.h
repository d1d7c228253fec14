// Deferred translatable messages: a text (or a singular and a plural text) with
// an optional context, translated through the gettext catalogues of its domain
// only when toString() is called, so that it follows the language current then.
//
// The language is the one glibc's gettext picks: LANGUAGE (a list such as
// "de:fr") when the LC_MESSAGES locale set with setlocale() is not the plain
// "C" locale, otherwise the LC_MESSAGES locale itself. A program that changes
// LANGUAGE alone needs to do nothing more: toString() notices the change.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QVarLengthArray>

namespace Tesmara
{

// The translation domain of every message of the library.
inline constexpr char TranslationDomain[] = "tesmara6";

// Looks the library's messages up in <localeDir>/<language>/LC_MESSAGES/tesmara6.mo
// from now on instead of the installed catalogues; for tests and tools.
void bindTranslationDirectory(const QByteArray &localeDir);

class LocalizedString
{
public:
    LocalizedString() = default;

    // The three forms of a message; texts and contexts are UTF-8. An empty
    // context is the same as none.
    static LocalizedString fromText(const QByteArray &domain, const QByteArray &text);
    static LocalizedString fromContext(const QByteArray &domain, const QByteArray &context, const QByteArray &text);
    static LocalizedString fromPlural(const QByteArray &domain, const QByteArray &context,
                                      const QByteArray &singular, const QByteArray &plural);

    // Each call binds the next placeholder (%1, then %2, ...). Numbers are written
    // at toString() with the digits, decimal point and signs of the QLocale current
    // then, without digit grouping, the exponent letter as the format asks; in the
    // C locale (or one with the same symbols) exactly as QString::arg writes them.
    LocalizedString subs(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                         QChar fillChar = QLatin1Char(' ')) const;
    // For a plural message the first whole number also picks singular or plural
    // (without one, the form for 0 is used).
    LocalizedString subs(int value, int fieldWidth = 0, int base = 10, QChar fillChar = QLatin1Char(' ')) const;
    LocalizedString subs(const QString &text, int fieldWidth = 0, QChar fillChar = QLatin1Char(' ')) const;

    // The message in the current language with every bound placeholder filled in
    // one pass (placeholders without an argument stay as written, arguments are
    // not scanned again); the source text when the catalogue has no translation.
    QString toString() const;

    bool isEmpty() const { return !d || d->key.size() == d->textOffset; }
    QByteArray context() const { return d && d->textOffset ? d->key.left(d->textOffset - 1) : QByteArray(); }
    QByteArray text() const { return d ? d->key.mid(d->textOffset) : QByteArray(); }
    QByteArray plural() const { return d ? d->pluralKey : QByteArray(); }
    bool isPlural() const { return d && d->isPlural; }

private:
    // What never changes after creation, shared by every copy: subs() copies a
    // message on each call, so a copy costs one reference.
    struct Message : QSharedData
    {
        QByteArray domain;
        // The catalogue key, built once: "context\x04text", or the text alone.
        QByteArray key;
        QByteArray pluralKey;
        // The decoded source texts: the result whenever no translation is found.
        QString source;
        QString sourcePlural;
        int textOffset = 0;
        bool isPlural = false;
    };

    struct Argument
    {
        enum Kind : char { Text, Real, Whole };

        QString text;
        double number;
        int fieldWidth;
        int precisionOrBase;
        char16_t fillChar;
        char format;
        Kind kind;
    };

    // Qt 6.4's QVarLengthArray leaks its heap buffer when another array is moved
    // onto it, so a move first gives the buffer back.
    struct Arguments : QVarLengthArray<Argument, 2>
    {
        Arguments() = default;
        Arguments(const Arguments &) = default;
        Arguments(Arguments &&) = default;
        Arguments &operator=(const Arguments &) = default;
        Arguments &operator=(Arguments &&other)
        {
            clear();
            squeeze();
            QVarLengthArray::operator=(std::move(other));
            return *this;
        }
    };

    static LocalizedString create(const QByteArray &domain, const QByteArray &context, const QByteArray &text,
                                  const QByteArray *plural);
    QString substitute(const QString &pattern) const;

    QExplicitlySharedDataPointer<const Message> d;
    // Two inline slots cover every format of the library without allocating.
    Arguments m_arguments;
    int m_number = 0;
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
