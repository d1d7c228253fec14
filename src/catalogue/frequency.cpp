// Frequency.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow frequencyRows[] = {
    {Yottahertz,          "YHz",  1e+24,                Role::Plain,   "yottahertz",            "yottahertzs",            "yottahertz;yottahertzs;YHz"},
    {Zettahertz,          "ZHz",  1e+21,                Role::Plain,   "zettahertz",            "zettahertzs",            "zettahertz;zettahertzs;ZHz"},
    {Exahertz,            "EHz",  1e+18,                Role::Plain,   "exahertz",              "exahertzs",              "exahertz;exahertzs;EHz"},
    {Petahertz,           "PHz",  1000000000000000.0,   Role::Plain,   "petahertz",             "petahertzs",             "petahertz;petahertzs;PHz"},
    {Terahertz,           "THz",  1000000000000.0,      Role::Plain,   "terahertz",             "terahertzs",             "terahertz;terahertzs;THz"},
    {Gigahertz,           "GHz",  1000000000.0,         Role::Common,  "gigahertz",             "gigahertzs",             "gigahertz;gigahertzs;GHz"},
    {Megahertz,           "MHz",  1000000.0,            Role::Common,  "megahertz",             "megahertzs",             "megahertz;megahertzs;MHz"},
    {Kilohertz,           "kHz",  1000.0,               Role::Common,  "kilohertz",             "kilohertzs",             "kilohertz;kilohertzs;kHz"},
    {Hectohertz,          "hHz",  100.0,                Role::Plain,   "hectohertz",            "hectohertzs",            "hectohertz;hectohertzs;hHz"},
    {Decahertz,           "daHz", 10.0,                 Role::Plain,   "decahertz",             "decahertzs",             "decahertz;decahertzs;daHz"},
    {Hertz,               "Hz",   1.0,                  Role::Default, "hertz",                 "hertzs",                 "hertz;hertzs;Hz"},
    {Decihertz,           "dHz",  0.1,                  Role::Plain,   "decihertz",             "decihertzs",             "decihertz;decihertzs;dHz"},
    {Centihertz,          "cHz",  0.01,                 Role::Plain,   "centihertz",            "centihertzs",            "centihertz;centihertzs;cHz"},
    {Millihertz,          "mHz",  0.001,                Role::Plain,   "millihertz",            "millihertzs",            "millihertz;millihertzs;mHz"},
    {Microhertz,          "µHz",  1e-06,                Role::Plain,   "microhertz",            "microhertzs",            "microhertz;microhertzs;µHz;uHz"},
    {Nanohertz,           "nHz",  1e-09,                Role::Plain,   "nanohertz",             "nanohertzs",             "nanohertz;nanohertzs;nHz"},
    {Picohertz,           "pHz",  1e-12,                Role::Plain,   "picohertz",             "picohertzs",             "picohertz;picohertzs;pHz"},
    {Femtohertz,          "fHz",  1e-15,                Role::Plain,   "femtohertz",            "femtohertzs",            "femtohertz;femtohertzs;fHz"},
    {Attohertz,           "aHz",  1e-18,                Role::Plain,   "attohertz",             "attohertzs",             "attohertz;attohertzs;aHz"},
    {Zeptohertz,          "zHz",  1e-21,                Role::Plain,   "zeptohertz",            "zeptohertzs",            "zeptohertz;zeptohertzs;zHz"},
    {Yoctohertz,          "yHz",  1e-24,                Role::Plain,   "yoctohertz",            "yoctohertzs",            "yoctohertz;yoctohertzs;yHz"},
    {RevolutionPerMinute, "RPM",  0.016666666666666666, Role::Common,  "revolution per minute", "revolutions per minute", "revolutions per minute;revolution per minute;RPM"},
};

// Adds the lower-case form, as the row's own list has the symbol in capitals alone. It is spelled
// out as a name of its own because case cannot simply be ignored in this category: MHz is 1000000
// Hz and mHz is 0.001 Hz. The entry is tied to its row by id, so it takes the factor from there
// and the two spellings cannot drift apart. Names for another unit would go in as a new entry with
// that unit's id, and std::size below would count it.
const AlternativeNames frequencyAlternativeNames[] = {
    {RevolutionPerMinute, "rpm"},
};
// clang-format on

} // namespace

// Factors are in hertz. A revolution per minute is one sixtieth of a hertz, so 3000 RPM are 3000 /
// 60 = 50 Hz, and 1 Hz is 60 RPM. One sixtieth has no exact binary form, so results that should be
// whole may be off in the last digit and are better not compared for equality. The null pair says
// that no unit here departs from the usual formats, the revolution per minute included. The arrays
// are constants with static storage, so pointers to them hold for the whole run of the program.
const CategoryTable frequencyTable = {
    FrequencyCategory,
    "Frequency", "Frequency", nullptr,
    "frequency unit symbol",
    "%1 value, %2 unit symbol (frequency", // sic, without the closing parenthesis
    frequencyRows, std::size(frequencyRows),
    nullptr, 0,
    frequencyAlternativeNames, std::size(frequencyAlternativeNames),
};

} // namespace Tesmara
