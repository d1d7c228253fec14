// What the expression reader knows of each category: its dimension, the
// factor of its reference unit (the unit of factor 1) to the coherent unit of
// that dimension, and, for its units with formulas, what to write instead of
// them in a product.
#pragma once

#include "dimension_p.h"

#include <tesmara/ids.h>

namespace Tesmara
{
class UnitPrivate;

struct CategoryDimension {
    CategoryId id;
    Dimension dimension;
    // The reference unit's coherent factor as a fraction, so that a factor
    // such as the gram's (1/1000) is one correctly rounded division.
    double scaleNumerator;
    double scaleDenominator;
    // What to write instead of the category's units with formulas; nullptr
    // when it has none.
    const char *insteadOfFormulas;
};

// The row of a category; nullptr for a category that the table does not know.
const CategoryDimension *categoryDimension(CategoryId id);

// Every row, in ascending category id: where categories share a dimension,
// the first one is the one an expression of that dimension belongs to.
const CategoryDimension *categoryDimensionsBegin();
const CategoryDimension *categoryDimensionsEnd();

// A unit's factor to the coherent unit as a fraction, or nothing for a unit
// whose formula is no factor.
struct CoherentFactor {
    bool linear = false;
    double numerator = 0.0;
    double denominator = 1.0;
};
CoherentFactor coherentFactorOf(const UnitPrivate &unit, const CategoryDimension &category);

} // namespace Tesmara
