#include "localizedstring_p.h"

#include "messagecatalogue_p.h"
#include "numbersymbols_p.h"

#include <QLocale>

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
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

// glibc caches each translation it finds under the domain, the LC_MESSAGES
// locale name and the text, but not under LANGUAGE; raising this counter is the
// way gettext offers to discard that cache.
extern "C" int _nl_msg_cat_cntr;

namespace Tesmara
{

namespace
{

std::once_flag defaultBinding;

void bindInstalledCatalogues()
{
    std::call_once(defaultBinding, [] {
        bindtextdomain(TranslationDomain, TESMARA_LOCALEDIR);
        // Our texts become QStrings, whatever the charset of the locale.
        bind_textdomain_codeset(TranslationDomain, "UTF-8");
    });
}

// Tells whether LANGUAGE differs from what this thread saw at its last found
// translation, and if so drops glibc's cache, which would otherwise go on
// answering in the former language. Untranslated texts are never cached by
// glibc, so only found translations need this check.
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
    __atomic_add_fetch(&_nl_msg_cat_cntr, 1, __ATOMIC_RELAXED);
    return true;
}

// glibc never translates in the plain "C" locale (it ignores LANGUAGE there),
// so in that locale the lookup, with its lock and cache search, is skipped.
bool untranslatedLocale()
{
    const char *name = nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES));
    return name[0] == 'C' && name[1] == '\0';
}

// Set while a TranslationBatch of this thread found that no catalogue can answer.
thread_local bool noCatalogue = false;
// Set while a TranslationBatch of this thread lives: LANGUAGE was compared
// with what glibc's cache holds when the batch began, not at each text.
thread_local bool languageSettled = false;
thread_local int batchDepth = 0;
// While a TranslationBatch of this thread lives: the catalogue that glibc
// would consult first, when this thread may read it itself.
thread_local const MessageCatalogue *batchCatalogue = nullptr;

// Whether glibc could find any catalogue of the domain now. It only ever opens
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
    if ((language && std::strchr(language, '/')) || std::strchr(nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES)), '/'))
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
        languages = nl_langinfo(_NL_LOCALE_NAME(LC_MESSAGES));
    const MessageCatalogue *catalogue = MessageCatalogue::firstOf(folder, TranslationDomain, languages);
    if (!catalogue || std::strcmp(dcgettext(TranslationDomain, "", LC_MESSAGES), catalogue->header()) != 0)
        return nullptr;
    return catalogue;
}

const char *lookUp(const char *domain, const char *key, const char *pluralKey, unsigned long number)
{
    return pluralKey ? dcngettext(domain, key, pluralKey, number, LC_MESSAGES) : dcgettext(domain, key, LC_MESSAGES);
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
    // Negative numbers wrap to huge ones and so never read as singular.
    const unsigned long count = static_cast<unsigned long>(static_cast<long>(number));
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
        batchCatalogue = catalogueForBatch();
    }
}

TranslationBatch::~TranslationBatch()
{
    --batchDepth;
    if (m_outer) {
        noCatalogue = false;
        languageSettled = false;
        batchCatalogue = nullptr;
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

// A text fixed when the registry is built: the batch's own catalogue answers
// when it holds the text, glibc otherwise (and always outside a batch).
const char *fixedTextTranslation(const char *context, const char *text, qsizetype textSize)
{
    const qsizetype contextSize = context ? qsizetype(std::strlen(context)) : 0;
    if (batchCatalogue) {
        thread_local ContextHashes contextHashes;
        const std::string_view contextPiece(context, size_t(contextSize));
        const std::string_view textPiece(text, size_t(textSize));
        const MessageCatalogue::Key key{
            contextPiece, textPiece,
            MessageCatalogue::hash(textPiece, contextSize == 0 ? 0 : contextHashes.of(contextPiece))};
        if (const char *found = batchCatalogue->find(key))
            return found;
    }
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

// Whether a decimal of at most `precision` significant digits found by the
// shortest round trip is also what rounding to that precision gives: for up to
// 15 digits a normal double lies closer to it than half a unit of the last
// digit, so the two agree (and no tie can arise).
namespace
{

// Writes the fast path's text to out (48 bytes); -1 when QString::number must
// answer instead.
qsizetype shortNumberText(double value, char format, int precision, char *text)
{
    if (precision < 0)
        precision = 6; // as QString::number
    if ((format != 'g' && format != 'G') || precision > 15 || !(std::isnormal(value) || value == 0))
        return -1;
    if (precision == 0)
        precision = 1;

    char shortest[32];
    const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest, value,
                                                       std::chars_format::scientific);
    // "-d.ddde+XX": split into sign, digits and decimal exponent.
    const char *p = shortest;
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
    if (digitCount > precision)
        return -1;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), written.ptr, exponent);
    while (digitCount > 1 && digits[digitCount - 1] == '0')
        --digitCount;

    // The layout of QString::number: a decimal point position of decpt, the
    // exponent form when decpt <= -4 or decpt > precision.
    const int decpt = exponent + 1;
    char *out = text;
    if (negative)
        *out++ = '-';
    if (decpt <= -4 || decpt > precision) {
        *out++ = digits[0];
        if (digitCount > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, size_t(digitCount - 1));
            out += digitCount - 1;
        }
        *out++ = format == 'G' ? 'E' : 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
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
        const QString &source = d->source(d->isPlural && number != 1);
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
