/*
 * Converts numbers between two units of one category, choosing the method once at construction so
 * that repeated conversions need not look it up again. Conversion is the public handle; its d
 * stays empty when the pair cannot be converted, and each call checks that before going on to
 * ConversionPrivate. Except between a unit and itself, a value goes onto the reference scale and
 * from there to the target, by factors or by the units' own formulas. Fixed factors are stored,
 * while those of a category with an online table are fetched at each call. The array overloads
 * take the same route as the single value, a whole array or block per step.
 */
#include "conversion_p.h"

#include "factorarrays_p.h"
#include "factorconversion_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

#include <QDebug>

#include <algorithm>
#include <limits>
#include <tuple>

namespace Tesmara
{

// Both units must have data, because convertsByFactor() is called on it unchecked; the constructor
// of Conversion makes sure of that. The flags are computed from m_fromData and m_toData, so those
// members must be declared before them: members are initialized in the order of declaration, not
// of this list.
ConversionPrivate::ConversionPrivate(const Unit &from, const Unit &to, const UnitCategory &category)
    : from(from)
    , to(to)
    , m_category(category)
    , m_fromData(UnitPrivate::get(from))
    , m_toData(UnitPrivate::get(to))
    , m_categoryData(UnitCategoryPrivate::get(category))
    , m_fromByFactor(m_fromData->convertsByFactor())
    , m_toByFactor(m_toData->convertsByFactor())
{
    // The same data means the same unit, and this test has to come first. Going through the
    // factors could round or overflow: 1e300 cubic yottameters times 1e+72 would be infinite,
    // whereas the identity returns 1e300 unchanged.
    if (m_fromData == m_toData) {
        m_kind = Kind::Identity;
    } else if (!m_fromByFactor || !m_toByFactor) {
        // One side with formulas is enough for this kind. It is tested before the online table, so
        // such a pair does not ask factorsOf() even in a category that has one.
        m_kind = Kind::Formulas;
        // A unit with formulas keeps its factor for them; the other one's never changes.
        m_fromFactor = m_fromData->multiplier();
        // Both factors are stored whichever side has the formulas; the conversion reads only those
        // whose ByFactor flag is set.
        m_toFactor = m_toData->multiplier();
    } else if (m_categoryData->hasOnlineConversionTable()) {
        // No factors are stored for this kind. Both convert() overloads ask the category at each
        // call, so a long-lived conversion does not stay with the rates of its construction.
        m_kind = Kind::Rates;
    } else {
        m_kind = Kind::Factors;
        std::tie(m_fromFactor, m_toFactor) = m_categoryData->factorsOf(*m_fromData, *m_toData);
    }
}

// Builds a conversion without a category, from sides that carry either a formula or a factor; a
// null formula means the factor applies. As m_categoryData is null, the kind must never be Rates,
// which would dereference it. Identity is not detected either, so equal sides still go through the
// arithmetic. The data pointer of a factor side is null, and its ByFactor flag keeps it from being
// used.
ConversionPrivate::ConversionPrivate(const Side &from, const Side &to)
    : from(from.unit)
    , to(to.unit)
    , m_fromData(from.formula)
    , m_toData(to.formula)
    , m_categoryData(nullptr)
    , m_kind(from.formula || to.formula ? Kind::Formulas : Kind::Factors)
    , m_fromByFactor(!from.formula)
    , m_toByFactor(!to.formula)
    , m_fromFactor(from.factor)
    , m_toFactor(to.factor)
{
}

// The operations of UnitCategoryPrivate::convertedNumber(), in its order.
double ConversionPrivate::convert(double value) const
{
    // Every kind but Formulas returns from within the switch; Formulas leaves it for the two steps
    // below.
    switch (m_kind) {
    case Kind::Identity:
        return value;
    case Kind::Factors:
        // With the gallon and the liter of the volume table, 2 gal become 2 × 0.003785411784 /
        // 0.001 = 7.570823568 l.
        return convertByFactors(value, m_fromFactor, m_toFactor);
    case Kind::Rates: {
        const auto [fromFactor, toFactor] = m_categoryData->factorsOf(*m_fromData, *m_toData);
        return convertByFactors(value, fromFactor, toFactor);
    }
    case Kind::Formulas:
        break;
    }
    // A side with a factor does what its unit's conversion does.
    const double reference = m_fromByFactor ? value * m_fromFactor : m_fromData->toDefault(value);
    // Divides by the target's factor instead of multiplying by its reciprocal, which would round
    // once more. If the source formula adds 273.15 and the target has factor 1, then 20 becomes
    // 293.15 and stays so.
    return m_toByFactor ? reference / m_toFactor : m_toData->fromDefault(reference);
}

// Both arrays must hold count numbers. They may be the same array, but must not overlap in part:
// results written for early elements would then overwrite values not yet read.
void ConversionPrivate::convert(const double *values, double *results, std::size_t count) const
{
    switch (m_kind) {
    case Kind::Identity:
        // In place there is nothing to do, and std::copy_n must not be given a destination that
        // lies within its source range.
        if (results != values)
            std::copy_n(values, count, results);
        return;
    case Kind::Factors:
        multiplyThenDivide(values, results, count, m_fromFactor, m_toFactor);
        return;
    case Kind::Rates: {
        // One read of the rates for the whole array.
        const auto [fromFactor, toFactor] = m_categoryData->factorsOf(*m_fromData, *m_toData);
        multiplyThenDivide(values, results, count, fromFactor, toFactor);
        return;
    }
    case Kind::Formulas:
        convertByFormulas(values, results, count);
        return;
    }
}

// Onto the reference scale and back in blocks that stay in the first-level
// cache between the two steps; the second step works in place.
void ConversionPrivate::convertByFormulas(const double *values, double *results, std::size_t count) const
{
    // 512 doubles take 4 KiB, so a block of values and its block of results together take 8 KiB.
    constexpr std::size_t BlockSize = 512;
    // A count of 1200 gives blocks of 512, 512 and 176; a count of 0 gives none.
    for (std::size_t done = 0; done < count; done += BlockSize) {
        const std::size_t size = std::min(BlockSize, count - done);
        // The block of results also holds the intermediate reference values, so no extra buffer is
        // needed. When converting in place it is the block of values as well.
        double *block = results + done;
        if (m_fromByFactor)
            multiplyEach(values + done, block, size, m_fromFactor);
        else
            m_fromData->mapToDefault(values + done, block, size);
        // Input and output are the same block here, so the mapFromDefault() of every formula unit
        // must cope with that. mapToDefault() must too, as the first step gets the same array
        // twice when the caller converts in place.
        if (m_toByFactor)
            divideEach(block, block, size, m_toFactor);
        else
            m_toData->mapFromDefault(block, block, size);
    }
}

// Leaves d empty, which is the null conversion that isNull() reports.
Conversion::Conversion() = default;

// The pairs that UnitCategory::convert() converts: both units registered in one category.
Conversion::Conversion(const Unit &from, const Unit &to)
{
    const UnitPrivate *fromData = UnitPrivate::get(from);
    const UnitPrivate *toData = UnitPrivate::get(to);
    // The pointers are tested before they are followed, as a unit may have no data. The category
    // needs its own test: two units without one would otherwise compare equal and be taken for a
    // pair. A pair that fails leaves the conversion null and reports no error.
    if (fromData && toData && fromData->category && fromData->category == toData->category)
        d = new ConversionPrivate(from, to, from.category());
}

// The copy, move and destruction members are defaulted in this file because conversion_p.h makes
// ConversionPrivate a complete type here, which destroying the object behind d requires.
Conversion::Conversion(const Conversion &other) = default;
Conversion::Conversion(Conversion &&other) noexcept = default;
Conversion::~Conversion() = default;
Conversion &Conversion::operator=(const Conversion &other) = default;

// Swaps instead of clearing, so other ends up with the former conversion of this object and keeps
// it until it is itself destroyed or assigned to. Moving an object onto itself changes nothing.
Conversion &Conversion::operator=(Conversion &&other) noexcept
{
    swap(other);
    return *this;
}

void Conversion::swap(Conversion &other) noexcept
{
    d.swap(other.d);
}

bool Conversion::isNull() const
{
    return !d;
}

// For a null conversion the result is a default-constructed Unit, as it is in targetUnit().
Unit Conversion::sourceUnit() const
{
    return d ? d->from : Unit();
}

Unit Conversion::targetUnit() const
{
    return d ? d->to : Unit();
}

// A null conversion gives NaN, which carries on through later arithmetic. NaN does not compare
// equal even to itself, so callers should test isNull() or use std::isnan().
double Conversion::convert(double value) const
{
    return d ? d->convert(value) : std::numeric_limits<double>::quiet_NaN();
}

void Conversion::convert(const double *values, double *results, qsizetype count) const
{
    // Must come before the cast to std::size_t, which would turn a negative count into a huge one.
    // With nothing to convert, the pointers are not touched.
    if (count <= 0)
        return;
    // A null conversion still writes every result, as NaN, so that the caller does not read stale
    // or uninitialized numbers. In place, this overwrites the input values.
    if (d)
        d->convert(values, results, std::size_t(count));
    else
        std::fill_n(results, count, std::numeric_limits<double>::quiet_NaN());
}

void Conversion::convert(double *values, qsizetype count) const
{
    // Passing the same pointer twice is the one overlap that the overload above permits.
    convert(values, values, count);
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const Conversion &conversion)
{
    // Restores the stream's settings on return; otherwise the nospace() below would also apply to
    // whatever the caller prints next.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Tesmara::Conversion(";
    // A null conversion prints as "Tesmara::Conversion()", without symbols.
    if (!conversion.isNull())
        debug << conversion.sourceUnit().symbol() << ", " << conversion.targetUnit().symbol();
    return debug << ')';
}
#endif

} // namespace Tesmara
