/*
 * Turns a source text, its context and its arguments into display text in a chosen language. A
 * LocalizedString shares one Message, which holds the UTF-8 source, and subs() makes a new
 * LocalizedString with one more argument over the same Message. toString() asks a TextLocale for
 * the language list, takes the translation from the Message's cache or the catalogues, picks the
 * plural form and hands the pattern to substitute(), which fills in the placeholders. The caches
 * in a Message grow without locks and are freed with it, so the references they give out live as
 * long as the Message. translatedText() and translated() are a shorter way for fixed texts, with
 * no Message, arguments or plural forms.
 */
#include "localizedstring_p.h"

#include "languages_p.h"
#include "messagecatalogue_p.h"
#include "numbersymbols_p.h"
#include "numbertext_p.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace Tesmara
{

namespace
{

// Rewrites a number written in C notation with the locale's symbols; the
// letters (exponent, inf, nan, hexadecimal digits) stay.
// Whether a number in C notation reads otherwise with these symbols.
template<typename Char>
bool changes(const Char *number, qsizetype size, const NumberSymbols &symbols, bool digits)
{
    // Stops at the first character that would differ, so the caller can keep the number as it is
    // and allocate nothing. With a decimal comma, "15" gives false and "1.5" gives true at the
    // point.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = char16_t(number[i]);
        if ((digits && !symbols.plainDigits && u >= u'0' && u <= u'9') || (u == u'.' && !symbols.plainPoint)
            || (u == u'-' && !symbols.plainMinus) || (u == u'+' && !symbols.plainPlus))
            return true;
    }
    return false;
}

// Writes the number with the symbols in place of the C ones: with a decimal comma "1.5e+3" becomes
// "1,5e+3". The sign of an exponent goes through the same replacement as a leading sign. With
// digits false the digits stay ASCII.
template<typename Char>
QString localized(const Char *number, qsizetype size, const NumberSymbols &symbols, bool digits)
{
    QString text;
    // The four extra units are only a reservation for symbols longer than one unit; a text that
    // needs more still grows.
    text.reserve(size + 4);
    for (qsizetype i = 0; i < size; ++i) {
        // Going through the unsigned type keeps a negative char from being sign-extended: the byte
        // 0xE9 becomes U+00E9, not U+FFE9.
        const QChar c(char16_t(static_cast<std::make_unsigned_t<Char>>(number[i])));
        const char16_t u = c.unicode();
        if (digits && u >= u'0' && u <= u'9') {
            // The ten digits are taken as consecutive code points from zero: with a zero of
            // U+0660, '7' becomes U+0667.
            const char32_t digit = symbols.zero + (u - u'0');
            // A digit above U+FFFF takes two UTF-16 units, so the result can be longer than the
            // number.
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

QString localized(const QString &number, const NumberSymbols &symbols, bool digits)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(number.constData());
    // An unchanged number is returned as the same shared string, without a new allocation.
    return changes(units, number.size(), symbols, digits) ? localized(units, number.size(), symbols, digits) : number;
}

// A '0' fill puts the zeros between the sign and the digits, as QString::arg
// does; it only applies to right-aligned finite numbers.
void padWithZeros(QString &number, int fieldWidth)
{
    // A zero or negative width ends here too, as a size is never below 0.
    if (fieldWidth <= number.size())
        return;
    // "-5" in a width of 4 becomes "-005". This looks for the ASCII minus and inserts ASCII zeros,
    // so it has to run before localized(), which then turns both into the locale's symbols.
    const qsizetype signLength = number.startsWith(u'-') ? 1 : 0;
    number.insert(signLength, QString(fieldWidth - number.size(), u'0'));
}

// QString::arg's padding: a positive width aligns right, a negative one left.
QString justified(QString text, int fieldWidth, QChar fillChar)
{
    // After padWithZeros() has filled the width, this adds nothing more.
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
    // Start of the literal text not yet handed over. A placeholder without an argument leaves it
    // where it is, so the placeholder goes out as part of the next literal stretch.
    const QChar *copied = pattern.begin();
    const QChar *p = copied;
    while (p < end) {
        // A '%' counts only with a digit from 1 to 9 after it: "%0" and a '%' at the end are
        // literal text, and "%%1" is a literal '%' followed by the first placeholder.
        if (p->unicode() != u'%' || end - p < 2 || p[1].unicode() < u'1' || p[1].unicode() > u'9') {
            ++p;
            continue;
        }
        const QChar *digit = p + 1;
        qsizetype number = 0;
        for (; digit < end && digit->unicode() >= u'0' && digit->unicode() <= u'9'; ++digit) {
            // Once the number is past the bound, further digits are read but not added, so a long
            // run of digits cannot overflow. With two arguments, "%123" stops counting at 12 and
            // stays as written.
            if (number <= bound)
                number = number * 10 + (digit->unicode() - u'0');
        }
        // The first digit is at least 1, so the index handed on is never negative.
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
    // Callers may hand in QByteArray::fromRawData views, which may not live as
    // long as the message.
    return QByteArray(bytes.constData(), bytes.size());
}

// Shares an array that owns its bytes; copies a raw view, which may not
// outlive the message. Either way the result is NUL-terminated.
QByteArray kept(const QByteArray &bytes)
{
    // The const_cast only serves to reach data_ptr(); nothing is written through it.
    return const_cast<QByteArray &>(bytes).data_ptr()->isMutable() ? bytes : ownedCopy(bytes);
}

// The one array that stands for the library's domain. TextLocale::languages() recognises it by the
// address of its data, which copies of the array share, so code that wants the cached list must
// pass this array and not an equal text.
const QByteArray &libraryDomain()
{
    static const QByteArray domain(TranslationDomain);
    return domain;
}

} // namespace

// Only the library's list is cached; another domain is looked up at each call. Without a locale
// the process's languages are taken as they are at the first call, and this TextLocale keeps them
// even if the environment changes later.
const Languages &TextLocale::languages(const QByteArray &domain) const
{
    if (domain.constData() == libraryDomain().constData() && m_languages)
        return *m_languages;
    const Languages &found = m_locale ? Languages::of(*m_locale, domain) : Languages::ofProcess(domain);
    if (domain.constData() == libraryDomain().constData())
        m_languages = &found;
    return found;
}

const Languages &TextLocale::languages() const
{
    if (!m_languages)
        m_languages = &languages(libraryDomain());
    return *m_languages;
}

// Found at the first number that needs them, so a text without numbers does not pay for the
// search.
const NumberSymbols &TextLocale::symbols() const
{
    if (!m_symbols)
        m_symbols = m_locale ? &numberSymbols(*m_locale) : &currentNumberSymbols();
    return *m_symbols;
}

void bindTranslationDirectory(const QByteArray &localeDir)
{
    // A TextLocale that has already cached its list keeps it; one that resolves its languages
    // after this call searches the new folder.
    Languages::bindFolder(localeDir);
}

LocalizedString::Message::~Message()
{
    // Relaxed loads are enough, as nobody else may use the message once it is being destroyed. A
    // slot that was never filled is null, which delete accepts.
    delete decoded[0].load(std::memory_order_relaxed);
    delete decoded[1].load(std::memory_order_relaxed);
    for (const Translation *translation = translations.load(std::memory_order_relaxed); translation;) {
        const Translation *next = translation->next;
        delete translation;
        translation = next;
    }
}

// Finds or makes the translation for a language list. Entries are only pushed in front and stay
// until the message goes, so a returned reference remains valid while other threads add theirs.
// Lists are compared by address, which works because lists of the same catalogues share one
// Languages.
const LocalizedString::Translation &LocalizedString::Message::translationIn(const Languages &languages) const
{
    Translation *head = translations.load(std::memory_order_acquire);
    Translation *fresh = nullptr;
    for (;;) {
        for (const Translation *known = head; known; known = known->next) {
            if (known->languages == &languages) {
                // On a later round another thread may have added the same languages; its entry is
                // used and the one made here is dropped. On the first round fresh is null.
                delete fresh;
                return *known;
            }
        }
        // Translates once per call, however often the exchange below has to be repeated.
        if (!fresh)
            fresh = new Translation(translate(languages));
        // A failed exchange loads the new front into head, so the link has to be set again on each
        // try.
        fresh->next = head;
        // Another thread may have put its own first; then it is looked for again.
        if (translations.compare_exchange_weak(head, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
            return *fresh;
    }
}

LocalizedString::Translation LocalizedString::Message::translate(const Languages &languages) const
{
    Translation translation;
    translation.languages = &languages;
    const Languages::Found found = languages.find(
        MessageCatalogue::key(std::string_view(context.constData(), size_t(context.size())),
                              std::string_view(text.constData(), size_t(text.size()))));
    // A translation without forms is cached as well, so a text that no catalogue has is searched
    // for once per language list, and toString() falls back to the source.
    if (found.forms.empty())
        return translation;
    translation.catalogue = found.catalogue;
    std::string_view rest = found.forms;
    // A plural entry holds its forms with NULs between them: "Tag\0Tage" gives two forms, the
    // index being the number the plural rule returns. A message that is not plural takes the first
    // form alone.
    for (;;) {
        const std::size_t end = rest.find('\0');
        // The last form has no NUL after it; find() then returns npos, which min() turns into the
        // remaining size.
        translation.forms.append(QString::fromUtf8(rest.data(), qsizetype(std::min(end, rest.size()))));
        if (!isPlural || end == std::string_view::npos)
            break;
        rest = rest.substr(end + 1);
    }
    return translation;
}

const QString &LocalizedString::Message::source(bool pluralForm) const
{
    // Slot 0 holds the singular or only text, slot 1 the plural; each is decoded from UTF-8 at its
    // first use.
    std::atomic<QString *> &slot = decoded[pluralForm ? 1 : 0];
    if (const QString *known = slot.load(std::memory_order_acquire))
        return *known;
    // Two threads may decode at once; the first to store wins.
    auto *fresh = new QString(QString::fromUtf8(pluralForm ? plural : text));
    QString *expected = nullptr;
    if (slot.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel))
        return *fresh;
    delete fresh;
    // The failed exchange has put the winner's pointer into expected.
    return *expected;
}

// The message is filled completely before result.d shares it; afterwards only its atomic caches
// change, which is what lets several threads read it without a lock.
LocalizedString LocalizedString::create(const QByteArray &domain, const QByteArray &context, const QByteArray &text,
                                        const QByteArray *plural)
{
    auto *message = new Message;
    // Equal text is replaced by the library's own array, so that TextLocale::languages() can
    // recognise the domain by address.
    message->domain = domain == TranslationDomain ? libraryDomain() : kept(domain);
    message->context = kept(context);
    message->text = kept(text);
    // A null pointer means no plural; an empty array still makes the message plural.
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
// Plain data, without a destructor, as a thread-local on this path must be.
class ContextHashes
{
public:
    std::uint32_t of(std::string_view context)
    {
        for (const Entry &entry : m_entries) {
            // Comparing the sizes first keeps memcmp within the stored bytes. Unused entries are
            // zeroed, as the object is thread_local, and their size of 0 could match only an empty
            // context, which keyOf() does not pass on.
            if (entry.size == context.size() && std::memcmp(entry.context, context.data(), context.size()) == 0)
                return entry.hash;
        }
        const std::uint32_t hash = MessageCatalogue::contextHash(context);
        // A context of more than 64 bytes is not kept and is hashed at every call.
        if (context.size() <= sizeof m_entries[0].context) {
            // Entries are replaced in turn, so a fifth context takes the place of the first. The
            // order survives a wrap of m_next, as the range of unsigned is a multiple of four.
            Entry &entry = m_entries[m_next++ % std::size(m_entries)];
            std::memcpy(entry.context, context.data(), context.size());
            entry.size = context.size();
            entry.hash = hash;
        }
        return hash;
    }

private:
    struct Entry {
        char context[64];
        std::size_t size;
        std::uint32_t hash;
    };
    Entry m_entries[4];
    unsigned m_next;
};

// The catalogue key of a context and a text.
MessageCatalogue::Key keyOf(std::string_view context, std::string_view text)
{
    if (context.empty())
        return MessageCatalogue::key({}, text);
    thread_local ContextHashes contextHashes;
    return {context, text, MessageCatalogue::hash(text, contextHashes.of(context))};
}

const char *fixedTranslation(const Languages &languages, const char *context, const char *text)
{
    // The empty text is the key of a catalogue's header, so it must not be looked up.
    if (text[0] == '\0' || languages.isEmpty())
        return nullptr;
    const std::string_view contextPiece = context ? std::string_view(context) : std::string_view();
    // Without a match the view is empty with a null data(), which the caller tests for. Otherwise
    // the pointer leads into the catalogue itself, which stays open until the library goes, and is
    // read up to the first NUL.
    return languages.find(keyOf(contextPiece, text)).forms.data();
}

} // namespace

const char *translatedText(const TextLocale &where, const char *context, const char *text)
{
    const char *found = fixedTranslation(where.languages(libraryDomain()), context, text);
    // The fallback is the caller's own pointer, so the result may live no longer than text does.
    return found ? found : text;
}

QString translated(const TextLocale &where, const char *context, const char *text)
{
    return QString::fromUtf8(translatedText(where, context, text));
}

// The result may refer to storage, which must therefore outlive it. For the library's domain
// storage stays untouched and nothing is allocated.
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

// The singular with its context is the key in the catalogue; the plural is used only when no
// translation is found.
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
    // Nothing is formatted yet: the value and its format are kept until toString(), so one message
    // can be written in several locales.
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

// Leaves this object as it is: the earlier arguments are copied and the new one is appended, so a
// partly filled message can be reused as a template.
LocalizedString LocalizedString::withArgument(const Argument &argument) const
{
    auto *arguments = m_arguments ? new Arguments(*m_arguments) : new Arguments;
    // The copy starts without owners; m_arguments takes the first reference below.
    arguments->ref.storeRelaxed(0);
    arguments->list.append(argument);
    // The first whole number picks singular or plural.
    if (argument.kind == Argument::Whole && !arguments->hasNumber) {
        arguments->number = int(argument.number);
        // A separate flag, because a bound 0 is a count too and must differ from no number at all.
        arguments->hasNumber = true;
    }
    LocalizedString message;
    // Sharing the message also shares its cached translations with every text made from it by
    // subs().
    message.d = d;
    message.m_arguments = arguments;
    return message;
}

QString LocalizedString::toString() const
{
    // A default TextLocale stands for the process's languages and the current number symbols.
    return toString(TextLocale(), nullptr, 0, NoCount);
}

QString LocalizedString::toString(const QLocale &locale) const
{
    return toString(TextLocale(locale), nullptr, 0, NoCount);
}

QString LocalizedString::toString(std::initializer_list<Argument> arguments) const
{
    return toString(TextLocale(), arguments.begin(), qsizetype(arguments.size()), NoCount);
}

QString LocalizedString::toString(const TextLocale &where, std::initializer_list<Argument> arguments,
                                  long long count) const
{
    // A count other than NoCount decides the plural form by itself, whatever the arguments hold.
    return toString(where, arguments.begin(), qsizetype(arguments.size()), count);
}

QString LocalizedString::toString(const TextLocale &where, const Argument *extra, qsizetype extraCount,
                                  long long count) const
{
    // A default-constructed LocalizedString has no message and gives a null string.
    if (!d)
        return QString();
    if (count == NoCount) {
        // The first whole number picks the form, a bound one before the others.
        count = 0;
        if (m_arguments && m_arguments->hasNumber) {
            count = m_arguments->number;
        } else {
            // Only whole numbers are considered. With none at all the count stays 0, which in
            // English takes the plural.
            for (qsizetype i = 0; i < extraCount; ++i) {
                if (extra[i].kind == Argument::Whole) {
                    count = static_cast<long long>(extra[i].number);
                    break;
                }
            }
        }
    }
    // Plural rules read the magnitude, as CLDR's do: -2 km takes the form of 2 km
    // ("-2 километра").
    const unsigned long magnitude = static_cast<unsigned long>(count < 0 ? -count : count);
    // Points into the message's caches, so choosing a form copies no text; null means that no
    // translation fits.
    const QString *pattern = nullptr;
    // An empty text is never looked up: a catalogue keeps its header under "".
    const Languages &languages = d->text.isEmpty() ? Languages::untranslated() : where.languages(d->domain);
    if (!languages.isEmpty()) {
        const Translation &translation = d->translationIn(languages);
        if (!translation.forms.isEmpty()) {
            const int form =
                d->isPlural && translation.catalogue ? translation.catalogue->pluralRule().formFor(magnitude) : 0;
            // The rule may name a form that the entry lacks, such as form 2 of an entry with two
            // forms; the source text is used then.
            if (form < translation.forms.size())
                pattern = &translation.forms.at(form);
        }
    }
    // English, the source language, is singular for 1 and -1 alone.
    if (!pattern)
        pattern = &d->source(d->isPlural && magnitude != 1);
    // Without arguments the pattern is returned unscanned, so a "%1" in it stays as written.
    if (argumentCount() == 0 && extraCount == 0)
        return *pattern;
    return substitute(where, *pattern, extra, extraCount);
}

// Formats each argument once, however often its placeholder occurs, then writes pattern and pieces
// into one string. The pieces are not scanned again, so a "%1" inside an argument's text stays
// literal, unlike with chained calls of QString::arg.
QString LocalizedString::substitute(const TextLocale &where, QStringView pattern, const Argument *extra,
                                    qsizetype extraCount) const
{
    // Asked for at the first number, so text arguments alone never resolve the symbols.
    const NumberSymbols *symbols = nullptr;
    // A plain number without padding stays in Latin-1 until it is written out.
    struct Piece {
        QString text;
        // Tells which member holds the piece: -1 means text, 0 or more is the number of bytes used
        // in latin1.
        qsizetype latin1Size = -1;
        char latin1[48];
        qsizetype size() const { return latin1Size < 0 ? text.size() : latin1Size; }
    };
    QVarLengthArray<Piece, 4> texts;
    const qsizetype bound = argumentCount();
    // The bound arguments come first: with one bound and two extra, %1 is the bound one and %2 and
    // %3 are the extra ones.
    const qsizetype count = bound + extraCount;
    for (qsizetype i = 0; i < count; ++i) {
        const Argument &argument = i < bound ? m_arguments->list.at(i) : extra[i - bound];
        QString text;
        switch (argument.kind) {
        case Argument::Text:
            text = justified(argument.text, clampedFieldWidth(argument.fieldWidth), argument.fillChar);
            break;
        case Argument::Real:
            if (!symbols)
                symbols = &where.symbols();
            if (argument.fieldWidth == 0) {
                // The piece is put in the list first and filled there, which saves copying its
                // buffer.
                Piece &piece = texts.emplace_back();
                if (argument.printed) {
                    // The number was printed beforehand; printedSize has to be within the 48 bytes
                    // of latin1.
                    std::memcpy(piece.latin1, argument.printed, std::size_t(argument.printedSize));
                    piece.latin1Size = argument.printedSize;
                } else {
                    piece.latin1Size = shortNumberText(argument.number, argument.format,
                                                       clampedPrecision(argument.precisionOrBase), piece.latin1);
                }
                if (piece.latin1Size >= 0) {
                    if (changes(piece.latin1, piece.latin1Size, *symbols, true)) {
                        piece.text = localized(piece.latin1, piece.latin1Size, *symbols, true);
                        // The localised number is in text now, so the Latin-1 bytes no longer
                        // count.
                        piece.latin1Size = -1;
                    }
                    // The piece is already in the list; going on to the end of the loop would add
                    // a second one and shift the later placeholders.
                    continue;
                }
                // A negative size means that the short form was not produced. The piece is removed
                // so that the index of each piece stays that of its argument, and the general way
                // below adds it again.
                texts.pop_back();
            }
            text = numberText(argument.number, argument.format, clampedPrecision(argument.precisionOrBase));
            if (argument.fillChar == u'0' && std::isfinite(argument.number))
                padWithZeros(text, clampedFieldWidth(argument.fieldWidth));
            if (!symbols->plain)
                text = localized(text, *symbols, true);
            text = justified(std::move(text), clampedFieldWidth(argument.fieldWidth), argument.fillChar);
            break;
        case Argument::Whole: {
            if (!symbols)
                symbols = &where.symbols();
            // Out-of-range bases read as decimal, as in QString::arg.
            const int base =
                argument.precisionOrBase >= 2 && argument.precisionOrBase <= 36 ? argument.precisionOrBase : 10;
            text = QString::number(qlonglong(argument.number), base);
            if (argument.fillChar == u'0')
                padWithZeros(text, clampedFieldWidth(argument.fieldWidth));
            // Digits are replaced in base 10 alone, since in base 16 they stand among letters, as
            // in "1f"; a minus sign is localised in any base.
            if (!symbols->plain)
                text = localized(text, *symbols, base == 10);
            text = justified(std::move(text), clampedFieldWidth(argument.fieldWidth), argument.fillChar);
            break;
        }
        }
        texts.emplace_back().text = std::move(text);
    }

    // Two passes over the (short) pattern: the exact length, then the text
    // written in place, with no growing on the way.
    qsizetype length = 0;
    // For "%1 km" with the piece "12" this adds 2 for the piece and 3 for " km", giving 5.
    scan(
        pattern, texts.size(), [&length](const QChar *, qsizetype count) { length += count; },
        [&length, &texts](qsizetype index) { length += texts[index].size(); });
    // Leaving the characters uninitialised is sound only because the second scan, with the same
    // pattern and the same number of pieces, writes exactly the length counted by the first.
    QString result(length, Qt::Uninitialized);
    QChar *out = result.data();
    const auto put = [&out](const QChar *from, qsizetype count) {
        // Empty stretches occur, as between "%1%2", and are not passed to memcpy.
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
        // Each Latin-1 byte becomes one UTF-16 unit, so latin1Size was the right length to count.
        for (qsizetype i = 0; i < piece.latin1Size; ++i)
            *out++ = QLatin1Char(piece.latin1[i]);
    });
    return result;
}

} // namespace Tesmara
