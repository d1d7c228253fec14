// Time: the seconds and the fixed calendar lengths.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow timeRows[] = {
    {Yottasecond, "Ys",        1e+24,              Role::Plain,   "yottasecond", "yottaseconds", "yottasecond;yottaseconds;Ys"},
    {Zettasecond, "Zs",        1e+21,              Role::Plain,   "zettasecond", "zettaseconds", "zettasecond;zettaseconds;Zs"},
    {Exasecond,   "Es",        1e+18,              Role::Plain,   "exasecond",   "exaseconds",   "exasecond;exaseconds;Es"},
    {Petasecond,  "Ps",        1000000000000000.0, Role::Plain,   "petasecond",  "petaseconds",  "petasecond;petaseconds;Ps"},
    {Terasecond,  "Ts",        1000000000000.0,    Role::Plain,   "terasecond",  "teraseconds",  "terasecond;teraseconds;Ts"},
    {Gigasecond,  "Gs",        1000000000.0,       Role::Plain,   "gigasecond",  "gigaseconds",  "gigasecond;gigaseconds;Gs"},
    {Megasecond,  "Ms",        1000000.0,          Role::Plain,   "megasecond",  "megaseconds",  "megasecond;megaseconds;Ms"},
    {Kilosecond,  "ks",        1000.0,             Role::Plain,   "kilosecond",  "kiloseconds",  "kilosecond;kiloseconds;ks"},
    {Hectosecond, "hs",        100.0,              Role::Plain,   "hectosecond", "hectoseconds", "hectosecond;hectoseconds;hs"},
    {Decasecond,  "das",       10.0,               Role::Plain,   "decasecond",  "decaseconds",  "decasecond;decaseconds;das"},
    {Second,      "s",         1.0,                Role::Default, "second",      "seconds",      "second;seconds;s"},
    {Decisecond,  "ds",        0.1,                Role::Plain,   "decisecond",  "deciseconds",  "decisecond;deciseconds;ds"},
    {Centisecond, "cs",        0.01,               Role::Plain,   "centisecond", "centiseconds", "centisecond;centiseconds;cs"},
    {Millisecond, "ms",        0.001,              Role::Plain,   "millisecond", "milliseconds", "millisecond;milliseconds;ms"},
    {Microsecond, "µs",        1e-06,              Role::Plain,   "microsecond", "microseconds", "microsecond;microseconds;µs;us"},
    {Nanosecond,  "ns",        1e-09,              Role::Plain,   "nanosecond",  "nanoseconds",  "nanosecond;nanoseconds;ns"},
    {Picosecond,  "ps",        1e-12,              Role::Plain,   "picosecond",  "picoseconds",  "picosecond;picoseconds;ps"},
    {Femtosecond, "fs",        1e-15,              Role::Plain,   "femtosecond", "femtoseconds", "femtosecond;femtoseconds;fs"},
    {Attosecond,  "as",        1e-18,              Role::Plain,   "attosecond",  "attoseconds",  "attosecond;attoseconds;as"},
    {Zeptosecond, "zs",        1e-21,              Role::Plain,   "zeptosecond", "zeptoseconds", "zeptosecond;zeptoseconds;zs"},
    {Yoctosecond, "ys",        1e-24,              Role::Plain,   "yoctosecond", "yoctoseconds", "yoctosecond;yoctoseconds;ys"},
    {Minute,      "min",       60.0,               Role::Common,  "minute",      "minutes",      "minute;minutes;min"},
    {Hour,        "h",         3600.0,             Role::Common,  "hour",        "hours",        "hour;hours;h"},
    {Day,         "d",         86400.0,            Role::Common,  "day",         "days",         "day;days;d"},
    // The week and the leap year are not found by their symbols.
    {Week,        "w",         604800.0,           Role::Common,  "week",        "weeks",        "week;weeks"},
    {JulianYear,  "a",         31557600.0,         Role::Plain,   "Julian year", "Julian years", "Julian year;Julian years;a"},
    {LeapYear,    "lpy",       31622400.0,         Role::Plain,   "leap year",   "leap years",   "leap year;leap years"},
    {Year,        "y",         31536000.0,         Role::Common,  "year",        "years",        "year;years;y"},
    {Fortnight,   "fortnight", 1209600.0,          Role::Plain,   "fortnight",   "fortnights",   "fortnight;fortnights"},
    // The mean months, decades and centuries of the Gregorian calendar, whose
    // year is 365.2425 days.
    {Month,       "mo",        2629746.0,          Role::Plain,   "month",       "months",       "month;months;mo"},
    {Decade,      "dec",       315569520.0,        Role::Plain,   "decade",      "decades",      "decade;decades"},
    {Century,     "c.",        3155695200.0,       Role::Plain,   "century",     "centuries",    "century;centuries"},
};

// The short forms of everyday units, kept apart from the names in the rows. The identifier matters
// most for "yr" and "yrs": they belong to Year, which is 365 days or 31536000 s, and not to
// JulianYear with 365.25 days (31557600 s) or LeapYear with 366 days (31622400 s). Week gains "wk"
// and "wks" but not its symbol "w", in keeping with the note at its row. Month has no entry here,
// and its short name "mo" in the rows stays distinct from "min" and "mins" for the minute.
const AlternativeNames timeAlternativeNames[] = {
    {Second, "sec;secs"},
    {Minute, "mins"},
    {Hour,   "hr;hrs"},
    {Week,   "wk;wks"},
    {Year,   "yr;yrs"},
};
// clang-format on

} // namespace

// The factors are seconds, but the calendar units rest on different years, so they do not all
// divide evenly. Twelve months are 12 × 2629746 = 31556952 s, or 365.2425 days, which is 20952 s
// (5 h 49 min 12 s) more than one Year of 365 days. A decade is exactly 120 such months, yet about
// 10.0066 of these years. Names in the rows can differ by case alone, as "Ms" for 1000000 s and
// "ms" for 0.001 s do, so their spelling must be kept as it is. Time has no format exceptions,
// hence the nullptr with 0.
const CategoryTable timeTable = {
    TimeCategory,
    "Time", "Time", nullptr,
    "time unit symbol",
    "%1 value, %2 unit symbol (time)",
    timeRows, std::size(timeRows),
    nullptr, 0,
    timeAlternativeNames, std::size(timeAlternativeNames),
};

} // namespace Tesmara
