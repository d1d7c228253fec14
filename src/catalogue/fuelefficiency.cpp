// Fuel efficiency: consumption per distance and its reciprocals, distance per volume.
#include "catalogue_p.h"
#include "reciprocalunit_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow fuelEfficiencyRows[] = {
    // The reciprocal units' factor is the number of liters per 100 km that equals one of them.
    {LitersPer100Kilometers, "l/100 km",       1.0,                Role::Default, "liters per 100 kilometers", "liters per 100 kilometers", "liters per 100 kilometers;liters per 100 kilometers;l/100 km;L/100 km",               makeProportional},
    {MilePerUSGallon,        "mpg",            235.21458333333334, Role::Common,  "mile per US gallon",        "miles per US gallon",       "mile per US gallon;miles per US gallon;mpg",                                          makeReciprocal},
    {MilePerImperialGallon,  "mpg (imperial)", 282.48093633182214, Role::Common,  "mile per imperial gallon",  "miles per imperial gallon", "mile per imperial gallon;miles per imperial gallon;mpg (imperial);imp mpg;mpg (imp)", makeReciprocal},
    {KilometerPerLiter,      "kmpl",           100.0,              Role::Common,  "kilometer per liter",       "kilometers per liter",      "kilometer per liter;kilometers per liter;kmpl;km/l",                                  makeReciprocal},
};

const AlternativeNames fuelEfficiencyAlternativeNames[] = {
    {LitersPer100Kilometers, "l/100km;L/100km"},
};
// clang-format on

} // namespace

const CategoryTable fuelEfficiencyTable = {
    FuelEfficiencyCategory,
    "Fuel Efficiency", "Fuel Efficiency", nullptr,
    "fuelefficiency unit symbol", // sic, in one word
    "%1 value, %2 unit symbol (fuel efficiency)",
    fuelEfficiencyRows, std::size(fuelEfficiencyRows),
    nullptr, 0,
    fuelEfficiencyAlternativeNames, std::size(fuelEfficiencyAlternativeNames),
};

} // namespace Tesmara
