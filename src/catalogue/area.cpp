// Area: the squares of the metric lengths, and the acre and the imperial areas.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow areaRows[] = {
    {SquareYottameter, "Ym²",  1e+48,           Role::Plain,   "square yottameter", "square yottameters", "square yottameter;square yottameters;Ym²;Ym/-2;Ym^2;Ym2"},
    {SquareZettameter, "Zm²",  1e+42,           Role::Plain,   "square zettameter", "square zettameters", "square zettameter;square zettameters;Zm²;Zm/-2;Zm^2;Zm2"},
    {SquareExameter,   "Em²",  1e+36,           Role::Plain,   "square exameter",   "square exameters",   "square exameter;square exameters;Em²;Em/-2;Em^2;Em2"},
    {SquarePetameter,  "Pm²",  1e+30,           Role::Plain,   "square petameter",  "square petameters",  "square petameter;square petameters;Pm²;Pm/-2;Pm^2;Pm2"},
    {SquareTerameter,  "Tm²",  1e+24,           Role::Plain,   "square terameter",  "square terameters",  "square terameter;square terameters;Tm²;Tm/-2;Tm^2;Tm2"},
    {SquareGigameter,  "Gm²",  1e+18,           Role::Plain,   "square gigameter",  "square gigameters",  "square gigameter;square gigameters;Gm²;Gm/-2;Gm^2;Gm2"},
    {SquareMegameter,  "Mm²",  1000000000000.0, Role::Plain,   "square megameter",  "square megameters",  "square megameter;square megameters;Mm²;Mm/-2;Mm^2;Mm2"},
    {SquareKilometer,  "km²",  1000000.0,       Role::Common,  "square kilometer",  "square kilometers",  "square kilometer;square kilometers;sq km;km²;km/-2;km^2;km2"},
    // There are no hectare and are units: the square hectometer and decameter
    // answer to their names.
    {SquareHectometer, "hm²",  10000.0,         Role::Common,  "square hectometer", "square hectometers", "square hectometer;square hectometers;hm²;hm/-2;hm^2;hm2;hectare;hectares"},
    {SquareDecameter,  "dam²", 100.0,           Role::Plain,   "square decameter",  "square decameters",  "square decameter;square decameters;dam²;dam/-2;dam^2;dam2;are;ares"},
    {SquareMeter,      "m²",   1.0,             Role::Default, "square meter",      "square meters",      "square meter;square meters;sq m;m²;m/-2;m^2;m2"},
    {SquareDecimeter,  "dm²",  0.01,            Role::Plain,   "square decimeter",  "square decimeters",  "square decimeter;square decimeters;dm²;dm/-2;dm^2;dm2"},
    {SquareCentimeter, "cm²",  0.0001,          Role::Plain,   "square centimeter", "square centimeters", "square centimeter;square centimeters;sq cm;cm²;cm/-2;cm^2;cm2"},
    {SquareMillimeter, "mm²",  1e-06,           Role::Plain,   "square millimeter", "square millimeters", "square millimeter;square millimeters;sq mm;mm²;mm/-2;mm^2;mm2"},
    {SquareMicrometer, "µm²",  1e-12,           Role::Plain,   "square micrometer", "square micrometers", "square micrometer;square micrometers;µm²;um²;µm/-2;µm^2;µm2"},
    {SquareNanometer,  "nm²",  1e-18,           Role::Plain,   "square nanometer",  "square nanometers",  "square nanometer;square nanometers;nm²;nm/-2;nm^2;nm2"},
    {SquarePicometer,  "pm²",  1e-24,           Role::Plain,   "square picometer",  "square picometers",  "square picometer;square picometers;pm²;pm/-2;pm^2;pm2"},
    {SquareFemtometer, "fm²",  1e-30,           Role::Plain,   "square femtometer", "square femtometers", "square femtometer;square femtometers;fm²;fm/-2;fm^2;fm2"},
    {SquareAttometer,  "am²",  1e-36,           Role::Plain,   "square attometer",  "square attometers",  "square attometer;square attometers;am²;am/-2;am^2;am2"},
    {SquareZeptometer, "zm²",  1e-42,           Role::Plain,   "square zeptometer", "square zeptometers", "square zeptometer;square zeptometers;zm²;zm/-2;zm^2;zm2"},
    {SquareYoctometer, "ym²",  1e-48,           Role::Plain,   "square yoctometer", "square yoctometers", "square yoctometer;square yoctometers;ym²;ym/-2;ym^2;ym2"},
    // The international acre: 43560 square feet.
    {Acre,             "acre", 4046.8564224,    Role::Common,  "acre",              "acres",              "acre;acres"},
    {SquareFoot,       "ft²",  0.09290304,      Role::Common,  "square foot",       "square feet",        "square foot;square feet;ft²;square ft;sq foot;sq ft;sq feet;feet²"},
    // "square inch" is listed twice; the name map keeps it once.
    {SquareInch,       "in²",  0.00064516,      Role::Plain,   "square inch",       "square inches",      "square inch;square inches;in²;square inch;square in;sq inches;sq inch;sq in;inch²"},
    {SquareMile,       "mi²",  2589988.110336,  Role::Common,  "square mile",       "square miles",       "square mile;square miles;mi²;square mi;sq miles;sq mile;sq mi;mile²"},
    {SquareYard,       "yd²",  0.83612736,      Role::Plain,   "square yard",       "square yards",       "square yard;square yards;yd²;square yd;sq yards;sq yard;sq yd;yard²"},
};

