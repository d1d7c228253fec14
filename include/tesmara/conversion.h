// A conversion between two units, prepared once for many numbers.
#pragma once

#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>

#include <QExplicitlySharedDataPointer>
#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QDebug;
QT_END_NAMESPACE

namespace Tesmara
{
class ConversionPrivate;
class UnitExpression;

/**
 * @brief A conversion from one unit to another of the same category, prepared
 * once and then applied to numbers one at a time or to whole arrays: the way
 * to convert the columns of a table, or any stream of numbers in one unit.
 *
 * @code
 * const Tesmara::Converter converter;
 * const Tesmara::Conversion kmToMiles(converter.unit(Tesmara::Kilometer), converter.unit(Tesmara::Mile));
 * QList<double> column = ...;                       // distances in kilometers
 * kmToMiles.convert(column.data(), column.size()); // now in miles, in place
 * @endcode
 *
 * The results are, to the last bit, the numbers of the values that
 * UnitCategory::convert() gives for the same pair: each number on its own goes
 * onto the category's reference scale by the source unit's conversion (for
 * most units a multiplication by its factor), then into the target unit by the
 * target's conversion (a division by the target's factor). Between two units
 * that convert by their factors alone, the array calls run one multiplication
 * and one division per number in a loop that the processor's vector
 * instructions execute several numbers at a time (the widest ones the
 * processor has, where the compiler can choose them when the library loads);
 * units with formulas, such as the temperature scales with offsets, run their
 * formulas over the array in blocks. Currency conversions read the exchange
 * rates at each call, once for a whole array, and always the rates of one
 * table, never a mix of a table and the next.
 *
 * A unit converted to itself gives every number unchanged. Between units
 * that convert by their factors, the steps never overflow on the way: where
 * the multiplication onto the reference scale would leave the range of
 * doubles, the numbers are scaled before it, so that 1e300 parsecs give
 * 3.26156e300 light years; and a finite amount whose answer lies beyond the
 * range of doubles gives NaN, as UnitCategory::convert() gives an invalid
 * Value for it. Formulas keep their arithmetic, whose infinities are limits,
 * such as 0 W in decibels.
 *
 * A pair that cannot convert (a null unit, or units that are not of one
 * category) gives a null conversion, which converts every number to NaN, so
 * that a column converted by a wrong pair cannot pass for results.
 * A conversion can be used from any number of threads at once; copies share
 * one set of data.
 */
class TESMARA_EXPORT Conversion
{
public:
    /** Creates a null conversion. */
    Conversion();
    /**
     * Prepares the conversion of amounts in @p from to amounts in @p to; a
     * null conversion unless both units belong to one category.
     */
    Conversion(const Unit &from, const Unit &to);
    /**
     * Prepares the conversion of amounts in the expression @p from to amounts
     * in @p to; a null conversion unless both are valid and of one dimension.
     * Between two expressions that name units of one category, such as "km"
     * and "mi", it is the conversion between those units. Between any others
     * it multiplies by the one factor and divides by the other, as fast as a
     * conversion between units with factors, or runs the formula of the one
     * that is a unit with a formula ("°F" into "kK"). The source and target
     * units are the units that the expressions amount to (see
     * UnitExpression::unit()), null where there is none.
     */
    Conversion(const UnitExpression &from, const UnitExpression &to);
    /** Shares the data of @p other; a copy of a null conversion is null. */
    Conversion(const Conversion &other);
    /** Takes the data of @p other, which is left null. */
    Conversion(Conversion &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~Conversion();
    /** Shares the data of @p other from now on. */
    Conversion &operator=(const Conversion &other);
    /** Swaps the data of the two handles. */
    Conversion &operator=(Conversion &&other) noexcept;
    /** Swaps the data of the two handles. */
    void swap(Conversion &other) noexcept;

    /** True when the units could not be converted into each other. */
    bool isNull() const;
    /** The unit that amounts are converted from; a null unit for a null conversion. */
    Unit sourceUnit() const;
    /** The unit that amounts are converted to; a null unit for a null conversion. */
    Unit targetUnit() const;

    /**
     * The amount @p value of the source unit in the target unit; NaN for a
     * null conversion, and for a finite amount whose answer by factors lies
     * beyond the range of doubles. NaN and the infinities convert arithmetically.
     */
    double convert(double value) const;
    /**
     * Converts the @p count numbers at @p values and writes the results to
     * @p results, in the same order. @p results may be @p values itself;
     * otherwise the two arrays must not overlap. Nothing is written when
     * @p count is 0 or less.
     */
    void convert(const double *values, double *results, qsizetype count) const;
    /** Converts the @p count numbers at @p values in place. */
    void convert(double *values, qsizetype count) const;

private:
    QExplicitlySharedDataPointer<const ConversionPrivate> d;
};

#ifndef QT_NO_DEBUG_STREAM
/**
 * @relates Conversion
 * Writes the symbols of the two units, such as Tesmara::Conversion("km", "mi").
 */
TESMARA_EXPORT QDebug operator<<(QDebug debug, const Conversion &conversion);
#endif

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::Conversion)
