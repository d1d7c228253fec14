#include "localizedstring_p.h"

#include "glibcextensions_p.h"
#include "installlocation_p.h"

#include <QLocale>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <libintl.h>

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string_view>

#if TESMARA_GLIBC_GETTEXT
#include "messagecatalogue_p.h"

#include <langinfo.h>

// glibc caches each translation it finds under the domain, the LC_MESSAGES
// locale name and the text, but not under LANGUAGE; raising this counter is the
// way gettext offers to discard that cache.
extern "C" int _nl_msg_cat_cntr;
#endif

namespace Tesmara
{

namespace
{

std::once_flag defaultBinding;

void bindInstalledCatalogues()
{
    std::call_once(defaultBinding, [] {
        bindtextdomain(TranslationDomain, translationDirectory().constData());
        // Our texts become QStrings, whatever the charset of the locale.
        bind_textdomain_codeset(TranslationDomain, "UTF-8");
    });
}

// Drops the translations that gettext has cached, as after a change of
// LANGUAGE.
void discardCachedTranslations()
{
#if TESMARA_GLIBC_GETTEXT
    __atomic_add_fetch(&_nl_msg_cat_cntr, 1, __ATOMIC_RELAXED);
#else
    // Setting the text domain again is gettext's own signal that the
    // environment changed. Should another thread set it in between, its
    // setting is undone; programs set it once at start.
    textdomain(textdomain(nullptr));
#endif
}

// Tells whether LANGUAGE differs from what this thread saw at its last found
// translation, and if so drops gettext's cache, which would otherwise go on
// answering in the former language. Untranslated texts are never cached by
// gettext, so only found translations need this check.
bool languageChanged()
{
    thread_local QByteArray seen;
    thread_local bool seenBefore = false;
    const char *language = std::getenv("LANGUAGE");
    if (!language)
        language = "";
    if (seenBefore && seen == language)
        return false;
    seen = language;
    seenBefore = true;
    discardCachedTranslations();
    return true;
}

// The name of the LC_MESSAGES locale that gettext goes by: on glibc the
// thread's own (see uselocale()), elsewhere the process's.
const char *messagesLocaleName()
{
#if TESMARA_GLIBC_GETTEXT
    return nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES));
#else
    const char *name = std::setlocale(LC_MESSAGES, nullptr);
    return name ? name : "C";
#endif
}

// gettext never translates in the plain "C" locale (it ignores LANGUAGE there),
// so in that locale the lookup, with its lock and cache search, is skipped.
bool untranslatedLocale()
{
    const char *name = messagesLocaleName();
    return name[0] == 'C' && name[1] == '\0';
}

// Set while a TranslationBatch of this thread found that no catalogue can answer.
thread_local bool noCatalogue = false;
// Set while a TranslationBatch of this thread lives: LANGUAGE was compared
// with what gettext's cache holds when the batch began, not at each text.
thread_local bool languageSettled = false;
thread_local int batchDepth = 0;

// Whether gettext could find any catalogue of the domain now. It only ever opens
// <folder>/<name>/LC_MESSAGES/<domain>.mo, with the bound folder and a name
// from the language list, so when no entry of the folder holds such a file no
// text can be translated, whatever the languages.
bool anyCatalogueInstalled()
{
    bindInstalledCatalogues();
    if (untranslatedLocale())
        return false;
    // A language or locale name with a '/' reaches below the folder's entries.
    const char *language = std::getenv("LANGUAGE");
    if ((language && std::strchr(language, '/')) || std::strchr(messagesLocaleName(), '/'))
        return true;
    const char *folder = bindtextdomain(TranslationDomain, nullptr);
    if (!folder)
        return true;
    DIR *entries = opendir(folder);
    if (!entries)
        return errno != ENOENT && errno != ENOTDIR;
    bool found = false;
    QByteArray path;
    while (const dirent *entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        path = QByteArray(folder) + '/' + entry->d_name + "/LC_MESSAGES/" + TranslationDomain + ".mo";
        if (faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0) {
            found = true;
            break;
        }
    }
    closedir(entries);
    return found;
}

