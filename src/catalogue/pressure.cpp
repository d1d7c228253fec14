// Pressure: the pascals, bar, atmospheres and the mercury columns.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow pressureRows[] = {
    {Yottapascal,             "YPa",  1e+24,              Role::Plain,   "yottapascal",                 "yottapascals",                "yottapascal;yottapascals;YPa"},
    {Zettapascal,             "ZPa",  1e+21,              Role::Plain,   "zettapascal",                 "zettapascals",                "zettapascal;zettapascals;ZPa"},
    {Exapascal,               "EPa",  1e+18,              Role::Plain,   "exapascal",                   "exapascals",                  "exapascal;exapascals;EPa"},
    {Petapascal,              "PPa",  1000000000000000.0, Role::Plain,   "petapascal",                  "petapascals",                 "petapascal;petapascals;PPa"},
    {Terapascal,              "TPa",  1000000000000.0,    Role::Plain,   "terapascal",                  "terapascals",                 "terapascal;terapascals;TPa"},
    {Gigapascal,              "GPa",  1000000000.0,       Role::Plain,   "gigapascal",                  "gigapascals",                 "gigapascal;gigapascals;GPa"},
    {Megapascal,              "MPa",  1000000.0,          Role::Common,  "megapascal",                  "megapascals",                 "megapascal;megapascals;MPa"},
    {Kilopascal,              "kPa",  1000.0,             Role::Plain,   "kilopascal",                  "kilopascals",                 "kilopascal;kilopascals;kPa"},
    {Hectopascal,             "hPa",  100.0,              Role::Common,  "hectopascal",                 "hectopascals",                "hectopascal;hectopascals;hPa"},
    {Decapascal,              "daPa", 10.0,               Role::Plain,   "decapascal",                  "decapascals",                 "decapascal;decapascals;daPa"},
    {Pascal,                  "Pa",   1.0,                Role::Default, "pascal",                      "pascals",                     "pascal;pascals;Pa"},
    {Decipascal,              "dPa",  0.1,                Role::Plain,   "decipascal",                  "decipascals",                 "decipascal;decipascals;dPa"},
    {Centipascal,             "cPa",  0.01,               Role::Plain,   "centipascal",                 "centipascals",                "centipascal;centipascals;cPa"},
    {Millipascal,             "mPa",  0.001,              Role::Plain,   "millipascal",                 "millipascals",                "millipascal;millipascals;mPa"},
    {Micropascal,             "µPa",  1e-06,              Role::Plain,   "micropascal",                 "micropascals",                "micropascal;micropascals;µPa;uPa"},
    {Nanopascal,              "nPa",  1e-09,              Role::Plain,   "nanopascal",                  "nanopascals",                 "nanopascal;nanopascals;nPa"},
    {Picopascal,              "pPa",  1e-12,              Role::Plain,   "picopascal",                  "picopascals",                 "picopascal;picopascals;pPa"},
    {Femtopascal,             "fPa",  1e-15,              Role::Plain,   "femtopascal",                 "femtopascals",                "femtopascal;femtopascals;fPa"},
    {Attopascal,              "aPa",  1e-18,              Role::Plain,   "attopascal",                  "attopascals",                 "attopascal;attopascals;aPa"},
    {Zeptopascal,             "zPa",  1e-21,              Role::Plain,   "zeptopascal",                 "zeptopascals",                "zeptopascal;zeptopascals;zPa"},
    {Yoctopascal,             "yPa",  1e-24,              Role::Plain,   "yoctopascal",                 "yoctopascals",                "yoctopascal;yoctopascals;yPa"},
    {Bar,                     "bar",  100000.0,           Role::Common,  "bar",                         "bars",                        "bar;bars;bar"},
    {Millibar,                "mbar", 100.0,              Role::Plain,   "millibar",                    "millibars",                   "millibar;millibars;mbar;mb"},
    {Decibar,                 "dbar", 10000.0,            Role::Plain,   "decibar",                     "decibars",                    "decibar;decibars;dbar"},
    // 1/760 standard atmosphere. Found only under "Torr", while its formats write "torr".
    {Torr,                    "Torr", 101325.0 / 760.0,   Role::Plain,   "torr",                        "Torr",                        "Torr"},
    {TechnicalAtmosphere,     "at",   98066.5,            Role::Plain,   "technical atmosphere",        "technical atmospheres",       "technical atmosphere;technical atmospheres;at"},
    {Atmosphere,              "atm",  101325.0,           Role::Common,  "atmosphere",                  "atmospheres",                 "atmosphere;atmospheres;atm"},
    // The pound-force (0.45359237 kg × 9.80665 m/s²) on a square inch.
    {PoundForcePerSquareInch, "psi",  6894.757293168362,  Role::Common,  "pound-force per square inch", "pound-force per square inch", "pound-force per square inch;pound-force per square inches;psi"},
    // The conventional inch and millimeter of mercury.
    {InchesOfMercury,         "inHg", 3386.388640341,     Role::Common,  "inches of mercury",           "inches of mercury",           "inch of mercury;inches of mercury;inHg;in\""},
    {MillimetersOfMercury,    "mmHg", 133.322387415,      Role::Plain,   "millimeters of mercury",      "millimeters of mercury",      "millimeter of mercury;millimeters of mercury;mmHg"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException pressureFormats[] = {
    {Torr,                    "%1 torr",                          "%1 torr",                        "%1 torr"},
};

// One kilogram-force on a square centimeter is 9.80665 N on 0.0001 m², or 98066.5 Pa, exactly the
// factor of TechnicalAtmosphere. Atmosphere, at 101325 Pa, is about 3.3 % larger, so the names
// would be wrong there, however close "at" and "atm" look. The unit is listed with the superscript
// and with a plain 2, so that it can also be written in ASCII. A name for Torr added here would go
// against its row, which says that the unit is found only under "Torr".
const AlternativeNames pressureAlternativeNames[] = {
    {TechnicalAtmosphere, "kgf/cm²;kgf/cm2"},
};
// clang-format on

} // namespace

// Here all three lists are filled: rows, format exceptions and alternative names, each with its
// own count and in this order. The factors are pascals, and the default row has the factor 1, so a
// factor is also the amount in the default unit: 1 bar is 100000 Pa, which is 1000 hPa or 100000 /
// 6894.757293168362 = about 14.504 psi. Torr and MillimetersOfMercury must stay separate units
// although they nearly agree: 760 torr are 101325 Pa, one atmosphere, but 760 mmHg are about
// 101325.0144 Pa. InchesOfMercury is 25.4 times the millimeter unit and has to change together
// with it.
const CategoryTable pressureTable = {
    PressureCategory,
    "Pressure", "Pressure", nullptr,
    "pressure unit symbol",
    "%1 value, %2 unit symbol (pressure)",
    pressureRows, std::size(pressureRows),
    pressureFormats, std::size(pressureFormats),
    pressureAlternativeNames, std::size(pressureAlternativeNames),
};

} // namespace Tesmara
