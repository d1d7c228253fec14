// Mass, counted in grams although the kilogram is the default unit.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow massRows[] = {
    {Yottagram,      "Yg",      1e+24,              Role::Plain,   "yottagram",  "yottagrams",  "yottagram;yottagrams;Yg"},
    {Zettagram,      "Zg",      1e+21,              Role::Plain,   "zettagram",  "zettagrams",  "zettagram;zettagrams;Zg"},
    {Exagram,        "Eg",      1e+18,              Role::Plain,   "exagram",    "exagrams",    "exagram;exagrams;Eg"},
    {Petagram,       "Pg",      1000000000000000.0, Role::Plain,   "petagram",   "petagrams",   "petagram;petagrams;Pg"},
    {Teragram,       "Tg",      1000000000000.0,    Role::Plain,   "teragram",   "teragrams",   "teragram;teragrams;Tg"},
    {Gigagram,       "Gg",      1000000000.0,       Role::Plain,   "gigagram",   "gigagrams",   "gigagram;gigagrams;Gg"},
    {Megagram,       "Mg",      1000000.0,          Role::Plain,   "megagram",   "megagrams",   "megagram;megagrams;Mg"},
    // The default unit, though factors count grams.
    {Kilogram,       "kg",      1000.0,             Role::Default, "kilogram",   "kilograms",   "kilogram;kilograms;kg"},
    {Hectogram,      "hg",      100.0,              Role::Plain,   "hectogram",  "hectograms",  "hectogram;hectograms;hg"},
    {Decagram,       "dag",     10.0,               Role::Plain,   "decagram",   "decagrams",   "decagram;decagrams;dag"},
    {Gram,           "g",       1.0,                Role::Common,  "gram",       "grams",       "gram;grams;g"},
    {Decigram,       "dg",      0.1,                Role::Plain,   "decigram",   "decigrams",   "decigram;decigrams;dg"},
    {Centigram,      "cg",      0.01,               Role::Plain,   "centigram",  "centigrams",  "centigram;centigrams;cg"},
    {Milligram,      "mg",      0.001,              Role::Common,  "milligram",  "milligrams",  "milligram;milligrams;mg"},
    {Microgram,      "µg",      1e-06,              Role::Plain,   "microgram",  "micrograms",  "microgram;micrograms;µg;ug"},
    {Nanogram,       "ng",      1e-09,              Role::Plain,   "nanogram",   "nanograms",   "nanogram;nanograms;ng"},
    {Picogram,       "pg",      1e-12,              Role::Plain,   "picogram",   "picograms",   "picogram;picograms;pg"},
    {Femtogram,      "fg",      1e-15,              Role::Plain,   "femtogram",  "femtograms",  "femtogram;femtograms;fg"},
    {Attogram,       "ag",      1e-18,              Role::Plain,   "attogram",   "attograms",   "attogram;attograms;ag"},
    {Zeptogram,      "zg",      1e-21,              Role::Plain,   "zeptogram",  "zeptograms",  "zeptogram;zeptograms;zg"},
    {Yoctogram,      "yg",      1e-24,              Role::Plain,   "yoctogram",  "yoctograms",  "yoctogram;yoctograms;yg"},
    {Ton,            "t",       1000000.0,          Role::Common,  "ton",        "tons",        "ton;tons;t;tonne;tonnes"},
    {Carat,          "CD",      0.2,                Role::Plain,   "carat",      "carats",      "carat;carats;CD;ct"},
    {Pound,          "lb",      453.59237,          Role::Common,  "pound",      "pounds",      "pound;pounds;lb;lbs"},
    {Ounce,          "oz",      28.349523125,       Role::Common,  "ounce",      "ounces",      "ounce;ounces;oz"},
    // 480 grains of 64.79891 mg.
    {TroyOunce,      "t oz",    31.1034768,         Role::Plain,   "troy ounce", "troy ounces", "troy ounce;troy ounces;t oz;ozt"},
    // A mass by its weight in standard gravity: the doubles nearest 1000 / 9.80665
    // and 10⁶ / 9.80665 grams, which the divisions in doubles miss by one bit.
    {NewtonMass,     "N",       101.97162129779282, Role::Plain,   "newton",     "newtons",     "newton;newtons;N"},
    {KilonewtonMass, "kN",      101971.62129779282, Role::Plain,   "kilonewton", "kilonewton",  "kilonewton;kilonewton;kN"},
    {Stone,          "st",      6350.29318,         Role::Plain,   "stone",      "stone",       "stone;st"},
    {Grain,          "gr",      0.06479891,         Role::Plain,   "grain",      "grains",      "grain;grains;gr"},
    // 2000 and 2240 pounds.
    {ShortTon,       "sh tn",   907184.74,          Role::Plain,   "short ton",  "short tons",  "short ton;short tons;US ton;US tons;sh tn"},
    {LongTon,        "long tn", 1016046.9088,       Role::Plain,   "long ton",   "long tons",   "long ton;long tons;imperial ton;imperial tons;long tn"},
};

// Further names for units that already have a row, in the semicolon-separated form of the last
// column of massRows. An entry carries no factor, so its identifier alone decides what amount a
// name stands for: "mcg" goes with Microgram at 1e-06 g, and under Milligram it would mean a
// thousand times as much. "metric ton" goes with Ton, whose 1000000 g make 1000 kg, and not with
// ShortTon (907184.74 g) or LongTon (1016046.9088 g). None of the names here repeats one from the
// rows; "tonne", for instance, already stands in the row of Ton.
const AlternativeNames massAlternativeNames[] = {
    {Kilogram,  "kilo;kilos"},
    {Microgram, "mcg"},
    {Ton,       "metric ton;metric tons"},
};
// clang-format on

} // namespace

// The arrays above have no name outside their unnamed namespace and are reached through these
// pointers, which stay valid because the arrays have static storage. The values bind by position,
// each array followed by its count. std::size keeps the count right when a row is added; mass has
// no format exceptions, so that pair is nullptr with 0, C++ having no empty array to point to. As
// the default row has the factor 1000 and not 1, a factor is not the amount in the default unit: a
// pound of 453.59237 g is 453.59237 / 1000 = 0.45359237 kg.
const CategoryTable massTable = {
    MassCategory,
    "Mass", "Mass", nullptr,
    "mass unit symbol",
    "%1 value, %2 unit symbol (mass)",
    massRows, std::size(massRows),
    nullptr, 0,
    massAlternativeNames, std::size(massAlternativeNames),
};

} // namespace Tesmara