#if TESMARA_GLIBC_GETTEXT
// While a TranslationBatch of this thread lives: the catalogue that glibc
// would consult first, when this thread may read it itself.
thread_local const MessageCatalogue *batchCatalogue = nullptr;

// The catalogue the texts of a batch may be looked up in directly: the one
// glibc reads first now, when it is certainly the one whose header glibc
// gives (and so the file glibc has loaded for the first language).
const MessageCatalogue *catalogueForBatch()
{
    const char *folder = bindtextdomain(TranslationDomain, nullptr);
    const char *codeset = bind_textdomain_codeset(TranslationDomain, nullptr);
    if (!folder || !codeset || std::strcmp(codeset, "UTF-8") != 0)
        return nullptr;
    // glibc's language list: LANGUAGE, unless empty, outside the "C" locale.
    const char *languages = std::getenv("LANGUAGE");
    if (!languages || !languages[0])
        languages = messagesLocaleName();
    const MessageCatalogue *catalogue = MessageCatalogue::firstOf(folder, TranslationDomain, languages);
    if (!catalogue || std::strcmp(dcgettext(TranslationDomain, "", LC_MESSAGES), catalogue->header()) != 0)
        return nullptr;
    return catalogue;
}

// The hashes of the last few contexts met: a registry has a handful of
// contexts for its 1500 texts, so each is hashed once rather than per text.
class ContextHashes
{
public:
    std::uint32_t of(std::string_view context)
    {
        for (const Entry &entry : m_entries) {
            if (entry.size == context.size() && std::memcmp(entry.context, context.data(), context.size()) == 0)
                return entry.hash;
        }
        const std::uint32_t hash = MessageCatalogue::contextHash(context);
        if (context.size() <= sizeof m_entries[0].context) {
            Entry &entry = m_entries[m_next++ % std::size(m_entries)];
            std::memcpy(entry.context, context.data(), context.size());
            entry.size = context.size();
            entry.hash = hash;
        }
        return hash;
    }

private:
    struct Entry
    {
        char context[64];
        std::size_t size = 0;
        std::uint32_t hash = 0;
    };
    Entry m_entries[4];
    unsigned m_next = 0;
};

// The batch catalogue's translation of a fixed text, or nullptr.
const char *batchTranslation(const char *context, qsizetype contextSize, const char *text, qsizetype textSize)
{
    if (!batchCatalogue)
        return nullptr;
    thread_local ContextHashes contextHashes;
    const std::string_view contextPiece(context, size_t(contextSize));
    const std::string_view textPiece(text, size_t(textSize));
    const MessageCatalogue::Key key{
        contextPiece, textPiece,
        MessageCatalogue::hash(textPiece, contextSize == 0 ? 0 : contextHashes.of(contextPiece))};
    return batchCatalogue->find(key);
}
#endif

const char *lookUp(const char *domain, const char *key, const char *pluralKey, unsigned long number)
{
    return pluralKey ? dcngettext(domain, key, pluralKey, number, LC_MESSAGES) : dcgettext(domain, key, LC_MESSAGES);
}

// The number symbols of the current QLocale, kept per thread until the default
// locale changes; `plain` means they are the C ones, so QString::arg's text stands.
struct NumberSymbols
{
    QLocale locale = QLocale::c();
    bool plain = true;
    char32_t zero = U'0';
    QString decimalPoint;
    QString minus;
    QString plus;
};

const NumberSymbols &currentNumberSymbols()
{
    thread_local NumberSymbols symbols;
    const QLocale locale;
    if (locale != symbols.locale) {
        symbols.locale = locale;
        const QList<uint> zero = locale.zeroDigit().toUcs4();
        symbols.zero = zero.isEmpty() ? U'0' : char32_t(zero.first());
        symbols.decimalPoint = locale.decimalPoint();
        symbols.minus = locale.negativeSign();
        symbols.plus = locale.positiveSign();
        symbols.plain = symbols.zero == U'0' && symbols.decimalPoint == u"." && symbols.minus == u"-"
            && symbols.plus == u"+";
    }
    return symbols;
}

