/*
 * Answers the calls on Unit handles from the shared UnitPrivate data, which holds a unit's factor,
 * texts and formats. A null handle gives neutral results: an empty string, 0.0 or an invalid id.
 * An amount reaches another unit in two steps, toDefault() onto the reference scale and the other
 * unit's fromDefault() off it. The real and integer formats make their message at first use and
 * publish it through an atomic pointer, so several threads may format at once.
 */
#include "unit_p.h"
#include "unitcategory_p.h"
#include "unittextpacker_p.h"

#include "untranslatedtexts_p.h"

#include <QDebug>
#include <QHashFunctions>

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

// The recipes are only copied, so building a unit this way makes no real or integer message.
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
{
}

// A unit made by hand packs its texts alone; a null text stays null.
UnitPrivate::Texts UnitPrivate::packed(const QString &symbol, const QString &description, const QString &synonyms)
{
    UnitTextPacker packer(UnitTextPacker::room(symbol.size(), description.size(), synonyms.size()));
    const UnitTextPacker::Piece names(synonyms);
    Texts texts = packer.pack(symbol, description, &names, 1);
    // Null and empty strings differ in Qt, and Unit hands these texts out as they are, so each
    // null is put back.
    if (symbol.isNull())
        texts.symbol = QString();
    if (description.isNull())
        texts.description = QString();
    if (synonyms.isNull())
        texts.synonyms = QString();
    return texts;
}

// Keeps only the recipe's pointers, so its texts must outlive the format. A null m_message marks
// the message as not made yet.
UnitFormat::UnitFormat(const Recipe &recipe)
    : m_recipe(recipe)
    , m_message(nullptr)
{
}

UnitFormat::UnitFormat(const LocalizedString &message)
    : m_message(new LocalizedString(message))
{
}

UnitFormat::~UnitFormat()
{
    delete m_message.load(std::memory_order_relaxed);
}

// The text "meter" becomes "%1 meter" as an amount and stays "meter" otherwise.
QByteArray UnitFormat::textOf(const char *text, bool isAmount)
{
    return isAmount ? QByteArrayLiteral("%1 ") + text : QByteArray(text);
}

const LocalizedString &UnitFormat::message() const
{
    // Acquire pairs with the release in the exchange below: a thread that sees the pointer also
    // sees the finished message behind it.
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
    // The pointer goes from null to a message at most once and then stays until the destructor, so
    // a reference to the message can be returned. A failed exchange writes the winner's pointer
    // into expected.
    if (m_message.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
        return *fresh;
    delete fresh;
    return *expected;
}

const QChar *UnitPrivate::nextSeparator(const QChar *p, const QChar *end)
{
#ifdef __SSE2__
    // Eight code units at a step: the catalogue has some 1900 names.
    const __m128i separator = _mm_set1_epi16(';');
    // Loads only while 8 units are left, so nothing past end is read. A match sets two mask bits,
    // one for each byte: in "meter;km" the separator at index 5 sets bits 10 and 11, and 10
    // trailing zeros halved give 5.
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(units, separator)))
            return p + qCountTrailingZeroBits(unsigned(found)) / 2;
    }
#endif
    while (p < end && p->unicode() != u';')
        ++p;
    return p;
}

UnitPrivate::~UnitPrivate() = default;

// With a multiplier of 1000, 3 becomes 3000 on the reference scale, and fromDefault() takes 3000
// back to 3.
double UnitPrivate::toDefault(double value) const
{
    return value * multiplier();
}

double UnitPrivate::fromDefault(double value) const
{
    return value / multiplier();
}

Unit::Unit() = default;
Unit::Unit(UnitPrivate *data)
    : d(data)
{
}
Unit::Unit(const Unit &other) = default;
Unit::Unit(Unit &&other) noexcept = default;
Unit::~Unit() = default;
Unit &Unit::operator=(const Unit &other) = default;

// The old data moves into other and is let go with it; moving a unit onto itself changes nothing.
Unit &Unit::operator=(Unit &&other) noexcept
{
    swap(other);
    return *this;
}

void Unit::swap(Unit &other) noexcept
{
    d.swap(other.d);
}

// Two null units are equal; a null and a non-null one are not. Otherwise id and symbol decide, not
// the data's address, so units made separately can be equal.
bool Unit::operator==(const Unit &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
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

QString Unit::description() const
{
    return d ? d->description : QString();
}

QString Unit::symbol() const
{
    return d ? d->symbol : QString();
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
    // The range test has to come first, as casting a double outside int's range is undefined
    // behaviour. The cast drops the fraction: 2.5 becomes 2 and fails the comparison.
    return value >= double(std::numeric_limits<int>::min()) && value <= double(std::numeric_limits<int>::max())
        && value == double(int(value));
}

QString Unit::toString(double value, int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!d)
        return QString();
    using Argument = LocalizedString::Argument;
    // With precision -1, 3.0 takes the integer format and 2.5 the real one; with precision 2, 3.0
    // takes the real one too. fieldWidth, format and fillChar reach only the real format.
    if (precision <= 0 && isWholeInt32(value))
        return d->integerFormat.toString({Argument::whole(int(value), 0, 10, QLatin1Char(' '))});
    return d->realFormat.toString({Argument::real(value, fieldWidth, format, precision, fillChar)});
}

QString Unit::toSymbolString(double value, int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!d)
        return QString();
    using Argument = LocalizedString::Argument;
    return d->symbolFormat.toString({Argument::real(value, fieldWidth, format, precision, fillChar),
                                     Argument::string(d->symbol, 0, QLatin1Char(' '))});
}

// Built from the two fields that operator== compares, so that equal units hash alike.
size_t qHash(const Unit &unit, size_t seed) noexcept
{
    return unit.isNull() ? seed : qHashMulti(seed, int(unit.id()), unit.symbol());
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const Unit &unit)
{
    // Puts back the caller's stream settings, which nospace() changes.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Tesmara::Unit(";
    if (!unit.isNull())
        debug << int(unit.id()) << ", " << unit.symbol();
    return debug << ')';
}
#endif

} // namespace Tesmara
