// Weight per area, a category without a default unit.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow weightPerAreaRows[] = {
    // The symbols are not among the names.
    {GramsPerSquareMeter, "g/m²",   1.0,              Role::Common, "grams per square meter", "grams per square meter", "gsm;g/m;g/m2;gm2;grams per meter;grams per square meter;grams per meter²"},
    {OuncesPerSquareYard, "oz/yd²", 33.9057474748823, Role::Common, "ounces per square yard", "ounces per square yard", "ozyd;ozyd2;oz/yd;oz/yd2;ounces per yard;ounces per square yard;ounces per yard²"},
};
// clang-format on

} // namespace

const CategoryTable weightPerAreaTable = {
    WeightPerAreaCategory,
    "Weight per Area", "Weight per Area", nullptr,
    "area unit symbol", // borrowed from the area category
    "%1 value, %2 unit symbol (weight per area)",
    weightPerAreaRows, std::size(weightPerAreaRows),
    nullptr, 0,
    nullptr, 0,
};

} // namespace Tesmara