// Rewrites a number written in C notation with the locale's symbols; the
// letters (exponent, inf, nan, hexadecimal digits) stay.
QString localized(const QString &number, const NumberSymbols &symbols, bool digits)
{
    QString text;
    text.reserve(number.size() + 4);
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        if (digits && u >= u'0' && u <= u'9') {
            const char32_t digit = symbols.zero + (u - u'0');
            if (QChar::requiresSurrogates(digit)) {
                text.append(QChar(QChar::highSurrogate(digit)));
                text.append(QChar(QChar::lowSurrogate(digit)));
            } else {
                text.append(QChar(char16_t(digit)));
            }
        } else if (u == u'.') {
            text.append(symbols.decimalPoint);
        } else if (u == u'-') {
            text.append(symbols.minus);
        } else if (u == u'+') {
            text.append(symbols.plus);
        } else {
            text.append(c);
        }
    }
    return text;
}

// A '0' fill puts the zeros between the sign and the digits, as QString::arg
// does; it only applies to right-aligned finite numbers.
void padWithZeros(QString &number, int fieldWidth)
{
    if (fieldWidth <= number.size())
        return;
    const qsizetype signLength = number.startsWith(u'-') ? 1 : 0;
    number.insert(signLength, QString(fieldWidth - number.size(), u'0'));
}

// QString::arg's padding: a positive width aligns right, a negative one left.
QString justified(QString text, int fieldWidth, QChar fillChar)
{
    if (fieldWidth > 0)
        return text.rightJustified(fieldWidth, fillChar);
    if (fieldWidth < 0)
        return text.leftJustified(-qsizetype(fieldWidth), fillChar);
    return text;
}

// Walks a pattern, handing its literal stretches and its bound placeholders
// (by index) to the two callbacks. All the digits make the number, so "%10" is
// the tenth placeholder and stays as written when fewer arguments are bound.
template<typename Literal, typename Placeholder>
void scan(QStringView pattern, qsizetype bound, Literal literal, Placeholder placeholder)
{
    const QChar *const end = pattern.end();
    const QChar *copied = pattern.begin();
    const QChar *p = copied;
    while (p < end) {
        if (p->unicode() != u'%' || end - p < 2 || p[1].unicode() < u'1' || p[1].unicode() > u'9') {
            ++p;
            continue;
        }
        const QChar *digit = p + 1;
        qsizetype number = 0;
        for (; digit < end && digit->unicode() >= u'0' && digit->unicode() <= u'9'; ++digit) {
            if (number <= bound)
                number = number * 10 + (digit->unicode() - u'0');
        }
        if (number <= bound) {
            literal(copied, p - copied);
            placeholder(number - 1);
            copied = digit;
        }
        p = digit;
    }
    literal(copied, end - copied);
}

QByteArray ownedCopy(const QByteArray &bytes)
{
    // Callers may hand in QByteArray::fromRawData views; gettext wants our own
    // NUL-terminated keys that live as long as the message.
    return QByteArray(bytes.constData(), bytes.size());
}

// Shares an array that owns its bytes; copies a raw view, which may not
// outlive the message. Either way the result is NUL-terminated.
QByteArray kept(const QByteArray &bytes)
{
    return const_cast<QByteArray &>(bytes).data_ptr()->isMutable() ? bytes : ownedCopy(bytes);
}

const QByteArray &libraryDomain()
{
    static const QByteArray domain(TranslationDomain);
    return domain;
}

// gettext's key: "context\x04text", or the text alone, built on the stack for
// the usual short texts.
class CatalogueKey
{
public:
    CatalogueKey(const char *context, qsizetype contextSize, const char *text, qsizetype textSize)
    {
        if (!context || contextSize == 0) {
            m_key = text;
            return;
        }
        const qsizetype size = contextSize + 1 + textSize;
        char *key = m_buffer;
        if (size >= qsizetype(sizeof m_buffer)) {
            m_heap.resize(size);
            key = m_heap.data();
        }
        std::memcpy(key, context, size_t(contextSize));
        key[contextSize] = '\x04';
        std::memcpy(key + contextSize + 1, text, size_t(textSize));
        key[size] = '\0';
        m_key = key;
    }
    CatalogueKey(const CatalogueKey &) = delete;
    CatalogueKey &operator=(const CatalogueKey &) = delete;

