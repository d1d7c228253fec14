// Density; the gaps in its ids stay gaps.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow densityRows[] = {
    {KilogramPerCubicMeter, "kg/m³",  1.0,                Role::Default, "kilogram per cubic meter", "kilograms per cubic meter", "kilogram per cubic meter;kilograms per cubic meter;kg/m³"},
    {KilogramPerLiter,      "kg/l",   1000.0,             Role::Common,  "kilogram per liter",       "kilograms per liter",       "kilogram per liter;kilograms per liter;kg/l"},
    // Factor 1 like the default unit.
    {GramPerLiter,          "g/l",    1.0,                Role::Plain,   "gram per liter",           "grams per liter",           "gram per liter;grams per liter;g/l"},
    {GramPerMilliliter,     "g/ml",   1000.0,             Role::Plain,   "gram per milliliter",      "grams per milliliter",      "gram per milliliter;grams per milliliter;g/ml"},
    {OuncePerCubicInch,     "oz/in³", 1729.994044387695,  Role::Plain,   "ounce per cubic inch",     "ounces per cubic inch",     "ounce per cubic inch;ounces per cubic inch;oz/in³"},
    {OuncePerCubicFoot,     "oz/ft³", 1.0011539608725086, Role::Common,  "ounce per cubic foot",     "ounces per cubic foot",     "ounce per cubic foot;ounces per cubic foot;oz/ft³"},
    // No unit has the id 13026.
    {PoundPerCubicInch,     "lb/in³", 27679.90471020312,  Role::Plain,   "pound per cubic inch",     "pounds per cubic inch",     "pound per cubic inch;pounds per cubic inch;lb/in³"},
    {PoundPerCubicFoot,     "lb/ft³", 16.018463373960138, Role::Plain,   "pound per cubic foot",     "pounds per cubic foot",     "pound per cubic foot;pounds per cubic foot;lb/ft³"},
    {PoundPerCubicYard,     "lb/yd³", 0.5932764212577829, Role::Plain,   "pound per cubic yard",     "pounds per cubic yard",     "pound per cubic yard;pounds per cubic yard;lb/yd³"},
};

// Further spellings for units that already have a row, tied to it by id, with semicolons and no
// blanks between names. Most are plain-text forms without the superscript, or forms with a capital
// L. The cubic centimeter needs no unit of its own: 1 ml is 1 cm³, so g/cm³ and g/cc belong to the
// gram per milliliter and share its factor of 1000.
const AlternativeNames densityAlternativeNames[] = {
    {KilogramPerCubicMeter, "kg/m3;kg/m^3"},
    {KilogramPerLiter,      "kg/L"},
    {GramPerLiter,          "g/L"},
    {GramPerMilliliter,     "g/mL;g/cm³;g/cm3;g/cc"},
    {OuncePerCubicInch,     "oz/in3"},
    {OuncePerCubicFoot,     "oz/ft3"},
    {PoundPerCubicInch,     "lb/in3"},
    {PoundPerCubicFoot,     "lb/ft3"},
    {PoundPerCubicYard,     "lb/yd3"},
};
// clang-format on

} // namespace

// Two rows have the factor 1, so the default unit must be told by its role and not by its factor.
// The avoirdupois factors hang together and must be changed together: lb/ft³ is 16.0185 kg/m³,
// times 1728 it gives lb/in³, divided by 27 it gives lb/yd³, and a sixteenth of it is oz/ft³,
// about 1.00115. The null pair means that there are no format exceptions.
const CategoryTable densityTable = {
    DensityCategory,
    "Density", "Density", nullptr,
    "density unit symbol",
    "%1 value, %2 unit symbol (density)",
    densityRows, std::size(densityRows),
    nullptr, 0,
    densityAlternativeNames, std::size(densityAlternativeNames),
};

} // namespace Tesmara
