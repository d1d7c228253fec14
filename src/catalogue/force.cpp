// Force.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow forceRows[] = {
    {Yottanewton,     "YN",  1e+24,              Role::Plain,   "yottanewton", "yottanewtons", "yottanewton;yottanewtons;YN"},
    {Zettanewton,     "ZN",  1e+21,              Role::Plain,   "zettanewton", "zettanewtons", "zettanewton;zettanewtons;ZN"},
    {Exanewton,       "EN",  1e+18,              Role::Plain,   "exanewton",   "exanewtons",   "exanewton;exanewtons;EN"},
    {Petanewton,      "PN",  1000000000000000.0, Role::Plain,   "petanewton",  "petanewtons",  "petanewton;petanewtons;PN"},
    {Teranewton,      "TN",  1000000000000.0,    Role::Plain,   "teranewton",  "teranewtons",  "teranewton;teranewtons;TN"},
    {Giganewton,      "GN",  1000000000.0,       Role::Plain,   "giganewton",  "giganewtons",  "giganewton;giganewtons;GN"},
    {Meganewton,      "MN",  1000000.0,          Role::Plain,   "meganewton",  "meganewtons",  "meganewton;meganewtons;MN"},
    {KilonewtonForce, "kN",  1000.0,             Role::Common,  "kilonewton",  "kilonewtons",  "kilonewton;kilonewtons;kN"},
    {Hectonewton,     "hN",  100.0,              Role::Plain,   "hectonewton", "hectonewtons", "hectonewton;hectonewtons;hN"},
    {Decanewton,      "daN", 10.0,               Role::Plain,   "decanewton",  "decanewtons",  "decanewton;decanewtons;daN"},
    {NewtonForce,     "N",   1.0,                Role::Default, "newton",      "newtons",      "newton;newtons;N"},
    {Decinewton,      "dN",  0.1,                Role::Plain,   "decinewton",  "decinewtons",  "decinewton;decinewtons;dN"},
    {Centinewton,     "cN",  0.01,               Role::Plain,   "centinewton", "centinewtons", "centinewton;centinewtons;cN"},
    {Millinewton,     "mN",  0.001,              Role::Plain,   "millinewton", "millinewtons", "millinewton;millinewtons;mN"},
    // Also found under "µm", a slip for its symbol in earlier tables, kept so that the name keeps its unit.
    {Micronewton,     "µN",  1e-06,              Role::Plain,   "micronewton", "micronewtons", "micronewton;micronewtons;µN;µm;uN"},
    {Nanonewton,      "nN",  1e-09,              Role::Plain,   "nanonewton",  "nanonewtons",  "nanonewton;nanonewtons;nN"},
    {Piconewton,      "pN",  1e-12,              Role::Plain,   "piconewton",  "piconewtons",  "piconewton;piconewtons;pN"},
    {Femtonewton,     "fN",  1e-15,              Role::Plain,   "femtonewton", "femtonewtons", "femtonewton;femtonewtons;fN"},
    {Attonewton,      "aN",  1e-18,              Role::Plain,   "attonewton",  "attonewtons",  "attonewton;attonewtons;aN"},
    {Zeptonewton,     "zN",  1e-21,              Role::Plain,   "zeptonewton", "zeptonewtons", "zeptonewton;zeptonewtons;zN"},
    {Yoctonewton,     "yN",  1e-24,              Role::Plain,   "yoctonewton", "yoctonewtons", "yoctonewton;yoctonewtons;yN"},
    {Dyne,            "dyn", 1e-05,              Role::Plain,   "dyne",        "dynes",        "dyne;dynes;dyn"},
    {Kilopond,        "kp",  9.80665,            Role::Plain,   "kilopond",    "kiloponds",    "kilogram-force;kilopond;kiloponds;kp"},
    // The pound times standard gravity, and the pound-foot per second squared.
    {PoundForce,      "lbf", 4.4482216152605,    Role::Plain,   "pound-force", "pound-force",  "pound-force;lbf"},
    {Poundal,         "pdl", 0.138254954376,     Role::Plain,   "poundal",     "poundals",     "poundal;poundals;pdl"},
};

// The kilogram-force and the kilopond are the same unit, 9.80665 N, so these names point to the
// kilopond's id and need no row or factor of their own: 10 kgf is 98.0665 N. The singular
// "kilogram-force" is already in the row's own list; its plural and its symbol are here. C++ has
// no arrays of length zero, so if this last entry is ever removed, the array has to go too and the
// table below must take a null pointer and 0 in its place.
const AlternativeNames forceAlternativeNames[] = {
    {Kilopond, "kgf;kilograms-force"},
};
// clang-format on

} // namespace

const CategoryTable forceTable = {
    ForceCategory,
    "Force", "Force", nullptr,
    "force unit symbol",
    "%1 value, %2 unit symbol (force", // sic, without the closing parenthesis
    forceRows, std::size(forceRows),
    nullptr, 0,
    forceAlternativeNames, std::size(forceAlternativeNames),
};

} // namespace Tesmara