    const char *get() const { return m_key; }

private:
    const char *m_key;
    char m_buffer[256];
    QByteArray m_heap;
};

// The translation of a key, or nullptr when the catalogue has none (then the
// source text stands, the plural one for a plural message and a number other
// than 1).
const char *translationOf(const char *domain, const char *key, const char *pluralKey, int number)
{
    bindInstalledCatalogues();
    // Plural rules read the magnitude, as CLDR's do: -2 km takes the form of 2 km
    // ("-2 километра"), where a negative number cast as it is would wrap to a huge one.
    const long long signedCount = number;
    const auto count = static_cast<unsigned long>(signedCount < 0 ? -signedCount : signedCount);
    const char *found = lookUp(domain, key, pluralKey, count);
    if (found != key && found != pluralKey && !languageSettled && languageChanged())
        found = lookUp(domain, key, pluralKey, count);
    return found == key || found == pluralKey ? nullptr : found;
}

} // namespace

TranslationBatch::TranslationBatch()
    : m_outer(batchDepth++ == 0)
{
    if (!m_outer)
        return;
    noCatalogue = !anyCatalogueInstalled();
    if (!noCatalogue) {
        languageChanged();
        languageSettled = true;
#if TESMARA_GLIBC_GETTEXT
        batchCatalogue = catalogueForBatch();
#endif
    }
}

TranslationBatch::~TranslationBatch()
{
    --batchDepth;
    if (m_outer) {
        noCatalogue = false;
        languageSettled = false;
#if TESMARA_GLIBC_GETTEXT
        batchCatalogue = nullptr;
#endif
    }
}

void bindTranslationDirectory(const QByteArray &localeDir)
{
    bindInstalledCatalogues();
    // glibc discards its cache of translations on every new binding.
    bindtextdomain(TranslationDomain, ownedCopy(localeDir).constData());
}

LocalizedString::Message::~Message()
{
    delete decoded[0].load(std::memory_order_relaxed);
    delete decoded[1].load(std::memory_order_relaxed);
}

const QString &LocalizedString::Message::source(bool pluralForm) const
{
    std::atomic<QString *> &slot = decoded[pluralForm ? 1 : 0];
    if (const QString *known = slot.load(std::memory_order_acquire))
        return *known;
    // Two threads may decode at once; the first to store wins.
    auto *fresh = new QString(QString::fromUtf8(pluralForm ? plural : text));
    QString *expected = nullptr;
    if (slot.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel))
        return *fresh;
    delete fresh;
    return *expected;
}

LocalizedString LocalizedString::create(const QByteArray &domain, const QByteArray &context, const QByteArray &text,
                                        const QByteArray *plural)
{
    auto *message = new Message;
    message->domain = domain == TranslationDomain ? libraryDomain() : kept(domain);
    message->context = kept(context);
    message->text = kept(text);
    if (plural) {
        message->plural = kept(*plural);
        message->isPlural = true;
    }
    LocalizedString result;
    result.d = message;
    return result;
}

namespace
{

// A text fixed when the registry is built: the batch's own catalogue answers
// when it holds the text, gettext otherwise (and always outside a batch).
const char *fixedTextTranslation(const char *context, const char *text, qsizetype textSize)
{
    const qsizetype contextSize = context ? qsizetype(std::strlen(context)) : 0;
#if TESMARA_GLIBC_GETTEXT
    if (const char *found = batchTranslation(context, contextSize, text, textSize))
        return found;
#endif
    const CatalogueKey key(context, contextSize, text, textSize);
    return translationOf(TranslationDomain, key.get(), nullptr, 0);
}

} // namespace

const char *translatedText(const char *context, const char *text)
{
    if (text[0] == '\0' || noCatalogue || untranslatedLocale())
        return text;
    const char *found = fixedTextTranslation(context, text, qsizetype(std::strlen(text)));
    return found ? found : text;
}