// Spellings that sourceOf() adds after a row's translated synonyms, passed on untranslated. Names
// in one text are separated by semicolons. alternativeNamesOf() finds an entry by id and stops at
// the first match, so entries may stand in any order, but a second entry for the same unit would
// be ignored: further names belong in the existing text. A unit may be left out, as Acre is, and
// then has only its row's synonyms. SquareFoot, for example, answers to "ft²" and "sq ft" through
// its row and to "ft2" and "ft^2" through this table, and "ha" reaches SquareHectometer only from
// here.
const AlternativeNames areaAlternativeNames[] = {
    {SquareYottameter, "square yottametre;square yottametres"},
    {SquareZettameter, "square zettametre;square zettametres"},
    {SquareExameter,   "square exametre;square exametres"},
    {SquarePetameter,  "square petametre;square petametres"},
    {SquareTerameter,  "square terametre;square terametres"},
    {SquareGigameter,  "square gigametre;square gigametres"},
    {SquareMegameter,  "square megametre;square megametres"},
    {SquareKilometer,  "square kilometre;square kilometres"},
    {SquareHectometer, "square hectometre;square hectometres;ha"},
    {SquareDecameter,  "square decametre;square decametres"},
    {SquareMeter,      "square metre;square metres"},
    {SquareDecimeter,  "square decimetre;square decimetres"},
    {SquareCentimeter, "square centimetre;square centimetres"},
    {SquareMillimeter, "square millimetre;square millimetres"},
    {SquareMicrometer, "square micrometre;square micrometres"},
    {SquareNanometer,  "square nanometre;square nanometres"},
    {SquarePicometer,  "square picometre;square picometres"},
    {SquareFemtometer, "square femtometre;square femtometres"},
    {SquareAttometer,  "square attometre;square attometres"},
    {SquareZeptometer, "square zeptometre;square zeptometres"},
    {SquareYoctometer, "square yoctometre;square yoctometres"},
    {SquareFoot,       "ft2;ft^2"},
    {SquareInch,       "in2;in^2"},
    {SquareMile,       "mi2;mi^2"},
    {SquareYard,       "yd2;yd^2"},
};
// clang-format on

} // namespace

// The name has to be the list's entry followed by "Table", because catalogueTables() pastes the
// two together: an entry "area" becomes &areaTable. The initializers are positional, so their
// order must follow the fields of CategoryTable. Each array travels as a pointer with its count,
// and std::size keeps the count right when rows are added or removed. The "nullptr, 0" pair means
// that no unit here has a format exception: recipesOf() then derives every format from the row's
// singular and plural names. The table only points at the arrays above, which live as long as the
// program.
const CategoryTable areaTable = {
    AreaCategory,
    "Area", "Area", "Unit Category: two dimensional size of a surface",
    "area unit symbol",
    "%1 value, %2 unit symbol (area)",
    areaRows, std::size(areaRows),
    nullptr, 0,
    areaAlternativeNames, std::size(areaAlternativeNames),
};

} // namespace Tesmara
