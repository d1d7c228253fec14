// Length: the metric lengths, the ångström, and the imperial, nautical and astronomical lengths.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow lengthRows[] = {
    {Yottameter,         "Ym",   1e+24,                 Role::Plain,   "yottameter",            "yottameters",            "yottameter;yottameters;Ym"},
    {Zettameter,         "Zm",   1e+21,                 Role::Plain,   "zettameter",            "zettameters",            "zettameter;zettameters;Zm"},
    {Exameter,           "Em",   1e+18,                 Role::Plain,   "exameter",              "exameters",              "exameter;exameters;Em"},
    {Petameter,          "Pm",   1000000000000000.0,    Role::Plain,   "petameter",             "petameters",             "petameter;petameters;Pm"},
    {Terameter,          "Tm",   1000000000000.0,       Role::Plain,   "terameter",             "terameters",             "terameter;terameters;Tm"},
    {Gigameter,          "Gm",   1000000000.0,          Role::Plain,   "gigameter",             "gigameters",             "gigameter;gigameters;Gm"},
    {Megameter,          "Mm",   1000000.0,             Role::Plain,   "megameter",             "megameters",             "megameter;megameters;Mm"},
    {Kilometer,          "km",   1000.0,                Role::Common,  "kilometer",             "kilometers",             "kilometer;kilometers;km"},
    {Hectometer,         "hm",   100.0,                 Role::Plain,   "hectometer",            "hectometers",            "hectometer;hectometers;hm"},
    {Decameter,          "dam",  10.0,                  Role::Plain,   "decameter",             "decameters",             "decameter;decameters;dam"},
    {Meter,              "m",    1.0,                   Role::Default, "meter",                 "meters",                 "meter;meters;m"},
    {Decimeter,          "dm",   0.1,                   Role::Plain,   "decimeter",             "decimeters",             "decimeter;decimeters;dm"},
    {Centimeter,         "cm",   0.01,                  Role::Common,  "centimeter",            "centimeters",            "centimeter;centimeters;cm"},
    {Millimeter,         "mm",   0.001,                 Role::Common,  "millimeter",            "millimeters",            "millimeter;millimeters;mm"},
    {Micrometer,         "µm",   1e-06,                 Role::Plain,   "micrometer",            "micrometers",            "micrometer;micrometers;µm;um"},
    {NanometerLength,    "nm",   1e-09,                 Role::Plain,   "nanometer",             "nanometers",             "nanometer;nanometers;nm"},
    // Its id comes after the yoctometer although it sits between nano- and picometer.
    {Angstrom,           "Å",    1e-10,                 Role::Plain,   "Ångström",              "Ångström",               "Ångström;Ångstrom;Angström;Angstrom;Ångströms;Ångstroms;Angströms;Angstroms;Å"},
    {Picometer,          "pm",   1e-12,                 Role::Plain,   "picometer",             "picometers",             "picometer;picometers;pm"},
    {Femtometer,         "fm",   1e-15,                 Role::Plain,   "femtometer",            "femtometers",            "femtometer;femtometers;fm"},
    {Attometer,          "am",   1e-18,                 Role::Plain,   "attometer",             "attometers",             "attometer;attometers;am"},
    {Zeptometer,         "zm",   1e-21,                 Role::Plain,   "zeptometer",            "zeptometers",            "zeptometer;zeptometers;zm"},
    {Yoctometer,         "ym",   1e-24,                 Role::Plain,   "yoctometer",            "yoctometers",            "yoctometer;yoctometers;ym"},
    {Inch,               "in",   0.0254,                Role::Common,  "inch",                  "inches",                 "inch;inches;in;\""},
    {ThousandthOfAnInch, "thou", 2.54e-05,              Role::Plain,   "thousandth of an inch", "thousandths of an inch", "thou;mil;point;thousandth of an inch;thousandths of an inch"},
    {Foot,               "ft",   0.3048,                Role::Common,  "foot",                  "feet",                   "foot;feet;ft"},
    {Yard,               "yd",   0.9144,                Role::Common,  "yard",                  "yards",                  "yard;yards;yd"},
    // The international mile: 5280 feet.
    {Mile,               "mi",   1609.344,              Role::Common,  "mile",                  "miles",                  "mile;miles;mi"},
    {NauticalMile,       "nmi",  1852.0,                Role::Plain,   "nautical mile",         "nautical miles",         "nautical mile;nautical miles;nmi"},
    // c times a Julian year of 365.25 days.
    {LightYear,          "ly",   9460730472580800.0,    Role::Plain,   "light-year",            "light-years",            "light-year;light-years;ly;lightyear;lightyears"},
    // 648000/π astronomical units.
    {Parsec,             "pc",   3.085677581491367e+16, Role::Plain,   "parsec",                "parsecs",                "parsec;parsecs;pc"},
    {AstronomicalUnit,   "au",   149597870700.0,        Role::Plain,   "astronomical unit",     "astronomical units",     "astronomical unit;astronomical units;au"},
    // The furlong, the chain and the fathom: 220 yards, 22 yards, 2 yards.
    {Furlong,            "fur",  201.168,               Role::Plain,   "furlong",               "furlongs",               "furlong;furlongs;fur"},
    // "ch" is not among the chain's names: French gives it to the horsepower.
    {Chain,              "ch",   20.1168,               Role::Plain,   "chain",                 "chains",                 "chain;chains"},
    {Fathom,             "ftm",  1.8288,                Role::Plain,   "fathom",                "fathoms",                "fathom;fathoms;ftm"},
    // The point of desktop publishing, 1/72 inch, and the pica of 12 points, as
    // the doubles nearest them. "pt" is the pint's, "pc" the parsec's.
    {TypographicPoint,   "DTP pt", 0.00035277777777777776, Role::Plain, "typographic point",   "typographic points",     "typographic point;typographic points;PostScript point;PostScript points;DTP point;DTP points;DTP pt"},
    {Pica,               "pica", 0.004233333333333334,  Role::Plain,   "pica",                  "picas",                  "pica;picas"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException lengthFormats[] = {
    {Angstrom, "%1 Ångströms", "%1 Ångström", "%1 Ångströms"},
};

// Most entries add the "-metre" spellings to a row whose synonyms have "-meter". A row without an
// entry, such as Inch or Foot, simply has no further names; the Ångström has none because its
// spellings without accents are already among its synonyms. Within an entry the names are split at
// ';', so a stray space after one would become part of the next name. "NM" for the nautical mile
// differs from the nanometer's "nm" by case alone, and the two are 1852 m and 1e-09 m, so
// comparing names without regard to case would make them ambiguous.
const AlternativeNames lengthAlternativeNames[] = {
    {Yottameter,       "yottametre;yottametres"},
    {Zettameter,       "zettametre;zettametres"},
    {Exameter,         "exametre;exametres"},
    {Petameter,        "petametre;petametres"},
    {Terameter,        "terametre;terametres"},
    {Gigameter,        "gigametre;gigametres"},
    {Megameter,        "megametre;megametres"},
    {Kilometer,        "kilometre;kilometres"},
    {Hectometer,       "hectometre;hectometres"},
    {Decameter,        "decametre;decametres"},
    {Meter,            "metre;metres"},
    {Decimeter,        "decimetre;decimetres"},
    {Centimeter,       "centimetre;centimetres"},
    {Millimeter,       "millimetre;millimetres"},
    {Micrometer,       "micrometre;micrometres;micron;microns"},
    {NanometerLength,  "nanometre;nanometres"},
    {Picometer,        "picometre;picometres"},
    {Femtometer,       "femtometre;femtometres"},
    {Attometer,        "attometre;attometres"},
    {Zeptometer,       "zeptometre;zeptometres"},
    {Yoctometer,       "yoctometre;yoctometres"},
    {NauticalMile,     "NM"},
    {AstronomicalUnit, "AU"},
};
// clang-format on

} // namespace

// Each factor is the unit's length in meters, and a conversion goes through the meter: 3 feet are
// 3 × 0.3048 = 0.9144 m, which is 1 yard, and 1 inch is 0.0254 / 0.00035277777777777776, or 72
// typographic points. The one format exception is needed because the Ångström's description has no
// plural ending, so the rule would give "%1 Ångström" for 2.5 as well. The other rows follow the
// rule, even irregular ones: the foot's description is "feet", which yields "%1 feet". The arrays
// are visible in this file alone and leave it through these pointers, with std::size keeping each
// count in step when rows are added.
const CategoryTable lengthTable = {
    LengthCategory,
    "Length", "Length", nullptr,
    "length unit symbol",
    "%1 value, %2 unit symbol (length", // sic, without the closing parenthesis
    lengthRows, std::size(lengthRows),
    lengthFormats, std::size(lengthFormats),
    lengthAlternativeNames, std::size(lengthAlternativeNames),
};

} // namespace Tesmara
