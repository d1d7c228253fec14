/*
 * Gives units of measure as light handles on shared data: Unit passes its work to a UnitPrivate
 * and answers by itself for a null handle, with an empty text, zero or an invalid id. Values
 * convert by way of a reference scale, so going from one unit to another is toDefault() of the
 * first, then fromDefault() of the second. Texts are returned as kept when the wanted languages
 * are those they were built in, and are translated from their sources otherwise. Amounts are
 * printed first and then matched to the integer or the real format, whose message may be made only
 * at that moment. Copying and destroying a handle both depend on heldByRegistry, which must
 * therefore not change while handles exist.
 */
#include "unit_p.h"
#include "unitcategory_p.h"
#include "unittextpacker_p.h"

#include "untranslatedtexts_p.h"

#include "../text/languages_p.h"
#include "../text/numbertext_p.h"

#include <QDebug>
#include <QHashFunctions>
#include <QLocale>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <limits>
#include <utility>

namespace Tesmara
{

UnitPrivate::UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                         const QString &description, const QString &synonyms,
                         const LocalizedString &symbolFormat, const LocalizedString &realFormat,
                         const LocalizedString &integerFormat)
    : UnitPrivate(categoryId, id, multiplier, packed(symbol, description, synonyms), symbolFormat, realFormat,
                  integerFormat)
{
}

// Leaves the three sources null, translatedLength at -1 and textLanguages at nullptr, so a unit
// built this way gives its texts as they are in every language.
UnitPrivate::UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, Texts &&texts,
                         const LocalizedString &symbolFormat, const LocalizedString &realFormat,
                         const LocalizedString &integerFormat)
    : categoryId(categoryId)
    , id(id)
    , m_multiplier(multiplier)
    , symbol(std::move(texts.symbol))
    , description(std::move(texts.description))
    , synonyms(std::move(texts.synonyms))
    , symbolFormat(symbolFormat)
    , realFormat(realFormat)
    , integerFormat(integerFormat)
{
}

// The two formats receive recipes here, so no message is made yet. A translatedLength below zero
// drops namesSource: forEachNameIn() then walks the kept synonyms instead of translating a first
// piece whose end is unknown.
UnitPrivate::UnitPrivate(Parts &&parts)
    : categoryId(parts.categoryId)
    , id(parts.id)
    , m_multiplier(parts.multiplier)
    , symbol(std::move(parts.texts.symbol))
    , description(std::move(parts.texts.description))
    , synonyms(std::move(parts.texts.synonyms))
    , symbolFormat(std::move(parts.symbolFormat))
    , realFormat(parts.realFormat)
    , integerFormat(parts.integerFormat)
    , symbolSource(parts.symbolSource)
    , descriptionSource(parts.descriptionSource)
    , namesSource(parts.texts.translatedLength >= 0 ? parts.namesSource : TextSource())
    , translatedLength(parts.texts.translatedLength)
{
}

// A unit made by hand packs its texts alone; a null text stays null.
UnitPrivate::Texts UnitPrivate::packed(const QString &symbol, const QString &description, const QString &synonyms)
{
    // The room is worked out from all three lengths before packing, as the texts share one
    // allocation.
    UnitTextPacker packer(UnitTextPacker::room(symbol.size(), description.size(), synonyms.size()));
    const UnitTextPacker::Piece names(synonyms);
    Texts texts = packer.pack(symbol, description, &names, 1);
    if (symbol.isNull())
        texts.symbol = QString();
    if (description.isNull())
        texts.description = QString();
    if (synonyms.isNull())
        texts.synonyms = QString();
    return texts;
}

// A null m_message means not made yet; message() fills it from the recipe.
UnitFormat::UnitFormat(const Recipe &recipe)
    : m_recipe(recipe)
    , m_message(nullptr)
{
}

// The copy is owned from the start, so message() finds it at once and never looks at the empty
// recipe.
UnitFormat::UnitFormat(const LocalizedString &message)
    : m_message(new LocalizedString(message))
{
}