QString translated(const char *context, const char *text)
{
    const qsizetype textSize = qsizetype(std::strlen(text));
    const char *found = nullptr;
    if (textSize > 0 && !noCatalogue && !untranslatedLocale())
        found = fixedTextTranslation(context, text, textSize);
    return found ? QString::fromUtf8(found) : QString::fromUtf8(text, textSize);
}

namespace
{

// The number text for the 'g' and 'G' formats, in place of QString::number
// (which goes through QLocaleData and its allocations) for the amounts that
// units print: std::to_chars finds the shortest digits that read back as the
// value, and those digits are laid out as QString::number lays them out. In a
// unit's format (bench_fastpaths FormatAmount against QString::arg) an amount
// such as 2.5 is written 3.3 times as fast, one in the shortest form 2.5
// times, a converted amount with all its digits 1.8 to 2 times.
//
// With QLocale::FloatingPointShortest they are the answer as they are. With a
// precision of up to 15 significant digits they are too when there are no
// more of them than the precision: a normal double lies closer to them than
// half a unit of their last digit, so rounding the value to the precision
// gives the same digits (and no tie can arise). When there are more, the
// shortest digits rounded to the precision (half up, as Qt rounds the value)
// are the value rounded: a point halfway between two roundings that lay
// between the value and its shortest digits would be a shorter text that
// reads back as the value, or a closer one of the same length. Only when the
// shortest digits end on such a point, one digit past the precision, may the
// value lie on either side of it; QString::number answers then.
//
// Writes the text to `text` (48 bytes); -1 when QString::number must answer.
qsizetype shortNumberText(double value, char format, int precision, char *text)
{
    const bool shortest = precision == QLocale::FloatingPointShortest;
    if (precision < 0 && !shortest)
        precision = 6; // as QString::number
    if ((format != 'g' && format != 'G') || !std::isfinite(value))
        return -1;
    if (!shortest && (precision > 15 || !(std::isnormal(value) || value == 0)))
        return -1;
    if (precision == 0)
        precision = 1;

    char shortestText[32];
    const std::to_chars_result written = std::to_chars(shortestText, shortestText + sizeof shortestText, value,
                                                       std::chars_format::scientific);
    // "-d.ddde+XX": split into sign, digits and decimal exponent.
    const char *p = shortestText;
    if (*p == '-')
        ++p;
    // QString::number writes no sign for a negative zero.
    const bool negative = value < 0;
    char digits[20];
    int digitCount = 0;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[digitCount++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), written.ptr, exponent);
    if (!shortest && digitCount > precision) {
        if (digitCount == precision + 1 && digits[precision] == '5')
            return -1;
        const bool up = digits[precision] >= '5';
        digitCount = precision;
        if (up) {
            int i = digitCount - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // 9.99... became 10.0...
                digits[0] = '1';
                ++exponent;
            }
        }
    }
    while (digitCount > 1 && digits[digitCount - 1] == '0')
        --digitCount;

    // The decimal point comes after decpt digits. With a precision the
    // exponent form is taken when decpt <= -4 or decpt > precision, as printf
    // does; the shortest digits take the shorter of the two forms, the decimal
    // one when they are as long.
    const int decpt = exponent + 1;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    bool exponentForm = decpt <= -4 || decpt > precision;
    if (shortest) {
        const int exponentLength = digitCount + (digitCount > 1 ? 1 : 0) + 2 + (magnitude < 100 ? 2 : 3);
        int decimalLength = digitCount + 1; // a point among the digits
        if (decpt <= 0)
            decimalLength = 2 - decpt + digitCount; // "0.", zeros, the digits
        else if (decpt >= digitCount)
            decimalLength = decpt; // the digits and zeros, no point
        exponentForm = decimalLength > exponentLength;
    }
    char *out = text;
    if (negative)
        *out++ = '-';
    if (exponentForm) {
        *out++ = digits[0];
        if (digitCount > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, size_t(digitCount - 1));
            out += digitCount - 1;
        }
        *out++ = format == 'G' ? 'E' : 'e';
        *out++ = exponent < 0 ? '-' : '+';
        if (magnitude < 10)
            *out++ = '0';
        out = std::to_chars(out, text + 48, magnitude).ptr;
    } else if (decpt <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = decpt; i < 0; ++i)
            *out++ = '0';
        std::memcpy(out, digits, size_t(digitCount));
        out += digitCount;
    } else {
        for (int i = 0; i < decpt; ++i)
            *out++ = i < digitCount ? digits[i] : '0';
        if (digitCount > decpt) {
            *out++ = '.';
            std::memcpy(out, digits + decpt, size_t(digitCount - decpt));
            out += digitCount - decpt;
        }
    }
    return out - text;
}

} // namespace

