// Deferred translatable messages: a text (or a singular and a plural text) with
// an optional context, translated through the catalogues of its domain only
// when toString() is called, so that it follows the language asked for then:
// a QLocale's, or the process's as gettext resolves it (see Languages). A
// program that changes LANGUAGE alone needs to do nothing more: toString()
// notices the change.
//
// Each message keeps what it found in each list of languages, so a text is
// looked up once per language; every thread reads it without a lock.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QVarLengthArray>

#include <atomic>
#include <initializer_list>
#include <limits>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

namespace Tesmara
{
class Languages;
class MessageCatalogue;
struct NumberSymbols;

// The translation domain of every message of the library.
inline constexpr char TranslationDomain[] = "tesmara6";

// Looks the library's messages up in <localeDir>/<language>/LC_MESSAGES/tesmara6.mo
// from now on instead of the installed catalogues; for tests and tools.
void bindTranslationDirectory(const QByteArray &localeDir);

// Where a text is formatted: in a locale's languages with its digits and
// signs, or (made without one) in the process's language with the default
// locale's. Holds a pointer to the locale, which must outlive it.
class TextLocale
{
public:
    TextLocale() = default;
    explicit TextLocale(const QLocale &locale)
        : m_locale(&locale)
    {
    }
    explicit TextLocale(const QLocale *locale)
        : m_locale(locale)
    {
    }
    const Languages &languages(const QByteArray &domain) const;
    // The languages of the library's own domain.
    const Languages &languages() const;
    const NumberSymbols &symbols() const;

private:
    const QLocale *m_locale = nullptr;
    // Resolved at the first need: one call formats with both several times.
    mutable const Languages *m_languages = nullptr;
    mutable const NumberSymbols *m_symbols = nullptr;
};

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
    // The same for a domain given as text, such as TranslationDomain: the
    // library's domain is then shared instead of copied into a new array.
    static LocalizedString fromText(const char *domain, const QByteArray &text);
    static LocalizedString fromContext(const char *domain, const QByteArray &context, const QByteArray &text);
    static LocalizedString fromPlural(const char *domain, const QByteArray &context, const QByteArray &singular,
                                      const QByteArray &plural);

    // Each call binds the next placeholder (%1, then %2, ...). Numbers are written
    // at toString() with the digits, decimal point and signs of its locale (the
    // default QLocale then, as currentNumberSymbols() reads it), without digit
    // grouping, the exponent letter as the format asks; in the C locale (or one
    // with the same symbols) exactly as QString::arg writes them. A precision
    // above MaxPrecision and a field width beyond MaxFieldWidth either way are
    // taken as those bounds.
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
    // The same in the locale's languages, with its digits and signs.
    QString toString(const QLocale &locale) const;

    // subs() with these arguments, then toString(), without the copies: the
    // unit formats use it on every formatting call. A count other than
    // NoCount picks the plural form instead of the first whole number.
    struct Argument;
    static constexpr long long NoCount = std::numeric_limits<long long>::min();
    QString toString(std::initializer_list<Argument> arguments) const;
    QString toString(const TextLocale &where, std::initializer_list<Argument> arguments,
                     long long count = NoCount) const;

    bool isEmpty() const { return !d || d->text.isEmpty(); }
    QByteArray context() const { return d ? d->context : QByteArray(); }
    QByteArray text() const { return d ? d->text : QByteArray(); }
    QByteArray plural() const { return d ? d->plural : QByteArray(); }
    bool isPlural() const { return d && d->isPlural; }

    struct Argument
    {
        enum Kind : char { Text, Real, Whole };

