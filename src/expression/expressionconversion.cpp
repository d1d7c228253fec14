// The conversion between two unit expressions.
#include "unitexpression_p.h"

#include "../core/conversion_p.h"

namespace Tesmara
{

Conversion::Conversion(const UnitExpression &from, const UnitExpression &to)
{
    if (!from.hasDimensionOf(to))
        return;
    const UnitExpressionPrivate *source = UnitExpressionPrivate::get(from);
    const UnitExpressionPrivate *target = UnitExpressionPrivate::get(to);
    if (source->reading.single && target->reading.single && from.category() == to.category()) {
        *this = Conversion(from.unit(), to.unit());
        return;
    }
    // Onto the coherent unit, or, beside a unit with a formula, onto the
    // reference scale of the formula's category.
    const CategoryDimension *formulaCategory =
        source->linear ? (target->linear ? nullptr : categoryDimension(to.category().id()))
                       : categoryDimension(from.category().id());
    const auto side = [formulaCategory](const UnitExpressionPrivate *expression) {
        double factor = expression->factor();
        if (formulaCategory)
            factor = factor * formulaCategory->scaleDenominator / formulaCategory->scaleNumerator;
        return ConversionPrivate::Side{expression->unit, expression->formulaUnit(), factor};
    };
    d = new ConversionPrivate(side(source), side(target));
}

} // namespace Tesmara