QString numberText(double value, char format, int precision)
{
    char text[48];
    const qsizetype size = shortNumberText(value, format, precision, text);
    return size < 0 ? QString::number(value, format, precision) : QString::fromLatin1(text, size);
}

const QByteArray &LocalizedString::domainArray(const char *domain, QByteArray &storage)
{
    if (std::strcmp(domain, TranslationDomain) == 0)
        return libraryDomain();
    storage = QByteArray(domain);
    return storage;
}

LocalizedString LocalizedString::fromText(const char *domain, const QByteArray &text)
{
    QByteArray storage;
    return create(domainArray(domain, storage), QByteArray(), text, nullptr);
}

LocalizedString LocalizedString::fromContext(const char *domain, const QByteArray &context, const QByteArray &text)
{
    QByteArray storage;
    return create(domainArray(domain, storage), context, text, nullptr);
}

LocalizedString LocalizedString::fromPlural(const char *domain, const QByteArray &context,
                                            const QByteArray &singular, const QByteArray &plural)
{
    QByteArray storage;
    return create(domainArray(domain, storage), context, singular, &plural);
}

LocalizedString LocalizedString::fromText(const QByteArray &domain, const QByteArray &text)
{
    return create(domain, QByteArray(), text, nullptr);
}

LocalizedString LocalizedString::fromContext(const QByteArray &domain, const QByteArray &context,
                                             const QByteArray &text)
{
    return create(domain, context, text, nullptr);
}

LocalizedString LocalizedString::fromPlural(const QByteArray &domain, const QByteArray &context,
                                            const QByteArray &singular, const QByteArray &plural)
{
    return create(domain, context, singular, &plural);
}

LocalizedString LocalizedString::subs(double value, int fieldWidth, char format, int precision,
                                      QChar fillChar) const
{
    return withArgument(Argument::real(value, fieldWidth, format, precision, fillChar));
}

LocalizedString LocalizedString::subs(int value, int fieldWidth, int base, QChar fillChar) const
{
    return withArgument(Argument::whole(value, fieldWidth, base, fillChar));
}

LocalizedString LocalizedString::subs(const QString &text, int fieldWidth, QChar fillChar) const
{
    return withArgument(Argument::string(text, fieldWidth, fillChar));
}

LocalizedString LocalizedString::withArgument(const Argument &argument) const
{
    auto *arguments = m_arguments ? new Arguments(*m_arguments) : new Arguments;
    arguments->ref.storeRelaxed(0);
    arguments->list.append(argument);
    // The first whole number picks singular or plural.
    if (argument.kind == Argument::Whole && !arguments->hasNumber) {
        arguments->number = int(argument.number);
        arguments->hasNumber = true;
    }
    LocalizedString message;
    message.d = d;
    message.m_arguments = arguments;
    return message;
}

QString LocalizedString::toString() const
{
    return toString(nullptr, 0);
}

QString LocalizedString::toString(std::initializer_list<Argument> arguments) const
{
    return toString(arguments.begin(), qsizetype(arguments.size()));
}

