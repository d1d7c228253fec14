// Electrical current.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow electricalCurrentRows[] = {
    {Yottaampere, "YA",  1e+24,              Role::Plain,   "yottaampere", "yottaamperes", "yottaampere;yottaamperes;YA"},
    {Zettaampere, "ZA",  1e+21,              Role::Plain,   "zettaampere", "zettaamperes", "zettaampere;zettaamperes;ZA"},
    {Exaampere,   "EA",  1e+18,              Role::Plain,   "exaampere",   "exaamperes",   "exaampere;exaamperes;EA"},
    {Petaampere,  "PA",  1000000000000000.0, Role::Plain,   "petaampere",  "petaamperes",  "petaampere;petaamperes;PA"},
    {Teraampere,  "TA",  1000000000000.0,    Role::Plain,   "teraampere",  "teraamperes",  "teraampere;teraamperes;TA"},
    {Gigaampere,  "GA",  1000000000.0,       Role::Common,  "gigaampere",  "gigaamperes",  "gigaampere;gigaamperes;GA"},
    {Megaampere,  "MA",  1000000.0,          Role::Common,  "megaampere",  "megaamperes",  "megaampere;megaamperes;MA"},
    {Kiloampere,  "kA",  1000.0,             Role::Common,  "kiloampere",  "kiloamperes",  "kiloampere;kiloamperes;kA"},
    {Hectoampere, "hA",  100.0,              Role::Plain,   "hectoampere", "hectoamperes", "hectoampere;hectoamperes;hA"},
    {Decaampere,  "daA", 10.0,               Role::Plain,   "decaampere",  "decaamperes",  "decaampere;decaamperes;daA"},
    {Ampere,      "A",   1.0,                Role::Default, "ampere",      "amperes",      "amp;amps;ampere;amperes;A"},
    {Deciampere,  "dA",  0.1,                Role::Plain,   "deciampere",  "deciamperes",  "deciampere;deciamperes;dA"},
    {Centiampere, "cA",  0.01,               Role::Plain,   "centiampere", "centiamperes", "centiampere;centiamperes;cA"},
    {Milliampere, "mA",  0.001,              Role::Plain,   "milliampere", "milliamperes", "milliamp;milliamps;milliampere;milliamperes;mA"},
    {Microampere, "µA",  1e-06,              Role::Plain,   "microampere", "microamperes", "microamp;microamps;microampere;microamperes;µA;uA"},
    {Nanoampere,  "nA",  1e-09,              Role::Plain,   "nanoampere",  "nanoamperes",  "nanoamp;nanoamps;nanoampere;nanoamperes;nA"},
    {Picoampere,  "pA",  1e-12,              Role::Plain,   "picoampere",  "picoamperes",  "picoamp;picoamps;picoampere;picoamperes;pA"},
    {Femtoampere, "fA",  1e-15,              Role::Plain,   "femtoampere", "femtoamperes", "femtoampere;femtoamperes;fA"},
    {Attoampere,  "aA",  1e-18,              Role::Plain,   "attoampere",  "attoamperes",  "attoampere;attoamperes;aA"},
    {Zeptoampere, "zA",  1e-21,              Role::Plain,   "zeptoampere", "zeptoamperes", "zeptoampere;zeptoamperes;zA"},
    {Yoctoampere, "yA",  1e-24,              Role::Plain,   "yoctoampere", "yoctoamperes", "yoctoampere;yoctoamperes;yA"},
};
// clang-format on

} // namespace

// The fields are filled by position, and several neighbours are all plain strings, so swapping two
// of them would still compile. The header's extern declaration gives this const object external
// linkage; without it the table would be private to this file and the list of tables could not
// refer to it. Both nullptr, 0 pairs mean that no row has its own formats or extra names, so the
// header's rule applies throughout: Milliampere reads "%1 milliamperes" and, for the singular, "%1
// milliampere". The symbol format context is part of a translation key, so its text must stay
// exactly as it is, with the missing parenthesis.
const CategoryTable electricalCurrentTable = {
    ElectricalCurrentCategory,
    "Electrical Current", "Electrical Current", nullptr,
    "electrical current unit symbol",
    "%1 value, %2 unit symbol (electrical current", // sic, without the closing parenthesis
    electricalCurrentRows, std::size(electricalCurrentRows),
    nullptr, 0,
    nullptr, 0,
};

} // namespace Tesmara
