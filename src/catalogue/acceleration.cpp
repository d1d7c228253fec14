// Acceleration.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow accelerationRows[] = {
    {MeterPerSecondSquared, "m/s²",  1.0,     Role::Default, "meter per second squared", "meters per second squared", "meter per second squared;meters per second squared;m/s²;m/s2;m/s^2"},
    {FootPerSecondSquared,  "ft/s²", 0.3048,  Role::Common,  "foot per second squared",  "feet per second squared",   "foot per second squared;feet per second squared;ft/s²;ft/s2;ft/s^2"},
    {StandardGravity,       "g",     9.80665, Role::Plain,   "standard gravity",         "standard gravity",          "standard gravity;g"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException accelerationFormats[] = {
    {StandardGravity, "%1 times standard gravity", "%1 standard gravity", "%1 times standard gravity"},
};
// clang-format on

} // namespace

// Both headings are translated without a context, because nameContext is null. The exception
// pointer and its count go together, and the builder looks rows up there by id: standard gravity
// gets "%1 times standard gravity" for reals and plurals, where the rule would give "%1 standard
// gravity". The null and 0 at the end mean that no unit here has untranslated alternative names.
const CategoryTable accelerationTable = {
    AccelerationCategory,
    "Acceleration", "Acceleration", nullptr,
    "acceleration unit symbol",
    "%1 value, %2 unit symbol (acceleration)",
    accelerationRows, std::size(accelerationRows),
    accelerationFormats, std::size(accelerationFormats),
    nullptr, 0,
};

} // namespace Tesmara