        static Argument real(double value, int fieldWidth, char format, int precision, QChar fillChar)
        {
            return {QString(), value, fieldWidth, precision, fillChar.unicode(), format, Real};
        }
        // The same, with the text that shortNumberText() already wrote for
        // its value, format and precision, which must outlive the call; so a
        // caller that looked at the printed number does not print it twice.
        static Argument real(double value, char format, int precision, const char *printed, qsizetype printedSize)
        {
            Argument argument{QString(), value, 0, precision, u' ', format, Real};
            argument.printed = printed;
            argument.printedSize = printedSize;
            return argument;
        }
        static Argument whole(int value, int fieldWidth, int base, QChar fillChar)
        {
            return {QString(), double(value), fieldWidth, base, fillChar.unicode(), 0, Whole};
        }
        static Argument string(const QString &text, int fieldWidth, QChar fillChar)
        {
            return {text, 0.0, fieldWidth, 0, fillChar.unicode(), 0, Text};
        }

        QString text;
        double number;
        int fieldWidth;
        int precisionOrBase;
        char16_t fillChar;
        char format;
        Kind kind;
        const char *printed = nullptr;
        qsizetype printedSize = 0;
    };

private:
    // What never changes after creation, shared by every copy: subs() copies a
    // message on each call, so a copy costs one reference. The texts are shared
    // with the caller's arrays (a registry of 500 units keeps no copies); only
    // raw views are copied, since they may not outlive the message. The
    // catalogue key and the decoded source text are made when needed.
    // What a message's text is in one list of languages: its forms (none
    // when no catalogue has it) and the catalogue whose rule picks among them.
    struct Translation {
        const Languages *languages = nullptr;
        const MessageCatalogue *catalogue = nullptr;
        QList<QString> forms;
        Translation *next = nullptr;
    };

    struct Message : QSharedData
    {
        Message() = default;
        Message(const Message &) = delete;
        Message &operator=(const Message &) = delete;
        ~Message();
        // The source text (or the plural one) as a QString, decoded at its
        // first use and kept for the later ones.
        const QString &source(bool pluralForm) const;
        // The translation in these languages, made at its first use and
        // kept, in a list that is only ever pushed in front.
        const Translation &translationIn(const Languages &languages) const;
        Translation translate(const Languages &languages) const;

        bool isPlural = false;
        QByteArray domain;
        QByteArray context;
        QByteArray text;
        QByteArray plural;
        mutable std::atomic<QString *> decoded[2] = {};
        mutable std::atomic<Translation *> translations{nullptr};
    };

    static LocalizedString create(const QByteArray &domain, const QByteArray &context, const QByteArray &text,
                                  const QByteArray *plural);
    static const QByteArray &domainArray(const char *domain, QByteArray &storage);
    QString toString(const TextLocale &where, const Argument *extra, qsizetype extraCount, long long count) const;
    QString substitute(const TextLocale &where, QStringView pattern, const Argument *extra,
                       qsizetype extraCount) const;

    // The arguments bound by subs(), shared by copies; a message without any
    // (every format a unit keeps) has none, so it is two pointers in all.
    struct Arguments : QSharedData
    {
        QList<Argument> list;
        int number = 0;
        bool hasNumber = false;
    };
    LocalizedString withArgument(const Argument &argument) const;
    qsizetype argumentCount() const { return m_arguments ? m_arguments->list.size() : 0; }

    QExplicitlySharedDataPointer<const Message> d;
    QExplicitlySharedDataPointer<const Arguments> m_arguments;
};

// Translates a text at once, as fromContext(...).toString() does (a null
// context: as fromText); the builders use it for texts fixed when the
// catalogue is built. Both must be NUL-terminated UTF-8.
QString translated(const TextLocale &where, const char *context, const char *text);
// The same as UTF-8: the catalogue's translation, or text itself.
const char *translatedText(const TextLocale &where, const char *context, const char *text);
inline const char *translatedText(const char *context, const char *text)
{
    return translatedText(TextLocale(), context, text);
}
inline QString translated(const char *context, const char *text)
{
    return translated(TextLocale(), context, text);
}
inline QString translated(const char *text)
{
    return translated(TextLocale(), nullptr, text);
}

} // namespace Tesmara