UnitFormat::~UnitFormat()
{
    // Relaxed order is enough, as no other thread may still use an object that is being destroyed.
    // A recipe never turned into a message leaves nullptr here, which delete accepts.
    delete m_message.load(std::memory_order_relaxed);
}

QByteArray UnitFormat::textOf(const char *text, bool isAmount)
{
    // The text "miles" as an amount becomes "%1 miles", with %1 as the place of the number.
    return isAmount ? QByteArrayLiteral("%1 ") + text : QByteArray(text);
}

const LocalizedString &UnitFormat::message() const
{
    // The acquire pairs with the release in the exchange below: a thread that sees the pointer
    // also sees the finished message behind it.
    if (const LocalizedString *made = m_message.load(std::memory_order_acquire))
        return *made;
    const QByteArray context(m_recipe.context);
    const QByteArray text = textOf(m_recipe.text, m_recipe.textIsAmount);
    auto *fresh = new LocalizedString(
        m_recipe.plural ? LocalizedString::fromPlural(TranslationDomain, context, text,
                                                      textOf(m_recipe.plural, m_recipe.pluralIsAmount))
                        : LocalizedString::fromContext(TranslationDomain, context, text));
    // Two threads may make it at once; the first to store wins.
    const LocalizedString *expected = nullptr;
    // The strong form matters: a weak exchange may fail with nothing stored, leaving expected null
    // for the return below. A real failure writes the winner's pointer into expected.
    if (m_message.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
        return *fresh;
    // The loser's message was never visible to another thread, so it can go at once.
    delete fresh;
    return *expected;
}

const QChar *UnitPrivate::nextSeparator(const QChar *p, const QChar *end)
{
#ifdef __SSE2__
    // Eight code units at a step: the catalogue has some 1900 names.
    const __m128i separator = _mm_set1_epi16(';');
    // Eight code units are the 16 bytes of one load, so the condition keeps each load within the
    // text; p needs no alignment.
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // The mask has two bits for each code unit. A first ';' at index 3 sets bits 6 and 7, and
        // 6 trailing zeros halved give 3.
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(units, separator)))
            return p + qCountTrailingZeroBits(unsigned(found)) / 2;
    }
#endif
    // Takes the last units, at most seven after the loop above, or the whole text where SSE2 is
    // not there.
    while (p < end && p->unicode() != u';')
        ++p;
    return p;
}

UnitPrivate::~UnitPrivate() = default;

double UnitPrivate::toDefault(double value) const
{
    return value * multiplier();
}

double UnitPrivate::fromDefault(double value) const
{
    return value / multiplier();
}

void UnitPrivate::mapToDefault(const double *values, double *results, std::size_t count) const
{
    // The lambda goes through the virtual toDefault(), so a class that overrides only the single
    // conversion still gets its arrays right.
    mapElements(values, results, count, [this](double value) { return toDefault(value); });
}

void UnitPrivate::mapFromDefault(const double *values, double *results, std::size_t count) const
{
    mapElements(values, results, count, [this](double value) { return fromDefault(value); });
}

// A unit of the registry outlives every handle on it, so a handle on it takes
// no count and gives none back: a count that every lookup and conversion
// changed would make all threads wait for the one cache line it lives on.
// Any other unit is counted.
static UnitPrivate *counted(UnitPrivate *data)
{
    // The destructor of Unit reads this flag again to decide whether a count is given back, so
    // both must see the same value.
    if (data && !data->heldByRegistry)
        data->ref.ref();
    return data;
}

Unit::Unit() = default;
// The adopt tag makes the pointer take the data as it is. Without it, the pointer would add a
// count of its own, even for units of the registry.
Unit::Unit(UnitPrivate *data)
    : d(counted(data), QAdoptSharedDataTag())
{
}
Unit::Unit(const Unit &other)
    : d(counted(other.d.data()), QAdoptSharedDataTag())
{
}
Unit::Unit(Unit &&other) noexcept = default;

