/*
 * Turns the text of a unit into a value that can be queried and converted. The private constructor
 * does all the reading and lookup once, and the public methods answer from its stored result. A
 * default-constructed expression has no data, so the accessors test for that or go through
 * isValid() before they touch d.
 */
#include "unitexpression_p.h"

#include "../core/unit_p.h"

#include <tesmara/conversion.h>

#include <QDebug>

#include <cmath>
#include <limits>

namespace Tesmara
{
namespace
{

// The category of a dimension: the first that holds a unit of this factor,
// else the first of the dimension.
const CategoryDimension *categoryOf(const Dimension &dimension, double factor, const ExpressionNames &names)
{
    const CategoryDimension *first = nullptr;
    for (const CategoryDimension *row = categoryDimensionsBegin(); row != categoryDimensionsEnd(); ++row) {
        if (row->dimension != dimension)
            continue;
        if (names.unitOfFactor(row->id, factor))
            return row;
        // Only the earliest row is kept as the fallback, and the search goes on, since a later row
        // with a matching unit still wins. The result is null when no row has the dimension.
        if (!first)
            first = row;
    }
    return first;
}

} // namespace

// The reader gets the trimmed member, not the parameter of the same name; this relies on text
// being declared before reading.
UnitExpressionPrivate::UnitExpressionPrivate(const QString &text, const ExpressionNames &names)
    : text(text.trimmed())
    , reading(readExpression(this->text, names))
{
    if (!isValid())
        return;
    // A text that names one catalogued unit keeps that very unit, with no search by factor. Only
    // this branch can leave a valid expression with linear false.
    if (const ExpressionUnit *single = reading.single) {
        linear = single->factor().linear;
        unit = single->unit;
        category = unit.category();
        return;
    }
    // Must come before the calls of factor(), which gives 0.0 while linear is false. With
    // numerator 1000 and denominator 3600 the lookups then use about 0.278.
    linear = true;
    if (const CategoryDimension *row = categoryOf(reading.dimension, factor(), names)) {
        // The row may be the fallback for the dimension, so there may be no unit of this factor;
        // the category is set all the same.
        const ExpressionUnit *found = names.unitOfFactor(row->id, factor());
        unit = found ? found->unit : Unit();
        category = names.category(row->id);
    }
}

UnitPrivate *UnitExpressionPrivate::formulaUnit() const
{
    return linear ? nullptr : UnitPrivate::get(unit);
}

UnitExpression::UnitExpression() = default;

UnitExpression::UnitExpression(const QString &text)
    : d(new UnitExpressionPrivate(text, ExpressionNames::instance()))
{
}

UnitExpression::UnitExpression(const QString &text, const QLocale &locale)
    : d(new UnitExpressionPrivate(text, ExpressionNames::of(locale)))
{
}

UnitExpression::UnitExpression(const UnitExpression &other) = default;
UnitExpression::UnitExpression(UnitExpression &&other) noexcept = default;
UnitExpression::~UnitExpression() = default;
UnitExpression &UnitExpression::operator=(const UnitExpression &other) = default;

UnitExpression &UnitExpression::operator=(UnitExpression &&other) noexcept
{
    swap(other);
    return *this;
}

void UnitExpression::swap(UnitExpression &other) noexcept
{
    d.swap(other.d);
}

bool UnitExpression::isValid() const
{
    return d && d->isValid();
}

UnitExpression::Error UnitExpression::error() const
{
    return d ? d->reading.error : EmptyExpression;
}

QString UnitExpression::errorPart() const
{
    return d ? d->reading.errorPart : QString();
}

QString UnitExpression::errorString() const
{
    return d ? d->reading.errorString : QStringLiteral("no unit is given");
}

QString UnitExpression::text() const
{
    return d ? d->text : QString();
}

QString UnitExpression::symbolText() const
{
    return isValid() ? symbolTextOf(d->reading, ExpressionNames::instance()) : QString();
}

int UnitExpression::exponent(BaseQuantity base) const
{
    return isValid() ? d->reading.dimension.exponent(base) : 0;
}

QString UnitExpression::dimensionText() const
{
    return isValid() ? d->reading.dimension.text() : QString();
}

bool UnitExpression::hasDimensionOf(const UnitExpression &other) const
{
    return isValid() && other.isValid() && d->reading.dimension == other.d->reading.dimension;
}

double UnitExpression::factor() const
{
    return isValid() ? d->factor() : 0.0;
}

UnitCategory UnitExpression::category() const
{
    return isValid() ? d->category : UnitCategory();
}

Unit UnitExpression::unit() const
{
    return isValid() ? d->unit : Unit();
}

bool UnitExpression::isFormulaUnit() const
{
    // An invalid expression also has linear false, hence the test of validity first.
    return isValid() && !d->linear;
}

double UnitExpression::convert(double value, const UnitExpression &to) const
{
    // This also proves both sides valid, so d can be dereferenced on each below.
    if (!hasDimensionOf(to))
        return std::numeric_limits<double>::quiet_NaN();
    // Between two factors the arithmetic of a Conversion, without making one.
    if (d->linear && to.d->linear && !(d->reading.single && to.d->reading.single))
        return value * d->factor() / to.d->factor();
    // Reached when both texts name catalogued units, or when a side has a formula: its factor() of
    // 0.0 would be useless in the arithmetic above.
    return Conversion(*this, to).convert(value);
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const UnitExpression &expression)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Tesmara::UnitExpression(" << expression.text() << ')';
    return debug;
}
#endif

} // namespace Tesmara
