// Speed, including Mach, the Beaufort wind scale and the paces of runners.
#include "catalogue_p.h"
#include "../core/unit_p.h"
#include "reciprocalunit_p.h"

#include <cmath>
#include <iterator>

namespace Tesmara
{
namespace
{

// The Beaufort number of a wind speed, not rounded to a whole force; negative
// numbers have no real power and give NaN.
class BeaufortUnitPrivate final : public FormulaUnitPrivate<BeaufortUnitPrivate>
{
public:
    using FormulaUnitPrivate::FormulaUnitPrivate;
    double toDefault(double value) const override { return std::pow(value, 1.5) * 0.836; }
    double fromDefault(double value) const override { return std::pow(value / 0.836, 2.0 / 3.0); }
};

// clang-format off
const UnitRow speedRows[] = {
    {MeterPerSecond,     "m/s",  1.0,             Role::Default, "meter per second",      "meters per second",   "meter per second;meters per second;m/s;ms"},
    {KilometerPerHour,   "km/h", 1000.0 / 3600.0, Role::Common,  "kilometer per hour",    "kilometers per hour", "kilometer per hour;kilometers per hour;km/h;kmh;kph"},
    {MilePerHour,        "mph",  0.44704,         Role::Common,  "mile per hour",         "miles per hour",      "mile per hour;miles per hour;mph"},
    {FootPerSecond,      "ft/s", 0.3048,          Role::Plain,   "foot per second",       "feet per second",     "foot per second;feet per second;ft/s;ft/sec;fps"},
    {InchPerSecond,      "in/s", 0.0254,          Role::Plain,   "inch per second",       "inches per second",   "inch per second;inches per second;in/s;in/sec;ips"},
    {Knot,               "kt",   1852.0 / 3600.0, Role::Common,  "knot",                  "knots",               "knot;knots;kt;nautical miles per hour"},
    {Mach,               "Ma",   343.0,           Role::Common,  "Mach %1",               "Mach",                "mach;machs;Ma;speed of sound"},
    {SpeedOfLight,       "c",    299792458.0,     Role::Plain,   "speed of light",        "speed of light",      "speed of light;c"},
    // The symbol "bft" is not among the names.
    {OnTheBeaufortScale, "bft",  1.0,             Role::Plain,   "on the Beaufort scale", "Beaufort",            "Beaufort;Bft", makeUnit<BeaufortUnitPrivate>},
    {KilometerPerSecond, "km/s", 1000.0,          Role::Plain,   "kilometer per second",  "kilometers per second", "kilometer per second;kilometers per second;km/s"},
    // Paces, time per distance: the factor is the speed in m/s of a pace of one.
    {MinutePerKilometer, "min/km", 1000.0 / 60.0,  Role::Plain,   "minute per kilometer",  "minutes per kilometer", "minute per kilometer;minutes per kilometer;min/km", makeReciprocal},
    {MinutePerMile,      "min/mi", 26.8224,        Role::Plain,   "minute per mile",       "minutes per mile",      "minute per mile;minutes per mile;min/mi",           makeReciprocal},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException speedFormats[] = {
    {Mach,               "Mach %1",                  "Mach %1",                  "Mach %1"},
    {OnTheBeaufortScale, "%1 on the Beaufort scale", "%1 on the Beaufort scale", "%1 on the Beaufort scale"},
};

const AlternativeNames speedAlternativeNames[] = {
    {KilometerPerHour, "km/hr"},
    {MilePerHour,      "mi/h"},
    {Knot,             "kn"},
    {Mach,             "Mach"},
    {KilometerPerSecond, "km/sec"},
    {MinutePerMile,    "min/mile"},
};
// clang-format on

} // namespace

const CategoryTable speedTable = {
    SpeedCategory,
    "Speed", "Speed", nullptr,
    "velocity unit symbol", // sic: velocity, not speed
    "%1 value, %2 unit symbol (velocity)",
    speedRows, std::size(speedRows),
    speedFormats, std::size(speedFormats),
    speedAlternativeNames, std::size(speedAlternativeNames),
};

} // namespace Tesmara
