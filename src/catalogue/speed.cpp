// Speed, including Mach and the Beaufort wind scale.
#include "catalogue_p.h"
#include "../core/unit_p.h"

#include <cmath>
#include <iterator>

namespace Tesmara
{
namespace
{

// The Beaufort number of a wind speed, not rounded to a whole force; negative
// numbers have no real power and give NaN.
class BeaufortUnitPrivate final : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;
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
