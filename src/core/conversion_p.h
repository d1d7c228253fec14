// The shared data behind a Conversion.
#pragma once

#include <tesmara/conversion.h>
#include <tesmara/unitcategory.h>

#include <QSharedData>

#include <cstddef>

namespace Tesmara
{
class UnitCategoryPrivate;
class UnitPrivate;

class ConversionPrivate : public QSharedData
{
public:
    // Both units belong to the category.
    ConversionPrivate(const Unit &from, const Unit &to, const UnitCategory &category);
    // Between two expressions of one dimension: each side converts by its
    // factor onto a scale that the two share, or, for a unit with a formula
    // (its data given), by that formula onto its category's reference scale.
    // The units are those the expressions amount to, or null ones.
    struct Side {
        Unit unit;
        UnitPrivate *formula;
        double factor;
    };
    ConversionPrivate(const Side &from, const Side &to);

    double convert(double value) const;
    void convert(const double *values, double *results, std::size_t count) const;

    const Unit from;
    const Unit to;

private:
    enum class Kind {
        Identity, // a unit to itself: the number as it is
        Factors, // both units convert by a factor that never changes
        Rates, // both units convert by an exchange rate, read at each call
        Formulas, // one unit at least has formulas
    };
    void convertByFormulas(const double *values, double *results, std::size_t count) const;

    // Kept for a category built outside the registry, which then goes with
    // its last handle.
    const UnitCategory m_category;
    // What the conversions read, on a cache line of its own, away from the
    // count that copies of a shared conversion change.
    alignas(64) UnitPrivate *const m_fromData;
    UnitPrivate *const m_toData;
    UnitCategoryPrivate *const m_categoryData;
    Kind m_kind;
    bool m_fromByFactor;
    bool m_toByFactor;
    double m_fromFactor = 0.0;
    double m_toFactor = 0.0;
};

} // namespace Tesmara
