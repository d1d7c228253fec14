// Frequency.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow frequencyRows[] = {
    {Yottahertz,          "YHz",  1e+24,                Role::Plain,   "yottahertz",            "yottahertz" ,            "yottahertz;yottahertzs;YHz"},
    {Zettahertz,          "ZHz",  1e+21,                Role::Plain,   "zettahertz",            "zettahertz" ,            "zettahertz;zettahertzs;ZHz"},
    {Exahertz,            "EHz",  1e+18,                Role::Plain,   "exahertz",              "exahertz" ,              "exahertz;exahertzs;EHz"},
    {Petahertz,           "PHz",  1000000000000000.0,   Role::Plain,   "petahertz",             "petahertz" ,             "petahertz;petahertzs;PHz"},
    {Terahertz,           "THz",  1000000000000.0,      Role::Plain,   "terahertz",             "terahertz" ,             "terahertz;terahertzs;THz"},
    {Gigahertz,           "GHz",  1000000000.0,         Role::Common,  "gigahertz",             "gigahertz" ,             "gigahertz;gigahertzs;GHz"},
    {Megahertz,           "MHz",  1000000.0,            Role::Common,  "megahertz",             "megahertz" ,             "megahertz;megahertzs;MHz"},
    {Kilohertz,           "kHz",  1000.0,               Role::Common,  "kilohertz",             "kilohertz" ,             "kilohertz;kilohertzs;kHz"},
    {Hectohertz,          "hHz",  100.0,                Role::Plain,   "hectohertz",            "hectohertz" ,            "hectohertz;hectohertzs;hHz"},
    {Decahertz,           "daHz", 10.0,                 Role::Plain,   "decahertz",             "decahertz" ,             "decahertz;decahertzs;daHz"},
    {Hertz,               "Hz",   1.0,                  Role::Default, "hertz",                 "hertz" ,                 "hertz;hertzs;Hz"},
    {Decihertz,           "dHz",  0.1,                  Role::Plain,   "decihertz",             "decihertz" ,             "decihertz;decihertzs;dHz"},
    {Centihertz,          "cHz",  0.01,                 Role::Plain,   "centihertz",            "centihertz" ,            "centihertz;centihertzs;cHz"},
    {Millihertz,          "mHz",  0.001,                Role::Plain,   "millihertz",            "millihertz" ,            "millihertz;millihertzs;mHz"},
    {Microhertz,          "µHz",  1e-06,                Role::Plain,   "microhertz",            "microhertz" ,            "microhertz;microhertzs;µHz;uHz"},
    {Nanohertz,           "nHz",  1e-09,                Role::Plain,   "nanohertz",             "nanohertz" ,             "nanohertz;nanohertzs;nHz"},
    {Picohertz,           "pHz",  1e-12,                Role::Plain,   "picohertz",             "picohertz" ,             "picohertz;picohertzs;pHz"},
    {Femtohertz,          "fHz",  1e-15,                Role::Plain,   "femtohertz",            "femtohertz" ,            "femtohertz;femtohertzs;fHz"},
    {Attohertz,           "aHz",  1e-18,                Role::Plain,   "attohertz",             "attohertz" ,             "attohertz;attohertzs;aHz"},
    {Zeptohertz,          "zHz",  1e-21,                Role::Plain,   "zeptohertz",            "zeptohertz" ,            "zeptohertz;zeptohertzs;zHz"},
    {Yoctohertz,          "yHz",  1e-24,                Role::Plain,   "yoctohertz",            "yoctohertz" ,            "yoctohertz;yoctohertzs;yHz"},
    {RevolutionPerMinute, "RPM",  0.016666666666666666, Role::Common,  "revolution per minute", "revolutions per minute", "revolutions per minute;revolution per minute;RPM"},
};

// The lower-case form stands here rather than in the row's synonyms because that whole string is a
// translation key: adding a name to it would make a new key that existing translations no longer
// match. "RPM" stays among the synonyms and comes before this name. The unit itself is 1/60 Hz, so
// 3000 rpm is 3000 × 0.016666666666666666, or 50 Hz.
const AlternativeNames frequencyAlternativeNames[] = {
    {RevolutionPerMinute, "rpm"},
};
// clang-format on

} // namespace

// The table has no format exceptions, since singular and description already give the right words:
// Hertz reads "%1 hertz" in all three formats, and RevolutionPerMinute reads "%1 revolutions per
// minute", or "%1 revolution per minute" for the singular. Forms such as "hertzs" occur just in
// the synonyms, so they are accepted as input but do not appear in formatted values. Case
// separates symbols that are far apart in size: "MHz" is 1e6 Hz and "mHz" is 0.001 Hz. The symbol
// format context is a lookup key, so closing its parenthesis would detach the existing
// translations.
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