Unit::~Unit()
{
    // Empties the pointer without lowering the count. Otherwise its destructor would give back a
    // count that was never taken and could delete a unit the registry still holds.
    if (d && d->heldByRegistry)
        d.take();
}

Unit &Unit::operator=(const Unit &other)
{
    // The old data leaves through the destructor of the copy, which knows about units of the
    // registry; assigning d directly would count by the pointer's own rules. Assigning a unit to
    // itself works too.
    Unit copy(other);
    swap(copy);
    return *this;
}

Unit &Unit::operator=(Unit &&other) noexcept
{
    // The old data moves into other and is released when that handle goes or is assigned anew.
    swap(other);
    return *this;
}

void Unit::swap(Unit &other) noexcept
{
    d.swap(other.d);
}

bool Unit::operator==(const Unit &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    // The id alone does not decide, as units made by hand may carry one from the catalogue. The
    // kept symbol is compared, so the current language plays no part.
    return d->id == other.d->id && d->symbol == other.d->symbol;
}

bool Unit::operator!=(const Unit &other) const
{
    return !(*this == other);
}

bool Unit::isNull() const
{
    return !d;
}

bool Unit::isValid() const
{
    return UnitPrivate::isValid(d.data());
}

UnitId Unit::id() const
{
    return d ? d->id : InvalidUnit;
}

CategoryId Unit::categoryId() const
{
    return d ? d->categoryId : InvalidCategory;
}

UnitCategory Unit::category() const
{
    return UnitCategoryPrivate::handle(d ? d->category : nullptr);
}

QString textIn(const TextLocale &where, const TextSource &source, const QString &built, const Languages *builtIn)
{
    if (!source.text)
        return built;
    const Languages &languages = where.languages();
    // The languages are compared by address: only the very object the text was built with gives
    // the kept text. A null builtIn never matches, so the source is then translated.
    return &languages == builtIn ? built : translated(where, source.context, source.text);
}

QString UnitPrivate::descriptionIn(const TextLocale &where) const
{
    return textIn(where, descriptionSource, description, textLanguages);
}

QString UnitPrivate::symbolIn(const TextLocale &where) const
{
    return textIn(where, symbolSource, symbol, textLanguages);
}

QString Unit::description() const
{
    return d ? d->descriptionIn(TextLocale()) : QString();
}

QString Unit::description(const QLocale &locale) const
{
    return d ? d->descriptionIn(TextLocale(locale)) : QString();
}

QString Unit::symbol() const
{
    return d ? d->symbolIn(TextLocale()) : QString();
}

QString Unit::symbol(const QLocale &locale) const
{
    return d ? d->symbolIn(TextLocale(locale)) : QString();
}

QString Unit::untranslatedSymbol() const
{
    if (!d)
        return QString();
    // Units made by hand may carry a catalogue id: only the registry's own have the catalogue's texts.
    const char *symbol = d->heldByRegistry ? untranslatedUnitSymbol(d->categoryId, d->id) : nullptr;
    return symbol ? QString::fromUtf8(symbol) : d->symbol;
}

double Unit::toDefault(double value) const
{
    return d ? d->toDefault(value) : 0.0;
}

double Unit::fromDefault(double value) const
{
    return d ? d->fromDefault(value) : 0.0;
}

// Whole amounts that fit 32 bits take the singular/plural forms; NaN and the
// infinities fail the range test.
static bool isWholeInt32(double value)
{
    // The range is tested before the cast, because converting a double outside the range of int is
    // undefined. For 2.5 the cast gives 2, which differs, so it is not whole.
    return value >= double(std::numeric_limits<int>::min()) && value <= double(std::numeric_limits<int>::max())
        && value == double(int(value));
}

