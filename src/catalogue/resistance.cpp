// Electrical resistance.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow electricalResistanceRows[] = {
    {Yottaohm, "YΩ",  1e+24,              Role::Plain,   "yottaohm", "yottaohms", "yottaohm;yottaohms;YΩ"},
    {Zettaohm, "ZΩ",  1e+21,              Role::Plain,   "zettaohm", "zettaohms", "zettaohm;zettaohms;ZΩ"},
    {Exaohm,   "EΩ",  1e+18,              Role::Plain,   "exaohm",   "exaohms",   "exaohm;exaohms;EΩ"},
    {Petaohm,  "PΩ",  1000000000000000.0, Role::Plain,   "petaohm",  "petaohms",  "petaohm;petaohms;PΩ"},
    {Teraohm,  "TΩ",  1000000000000.0,    Role::Plain,   "teraohm",  "teraohms",  "teraohm;teraohms;TΩ"},
    {Gigaohm,  "GΩ",  1000000000.0,       Role::Common,  "gigaohm",  "gigaohms",  "gigaohm;gigaohms;GΩ"},
    {Megaohm,  "MΩ",  1000000.0,          Role::Common,  "megaohm",  "megaohms",  "megaohm;megaohms;MΩ"},
    {Kiloohm,  "kΩ",  1000.0,             Role::Common,  "kiloohm",  "kiloohms",  "kiloohm;kiloohms;kΩ"},
    {Hectoohm, "hΩ",  100.0,              Role::Plain,   "hectoohm", "hectoohms", "hectoohm;hectoohms;hΩ"},
    {Decaohm,  "daΩ", 10.0,               Role::Plain,   "decaohm",  "decaohms",  "decaohm;decaohms;daΩ"},
    {Ohm,      "Ω",   1.0,                Role::Default, "ohm",      "ohms",      "ohm;ohms;Ω"},
    {Deciohm,  "dΩ",  0.1,                Role::Plain,   "deciohm",  "deciohms",  "deciohm;deciohms;dΩ"},
    {Centiohm, "cΩ",  0.01,               Role::Plain,   "centiohm", "centiohms", "centiohm;centiohms;cΩ"},
    {Milliohm, "mΩ",  0.001,              Role::Plain,   "milliohm", "milliohms", "milliohm;milliohms;mΩ"},
    {Microohm, "µΩ",  1e-06,              Role::Plain,   "microohm", "microohms", "microohm;microohms;µΩ;uΩ"},
    {Nanoohm,  "nΩ",  1e-09,              Role::Plain,   "nanoohm",  "nanoohms",  "nanoohm;nanoohms;nΩ"},
    {Picoohm,  "pΩ",  1e-12,              Role::Plain,   "picoohm",  "picoohms",  "picoohm;picoohms;pΩ"},
    {Femtoohm, "fΩ",  1e-15,              Role::Plain,   "femtoohm", "femtoohms", "femtoohm;femtoohms;fΩ"},
    {Attoohm,  "aΩ",  1e-18,              Role::Plain,   "attoohm",  "attoohms",  "attoohm;attoohms;aΩ"},
    {Zeptoohm, "zΩ",  1e-21,              Role::Plain,   "zeptoohm", "zeptoohms", "zeptoohm;zeptoohms;zΩ"},
    {Yoctoohm, "yΩ",  1e-24,              Role::Plain,   "yoctoohm", "yoctoohms", "yoctoohm;yoctoohms;yΩ"},
};
// clang-format on

} // namespace

// Neither format exceptions nor alternative names exist here, so both pairs are a null pointer
// with a count of 0, and the spellings of a unit all stand in its row. Letter case carries meaning
// in the symbols: mΩ has factor 0.001 and MΩ 1000000, a difference of nine orders of magnitude,
// and pΩ and PΩ, zΩ and ZΩ, yΩ and YΩ also differ by case alone. Code that matches symbols must
// therefore not fold case. The ohm is the default with factor 1: 4.7 kΩ are 4700 Ω, or 0.0047 MΩ.
const CategoryTable electricalResistanceTable = {
    ElectricalResistanceCategory,
    "Resistance", "Resistance", nullptr,
    "electrical resistance unit symbol",
    "%1 value, %2 unit symbol (electrical resistance", // sic, without the closing parenthesis
    electricalResistanceRows, std::size(electricalResistanceRows),
    nullptr, 0,
    nullptr, 0,
};

} // namespace Tesmara
