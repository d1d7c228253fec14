// Volume: the cubes of the metric lengths, the liters, and the kitchen and imperial measures.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow volumeRows[] = {
    {CubicYottameter, "Ym³",     1e+72,              Role::Plain,   "cubic yottameter",     "cubic yottameters",     "cubic yottameter;cubic yottameters;Ym³;Ym/-3;Ym^3;Ym3"},
    {CubicZettameter, "Zm³",     1e+63,              Role::Plain,   "cubic zettameter",     "cubic zettameters",     "cubic zettameter;cubic zettameters;Zm³;Zm/-3;Zm^3;Zm3"},
    {CubicExameter,   "Em³",     1e+54,              Role::Plain,   "cubic exameter",       "cubic exameters",       "cubic exameter;cubic exameters;Em³;Em/-3;Em^3;Em3"},
    {CubicPetameter,  "Pm³",     1e+45,              Role::Plain,   "cubic petameter",      "cubic petameters",      "cubic petameter;cubic petameters;Pm³;Pm/-3;Pm^3;Pm3"},
    {CubicTerameter,  "Tm³",     1e+36,              Role::Plain,   "cubic terameter",      "cubic terameters",      "cubic terameter;cubic terameters;Tm³;Tm/-3;Tm^3;Tm3"},
    {CubicGigameter,  "Gm³",     1e+27,              Role::Plain,   "cubic gigameter",      "cubic gigameters",      "cubic gigameter;cubic gigameters;Gm³;Gm/-3;Gm^3;Gm3"},
    {CubicMegameter,  "Mm³",     1e+18,              Role::Plain,   "cubic megameter",      "cubic megameters",      "cubic megameter;cubic megameters;Mm³;Mm/-3;Mm^3;Mm3"},
    {CubicKilometer,  "km³",     1000000000.0,       Role::Plain,   "cubic kilometer",      "cubic kilometers",      "cubic kilometer;cubic kilometers;km³;km/-3;km^3;km3"},
    {CubicHectometer, "hm³",     1000000.0,          Role::Plain,   "cubic hectometer",     "cubic hectometers",     "cubic hectometer;cubic hectometers;hm³;hm/-3;hm^3;hm3"},
    {CubicDecameter,  "dam³",    1000.0,             Role::Plain,   "cubic decameter",      "cubic decameters",      "cubic decameter;cubic decameters;dam³;dam/-3;dam^3;dam3"},
    // Factor 1 like the kiloliter, which is the default unit.
    {CubicMeter,      "m³",      1.0,                Role::Common,  "cubic meter",          "cubic meters",          "cubic meter;cubic meters;m³;m/-3;m^3;m3"},
    {CubicDecimeter,  "dm³",     0.001,              Role::Plain,   "cubic decimeter",      "cubic decimeters",      "cubic decimeter;cubic decimeters;dm³;dm/-3;dm^3;dm3"},
    {CubicCentimeter, "cm³",     1e-06,              Role::Plain,   "cubic centimeter",     "cubic centimeters",     "cubic centimeter;cubic centimeters;cm³;cm/-3;cm^3;cm3"},
    {CubicMillimeter, "mm³",     1e-09,              Role::Plain,   "cubic millimeter",     "cubic millimeters",     "cubic millimeter;cubic millimeters;mm³;mm/-3;mm^3;mm3"},
    {CubicMicrometer, "µm³",     1e-18,              Role::Plain,   "cubic micrometer",     "cubic micrometers",     "cubic micrometer;cubic micrometers;µm³;um³;µm/-3;µm^3;µm3"},
    {CubicNanometer,  "nm³",     1e-27,              Role::Plain,   "cubic nanometer",      "cubic nanometers",      "cubic nanometer;cubic nanometers;nm³;nm/-3;nm^3;nm3"},
    {CubicPicometer,  "pm³",     1e-36,              Role::Plain,   "cubic picometer",      "cubic picometers",      "cubic picometer;cubic picometers;pm³;pm/-3;pm^3;pm3"},
    {CubicFemtometer, "fm³",     1e-45,              Role::Plain,   "cubic femtometer",     "cubic femtometers",     "cubic femtometer;cubic femtometers;fm³;fm/-3;fm^3;fm3"},
    {CubicAttometer,  "am³",     1e-54,              Role::Plain,   "cubic attometer",      "cubic attometers",      "cubic attometer;cubic attometers;am³;am/-3;am^3;am3"},
    {CubicZeptometer, "zm³",     1e-63,              Role::Plain,   "cubic zeptometer",     "cubic zeptometers",     "cubic zeptometer;cubic zeptometers;zm³;zm/-3;zm^3;zm3"},
    {CubicYoctometer, "ym³",     1e-72,              Role::Plain,   "cubic yoctometer",     "cubic yoctometers",     "cubic yoctometer;cubic yoctometers;ym³;ym/-3;ym^3;ym3"},
    {Yottaliter,      "Yl",      1e+21,              Role::Plain,   "yottaliter",           "yottaliters",           "yottaliter;yottaliters;Yl"},
    {Zettaliter,      "Zl",      1e+18,              Role::Plain,   "zettaliter",           "zettaliters",           "zettaliter;zettaliters;Zl"},
    {Exaliter,        "El",      1000000000000000.0, Role::Plain,   "exaliter",             "exaliters",             "exaliter;exaliters;El"},
    {Petaliter,       "Pl",      1000000000000.0,    Role::Plain,   "petaliter",            "petaliters",            "petaliter;petaliters;Pl"},
    {Teraliter,       "Tl",      1000000000.0,       Role::Plain,   "teraliter",            "teraliters",            "teraliter;teraliters;Tl"},
    {Gigaliter,       "Gl",      1000000.0,          Role::Plain,   "gigaliter",            "gigaliters",            "gigaliter;gigaliters;Gl"},
    {Megaliter,       "Ml",      1000.0,             Role::Plain,   "megaliter",            "megaliters",            "megaliter;megaliters;Ml"},
    {Kiloliter,       "kl",      1.0,                Role::Default, "kiloliter",            "kiloliters",            "kiloliter;kiloliters;kl"},
    {Hectoliter,      "hl",      0.1,                Role::Plain,   "hectoliter",           "hectoliters",           "hectoliter;hectoliters;hl"},
    {Decaliter,       "dal",     0.01,               Role::Plain,   "decaliter",            "decaliters",            "decaliter;decaliters;dal"},
    {Liter,           "l",       0.001,              Role::Common,  "liter",                "liters",                "liter;liters;l"},
    {Deciliter,       "dl",      0.0001,             Role::Plain,   "deciliter",            "deciliters",            "deciliter;deciliters;dl"},
    {Centiliter,      "cl",      1e-05,              Role::Plain,   "centiliter",           "centiliters",           "centiliter;centiliters;cl"},
    {Milliliter,      "ml",      1e-06,              Role::Common,  "milliliter",           "milliliters",           "milliliter;milliliters;ml"},
    {Microliter,      "µl",      1e-09,              Role::Plain,   "microliter",           "microliters",           "microliter;microliters;µl;ul"},
    {Nanoliter,       "nl",      1e-12,              Role::Plain,   "nanoliter",            "nanoliters",            "nanoliter;nanoliters;nl"},
    {Picoliter,       "pl",      1e-15,              Role::Plain,   "picoliter",            "picoliters",            "picoliter;picoliters;pl"},
    {Femtoliter,      "fl",      1e-18,              Role::Plain,   "femtoliter",           "femtoliters",           "femtoliter;femtoliters;fl"},
    {Attoliter,       "al",      1e-21,              Role::Plain,   "attoliter",            "attoliters",            "attoliter;attoliters;al"},
    {Zeptoliter,      "zl",      1e-24,              Role::Plain,   "zeptoliter",           "zeptoliters",           "zeptoliter;zeptoliters;zl"},
    {Yoctoliter,      "yl",      1e-27,              Role::Plain,   "yoctoliter",           "yoctoliters",           "yoctoliter;yoctoliters;yl"},
    {CubicFoot,       "ft³",     0.028316846592,     Role::Plain,   "cubic foot",           "cubic feet",            "cubic foot;cubic feet;ft³;cubic ft;cu foot;cu ft;cu feet;feet³"},
    {CubicInch,       "in³",     1.6387064e-05,      Role::Plain,   "cubic inch",           "cubic inches",          "cubic inch;cubic inches;in³;cubic inch;cubic in;cu inches;cu inch;cu in;inch³"},
    {CubicMile,       "mi³",     4168181825.4405794, Role::Plain,   "cubic mile",           "cubic miles",           "cubic mile;cubic miles;mi³;cubic mile;cubic mi;cu miles;cu mile;cu mi;mile³"},
    // The US measures are fractions of the US gallon of 231 cubic inches (the fluid
    // ounce 1/128, the cup 1/16); the teaspoon and tablespoon are the metric 5 and 15 ml.
    {FluidOunce,      "fl.oz.",  2.95735295625e-05,  Role::Common,  "fluid ounce",          "fluid ounces",          "fluid ounce;fluid ounces;fl.oz.;oz.fl.;oz. fl.;fl. oz.;fl oz;fluid ounce"},
    {Cup,             "cp",      0.0002365882365,    Role::Common,  "cup",                  "cups",                  "cup;cups;cp"},
    {Teaspoon,        "tsp",     5e-06,              Role::Common,  "teaspoon",             "teaspoon",              "teaspoon;teaspoons;tsp;tsps"},
    {Tablespoon,      "tbsp",    1.5e-05,            Role::Common,  "tablespoon",           "tablespoon",            "tablespoon;tablespoons;tbsp;tbsps"},
    {GallonUSLiquid,  "gal",     0.003785411784,     Role::Common,  "gallon (U.S. liquid)", "gallons (U.S. liquid)", "gallon (U.S. liquid);gallons (U.S. liquid);gal;gallon;gallons"},
    // 4.54609 liters; the imperial pint and quart are 1/8 and 1/4 of it.
    {GallonImperial,  "imp gal", 0.00454609,         Role::Plain,   "gallon (imperial)",    "gallons (imperial)",    "gallon (imperial);gallons (imperial);imp gal;imp gallon;imp gallons;imperial gal;imperial gallon;imperial gallons"},
    {PintImperial,    "pt",      0.00056826125,      Role::Common,  "pint (imperial)",      "pints (imperial)",      "pint (imperial);pints (imperial);pt;pint;pints;p"},
    {PintUSLiquid,    "US pt",   0.000473176473,     Role::Plain,   "pint (U.S. liquid)",   "pints (U.S. liquid)",   "pint (U.S. liquid);pints (U.S. liquid);US pt;US pint;US pints;US p"},
    // 42 US gallons.
    {OilBarrel,       "bbl",     0.158987294928,     Role::Plain,   "oil barrel",           "oil barrels",           "oil barrels;oil barrel;bbl;barrel;barrels"},
    {QuartUSLiquid,   "qt",      0.000946352946,     Role::Plain,   "quart (U.S. liquid)",  "quarts (U.S. liquid)",  "quart (U.S. liquid);quarts (U.S. liquid);qt;quart;quarts;US qt;US quart;US quarts"},
    {QuartImperial,   "imp qt",  0.0011365225,       Role::Plain,   "quart (imperial)",     "quarts (imperial)",     "quart (imperial);quarts (imperial);imp qt;imp quart;imp quarts;imperial quart;imperial quarts"},
    // 1/256 and 1/768 of the US gallon.
    {TablespoonUS,    "US tbsp", 1.478676478125e-05, Role::Plain,   "tablespoon (U.S.)",    "tablespoons (U.S.)",    "tablespoon (U.S.);tablespoons (U.S.);US tbsp;US tablespoon;US tablespoons"},
    {TeaspoonUS,      "US tsp",  4.92892159375e-06,  Role::Plain,   "teaspoon (U.S.)",      "teaspoons (U.S.)",      "teaspoon (U.S.);teaspoons (U.S.);US tsp;US teaspoon;US teaspoons"},
    {CubicYard,       "yd³",     0.764554857984,     Role::Plain,   "cubic yard",           "cubic yards",           "cubic yard;cubic yards;yd³;cubic yd;cu yard;cu yd;cu yards;yard³"},
    // 43560 cubic feet.
    {AcreFoot,        "ac·ft",   1233.48183754752,   Role::Plain,   "acre-foot",            "acre-feet",             "acre-foot;acre-feet;acre foot;acre feet;ac·ft;ac-ft"},
    // 1/16 and 1/160 of the imperial gallon.
    {CupImperial,     "imp cup", 0.000284130625,     Role::Plain,   "cup (imperial)",       "cups (imperial)",       "cup (imperial);cups (imperial);imp cup;imperial cup;imperial cups"},
    {FluidOunceImperial, "imp fl oz", 2.84130625e-05, Role::Plain,  "fluid ounce (imperial)", "fluid ounces (imperial)", "fluid ounce (imperial);fluid ounces (imperial);imp fl oz;imperial fluid ounce;imperial fluid ounces"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException volumeFormats[] = {
    {Teaspoon,   "%1 teaspoons",   "%1 teaspoon",   "%1 teaspoons"},
    {Tablespoon, "%1 tablespoons", "%1 tablespoon", "%1 tablespoons"},
};

// Adds the "metre" and "litre" spellings, the capital-L symbols from GL down to pL, and "cc". The
// cubic foot, inch, mile and yard get their "3" and "^3" forms here, while the metric cubes carry
// theirs in volumeRows. Case matters among these names: "ML" belongs to the megaliter, factor
// 1000, and "mL" to the milliliter, factor 1e-06. The fluid ounce, cup and liquid gallon also get
// names marked US, because their rows hold the unmarked ones. Units without another spelling, such
// as the oil barrel or the acre-foot, have no entry.
const AlternativeNames volumeAlternativeNames[] = {
    {CubicYottameter, "cubic yottametre;cubic yottametres"},
    {CubicZettameter, "cubic zettametre;cubic zettametres"},
    {CubicExameter,   "cubic exametre;cubic exametres"},
    {CubicPetameter,  "cubic petametre;cubic petametres"},
    {CubicTerameter,  "cubic terametre;cubic terametres"},
    {CubicGigameter,  "cubic gigametre;cubic gigametres"},
    {CubicMegameter,  "cubic megametre;cubic megametres"},
    {CubicKilometer,  "cubic kilometre;cubic kilometres"},
    {CubicHectometer, "cubic hectometre;cubic hectometres"},
    {CubicDecameter,  "cubic decametre;cubic decametres"},
    {CubicMeter,      "cubic metre;cubic metres"},
    {CubicDecimeter,  "cubic decimetre;cubic decimetres"},
    {CubicCentimeter, "cubic centimetre;cubic centimetres;cc"},
    {CubicMillimeter, "cubic millimetre;cubic millimetres"},
    {CubicMicrometer, "cubic micrometre;cubic micrometres"},
    {CubicNanometer,  "cubic nanometre;cubic nanometres"},
    {CubicPicometer,  "cubic picometre;cubic picometres"},
    {CubicFemtometer, "cubic femtometre;cubic femtometres"},
    {CubicAttometer,  "cubic attometre;cubic attometres"},
    {CubicZeptometer, "cubic zeptometre;cubic zeptometres"},
    {CubicYoctometer, "cubic yoctometre;cubic yoctometres"},
    {Yottaliter,      "yottalitre;yottalitres"},
    {Zettaliter,      "zettalitre;zettalitres"},
    {Exaliter,        "exalitre;exalitres"},
    {Petaliter,       "petalitre;petalitres"},
    {Teraliter,       "teralitre;teralitres"},
    {Gigaliter,       "gigalitre;gigalitres;GL"},
    {Megaliter,       "megalitre;megalitres;ML"},
    {Kiloliter,       "kilolitre;kilolitres;kL"},
    {Hectoliter,      "hectolitre;hectolitres;hL"},
    {Decaliter,       "decalitre;decalitres;daL"},
    {Liter,           "litre;litres;L"},
    {Deciliter,       "decilitre;decilitres;dL"},
    {Centiliter,      "centilitre;centilitres;cL"},
    {Milliliter,      "millilitre;millilitres;mL"},
    {Microliter,      "microlitre;microlitres;µL;uL"},
    {Nanoliter,       "nanolitre;nanolitres;nL"},
    {Picoliter,       "picolitre;picolitres;pL"},
    {Femtoliter,      "femtolitre;femtolitres"},
    {Attoliter,       "attolitre;attolitres"},
    {Zeptoliter,      "zeptolitre;zeptolitres"},
    {Yoctoliter,      "yoctolitre;yoctolitres"},
    {CubicFoot,       "ft3;ft^3"},
    {CubicInch,       "in3;in^3"},
    {CubicMile,       "mi3;mi^3"},
    {CubicYard,       "yd3;yd^3"},
    {FluidOunce,      "floz;US fl oz;US fluid ounce;US fluid ounces"},
    {Cup,             "US cup;US cups"},
    {GallonUSLiquid,  "US gallon;US gallons;US gal"},
};
// clang-format on

} // namespace

// The kiloliter, equal to the cubic meter, has factor 1, so the factors are cubic meters per unit:
// 2 cups are 2 × 0.0002365882365 / 0.001 = 0.473176473 liters. The factors run from 1e-72 to
// 1e+72, so even the quotient of the two extremes, 1e+144, fits a double. volumeFormats is needed
// because the teaspoon and tablespoon rows give the singular as their plural description too;
// without it nothing here would supply "%1 teaspoons". The plain teaspoon is 5 ml and TeaspoonUS
// about 4.93 ml, so the two must not be merged.
const CategoryTable volumeTable = {
    VolumeCategory,
    "Volume", "Volume", nullptr,
    "volume unit symbol",
    "%1 value, %2 unit symbol (volume)",
    volumeRows, std::size(volumeRows),
    volumeFormats, std::size(volumeFormats),
    volumeAlternativeNames, std::size(volumeAlternativeNames),
};

} // namespace Tesmara
