// Voltage.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow voltageRows[] = {
    {Yottavolt, "YV",  1e+24,              Role::Plain,   "yottavolt", "yottavolts", "yottavolt;yottavolts;YV"},
    {Zettavolt, "ZV",  1e+21,              Role::Plain,   "zettavolt", "zettavolts", "zettavolt;zettavolts;ZV"},
    {Exavolt,   "EV",  1e+18,              Role::Plain,   "exavolt",   "exavolts",   "exavolt;exavolts;EV"},
    {Petavolt,  "PV",  1000000000000000.0, Role::Plain,   "petavolt",  "petavolts",  "petavolt;petavolts;PV"},
    {Teravolt,  "TV",  1000000000000.0,    Role::Plain,   "teravolt",  "teravolts",  "teravolt;teravolts;TV"},
    {Gigavolt,  "GV",  1000000000.0,       Role::Common,  "gigavolt",  "gigavolts",  "gigavolt;gigavolts;GV"},
    {Megavolt,  "MV",  1000000.0,          Role::Common,  "megavolt",  "megavolts",  "megavolt;megavolts;MV"},
    {Kilovolt,  "kV",  1000.0,             Role::Common,  "kilovolt",  "kilovolts",  "kilovolt;kilovolts;kV"},
    {Hectovolt, "hV",  100.0,              Role::Plain,   "hectovolt", "hectovolts", "hectovolt;hectovolts;hV"},
    {Decavolt,  "daV", 10.0,               Role::Plain,   "decavolt",  "decavolts",  "decavolt;decavolts;daV"},
    {Volt,      "V",   1.0,                Role::Default, "volt",      "volts",      "volt;volts;V"},
    {Decivolt,  "dV",  0.1,                Role::Plain,   "decivolt",  "decivolts",  "decivolt;decivolts;dV"},
    {Centivolt, "cV",  0.01,               Role::Plain,   "centivolt", "centivolts", "centivolt;centivolts;cV"},
    {Millivolt, "mV",  0.001,              Role::Plain,   "millivolt", "millivolts", "millivolt;millivolts;mV"},
    {Microvolt, "µV",  1e-06,              Role::Plain,   "microvolt", "microvolts", "microvolt;microvolts;µV;uV"},
    {Nanovolt,  "nV",  1e-09,              Role::Plain,   "nanovolt",  "nanovolts",  "nanovolt;nanovolts;nV"},
    {Picovolt,  "pV",  1e-12,              Role::Plain,   "picovolt",  "picovolts",  "picovolt;picovolts;pV"},
    {Femtovolt, "fV",  1e-15,              Role::Plain,   "femtovolt", "femtovolts", "femtovolt;femtovolts;fV"},
    {Attovolt,  "aV",  1e-18,              Role::Plain,   "attovolt",  "attovolts",  "attovolt;attovolts;aV"},
    {Zeptovolt, "zV",  1e-21,              Role::Plain,   "zeptovolt", "zeptovolts", "zeptovolt;zeptovolts;zV"},
    {Yoctovolt, "yV",  1e-24,              Role::Plain,   "yoctovolt", "yoctovolts", "yoctovolt;yoctovolts;yV"},
    {Statvolt,  "stV", 299.792458,         Role::Plain,   "statvolt",  "statvolts",  "statvolt;statvolts;stV"},
};
// clang-format on

} // namespace

// The two pairs of nullptr and 0 mean that voltage has no format exceptions and no alternative
// names: its names all come from voltageRows. To add either, define an array and replace both
// halves of its pair, as std::size cannot count a null pointer. Factors are volts per unit, so 5
// kilovolts are 5 * 1000 = 5000 volts, or 5000 / 1e+06 = 0.005 megavolts. Case separates "MV" from
// "mV", "PV" from "pV", "ZV" from "zV" and "YV" from "yV", so names folded to one case would no
// longer tell these units apart. In the text, %1 is the value and %2 the symbol.
const CategoryTable voltageTable = {
    VoltageCategory,
    "Voltage", "Voltage", nullptr,
    "voltage unit symbol",
    "%1 value, %2 unit symbol (voltage", // sic, without the closing parenthesis
    voltageRows, std::size(voltageRows),
    nullptr, 0,
    nullptr, 0,
};

} // namespace Tesmara