QString LocalizedString::toString(const Argument *extra, qsizetype extraCount) const
{
    if (!d)
        return QString();
    int number = m_arguments ? m_arguments->number : 0;
    if (!m_arguments || !m_arguments->hasNumber) {
        for (qsizetype i = 0; i < extraCount; ++i) {
            if (extra[i].kind == Argument::Whole) {
                number = int(extra[i].number);
                break;
            }
        }
    }
    const char *found = nullptr;
    // An empty text is never looked up: a catalogue keeps its header under "".
    if (!d->text.isEmpty() && !noCatalogue && !untranslatedLocale()) {
        const CatalogueKey key(d->context.constData(), d->context.size(), d->text.constData(), d->text.size());
        found = translationOf(d->domain.constData(), key.get(), d->isPlural ? d->plural.constData() : nullptr,
                              number);
    }
    if (!found) {
        // English, the source language, is singular for 1 and -1 alone.
        const QString &source = d->source(d->isPlural && number != 1 && number != -1);
        return argumentCount() == 0 && extraCount == 0 ? source : substitute(source, extra, extraCount);
    }
    const QString pattern = QString::fromUtf8(found);
    if (argumentCount() == 0 && extraCount == 0)
        return pattern;
    return substitute(pattern, extra, extraCount);
}

QString LocalizedString::substitute(QStringView pattern, const Argument *extra, qsizetype extraCount) const
{
    const NumberSymbols *symbols = nullptr;
    // A plain number without padding stays in Latin-1 until it is written out.
    struct Piece {
        QString text;
        qsizetype latin1Size = -1;
        char latin1[48];
        qsizetype size() const { return latin1Size < 0 ? text.size() : latin1Size; }
    };
    QVarLengthArray<Piece, 4> texts;
    const qsizetype bound = argumentCount();
    const qsizetype count = bound + extraCount;
    for (qsizetype i = 0; i < count; ++i) {
        const Argument &argument = i < bound ? m_arguments->list.at(i) : extra[i - bound];
        QString text;
        switch (argument.kind) {
        case Argument::Text:
            text = justified(argument.text, argument.fieldWidth, argument.fillChar);
            break;
        case Argument::Real:
            if (!symbols)
                symbols = &currentNumberSymbols();
            if (argument.fieldWidth == 0 && symbols->plain) {
                Piece &piece = texts.emplace_back();
                piece.latin1Size =
                    shortNumberText(argument.number, argument.format, argument.precisionOrBase, piece.latin1);
                if (piece.latin1Size >= 0)
                    continue;
                texts.pop_back();
            }
            text = numberText(argument.number, argument.format, argument.precisionOrBase);
            if (argument.fillChar == u'0' && std::isfinite(argument.number))
                padWithZeros(text, argument.fieldWidth);
            if (!symbols->plain)
                text = localized(text, *symbols, true);
            text = justified(std::move(text), argument.fieldWidth, argument.fillChar);
            break;
        case Argument::Whole: {
            if (!symbols)
                symbols = &currentNumberSymbols();
            // Out-of-range bases read as decimal, as in QString::arg.
            const int base =
                argument.precisionOrBase >= 2 && argument.precisionOrBase <= 36 ? argument.precisionOrBase : 10;
            text = QString::number(qlonglong(argument.number), base);
            if (argument.fillChar == u'0')
                padWithZeros(text, argument.fieldWidth);
            if (!symbols->plain)
                text = localized(text, *symbols, base == 10);
            text = justified(std::move(text), argument.fieldWidth, argument.fillChar);
            break;
        }
        }
        texts.emplace_back().text = std::move(text);
    }

    // Two passes over the (short) pattern: the exact length, then the text
    // written in place, with no growing on the way.
    qsizetype length = 0;
    scan(
        pattern, texts.size(), [&length](const QChar *, qsizetype count) { length += count; },
        [&length, &texts](qsizetype index) { length += texts[index].size(); });
    QString result(length, Qt::Uninitialized);
    QChar *out = result.data();
    const auto put = [&out](const QChar *from, qsizetype count) {
        if (count > 0)
            std::memcpy(static_cast<void *>(out), from, size_t(count) * sizeof(QChar));
        out += count;
    };
    scan(pattern, texts.size(), put, [&put, &out, &texts](qsizetype index) {
        const Piece &piece = texts[index];
        if (piece.latin1Size < 0) {
            put(piece.text.constData(), piece.text.size());
            return;
        }
        for (qsizetype i = 0; i < piece.latin1Size; ++i)
            *out++ = QLatin1Char(piece.latin1[i]);
    });
    return result;
}

} // namespace Tesmara