// The plural form follows the number as it is printed: 0.9999999 printed as
// "1" is "1 mile", 2.0000001 printed as "2" is "2 miles" in the form for 2.
// A whole amount with the default precision takes the integer format as it
// always did; any other takes it when its text shows a whole number.
QString UnitPrivate::format(const TextLocale &where, double value, int fieldWidth, char format, int precision,
                            QChar fillChar) const
{
    using Argument = LocalizedString::Argument;
    // On this path the field width, the format letter and the fill character have no effect.
    if (precision <= 0 && isWholeInt32(value))
        return integerFormat.message().toString(where, {Argument::whole(int(value), 0, 10, QLatin1Char(' '))});
    char shortText[48];
    const int kept = clampedPrecision(precision);
    qsizetype size = shortNumberText(value, format, kept, shortText);
    QByteArray longText;
    const char *text = shortText;
    if (size < 0) {
        // A negative size means that the short buffer holds no usable text. longText is declared
        // outside this branch because text points into its bytes until printsWhole() has read
        // them.
        longText = QString::number(value, format, kept).toLatin1();
        text = longText.constData();
        size = longText.size();
    }
    // The text just made serves the message too, where it goes in unpadded.
    const Argument amount = fieldWidth == 0 && text == shortText
        ? Argument::real(value, format, precision, shortText, size)
        : Argument::real(value, fieldWidth, format, precision, fillChar);
    long long whole = 0;
    // The number read back from the text chooses the plural form, while the amount itself is still
    // shown with the caller's precision and padding.
    if (printsWhole(text, size, &whole))
        return integerFormat.message().toString(where, {amount}, whole);
    return realFormat.message().toString(where, {amount});
}

QString UnitPrivate::formatWithSymbol(const TextLocale &where, double value, int fieldWidth, char format,
                                      int precision, QChar fillChar) const
{
    using Argument = LocalizedString::Argument;
    // The symbol kept is passed without a count on the texts it shares with
    // the category's other units, which every thread would write: the unit
    // outlives the call.
    const bool kept = !symbolSource.text || &where.languages() == textLanguages;
    // The string made here only points at the unit's characters, so it must not be kept beyond
    // this call.
    const QString text = kept ? QString::fromRawData(symbol.constData(), symbol.size())
                              : translated(where, symbolSource.context, symbolSource.text);
    return symbolFormat.toString(
        where, {Argument::real(value, fieldWidth, format, precision, fillChar), Argument::string(text, 0, QLatin1Char(' '))});
}

QString Unit::toString(double value, int fieldWidth, char format, int precision, QChar fillChar) const
{
    return d ? d->format(TextLocale(), value, fieldWidth, format, precision, fillChar) : QString();
}

QString Unit::toString(const QLocale &locale, double value, int fieldWidth, char format, int precision,
                       QChar fillChar) const
{
    return d ? d->format(TextLocale(locale), value, fieldWidth, format, precision, fillChar) : QString();
}

QString Unit::toSymbolString(double value, int fieldWidth, char format, int precision, QChar fillChar) const
{
    return d ? d->formatWithSymbol(TextLocale(), value, fieldWidth, format, precision, fillChar) : QString();
}

QString Unit::toSymbolString(const QLocale &locale, double value, int fieldWidth, char format, int precision,
                             QChar fillChar) const
{
    return d ? d->formatWithSymbol(TextLocale(locale), value, fieldWidth, format, precision, fillChar) : QString();
}

size_t qHash(const Unit &unit, size_t seed) noexcept
{
    // Uses the id and the kept symbol, as operator== does, so equal units have equal hashes. Going
    // through the data makes no further handle.
    const UnitPrivate *data = UnitPrivate::get(unit);
    return data ? qHashMulti(seed, int(data->id), data->symbol) : seed;
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const Unit &unit)
{
    // Puts the stream's spacing and format settings back on return, so nospace() below does not
    // affect what the caller prints next.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Tesmara::Unit(";
    if (!unit.isNull())
        debug << int(unit.id()) << ", " << unit.symbol();
    return debug << ')';
}
#endif

} // namespace Tesmara
