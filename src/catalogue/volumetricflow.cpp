// Volumetric flow: volume per time.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow volumetricFlowRows[] = {
    {CubicMeterPerSecond, "m³/s",    1.0,                     Role::Default, "cubic meter per second", "cubic meters per second", "cubic meter per second;cubic meters per second;m³/s;m3/s;m^3/s"},
    {CubicMeterPerHour,   "m³/h",    1.0 / 3600,              Role::Common,  "cubic meter per hour",   "cubic meters per hour",   "cubic meter per hour;cubic meters per hour;m³/h;m3/h;m^3/h"},
    {LiterPerSecond,      "l/s",     0.001,                   Role::Common,  "liter per second",       "liters per second",       "liter per second;liters per second;l/s"},
    {LiterPerMinute,      "l/min",   0.001 / 60,              Role::Common,  "liter per minute",       "liters per minute",       "liter per minute;liters per minute;l/min;lpm"},
    {LiterPerHour,        "l/h",     0.001 / 3600,            Role::Plain,   "liter per hour",         "liters per hour",         "liter per hour;liters per hour;l/h"},
    // The US liquid gallon (3.785411784 l) and the cubic foot (0.3048³ m³), per minute.
    {USGallonPerMinute,   "gal/min", 0.003785411784 / 60,     Role::Common,  "US gallon per minute",   "US gallons per minute",   "US gallon per minute;US gallons per minute;gal/min;gpm"},
    {CubicFootPerMinute,  "ft³/min", 0.028316846592 / 60,     Role::Common,  "cubic foot per minute",  "cubic feet per minute",   "cubic foot per minute;cubic feet per minute;ft³/min;ft3/min;cfm"},
};

// Adds the "metre" and "litre" spellings, and for the liter units the symbols with a capital L.
// The US gallon and the cubic foot per minute have no entry, as neither name contains a meter or a
// liter. The names of an entry are separated by semicolons, and its id must be that of the unit
// they belong to.
const AlternativeNames volumetricFlowAlternativeNames[] = {
    {CubicMeterPerSecond, "cubic metre per second;cubic metres per second"},
    {CubicMeterPerHour,   "cubic metre per hour;cubic metres per hour"},
    {LiterPerSecond,      "litre per second;litres per second;L/s"},
    {LiterPerMinute,      "litre per minute;litres per minute;L/min"},
    {LiterPerHour,        "litre per hour;litres per hour;L/h"},
};
// clang-format on

} // namespace

// The factors are cubic meters per second for one unit, written as a volume divided by the seconds
// of its time: 60 l/min are 60 × (0.001 / 60) = 0.001 m³/s, which is 1 l/s, and 1 gal/min is
// 0.003785411784 / 60 m³/s, which gives 3.785411784 l/min. No unit here needs a format exception,
// hence nullptr, 0 in that place.
const CategoryTable volumetricFlowTable = {
    VolumetricFlowCategory,
    "Volumetric Flow", "Volumetric Flow", nullptr,
    "volumetric flow unit symbol",
    "%1 value, %2 unit symbol (volumetric flow)",
    volumetricFlowRows, std::size(volumetricFlowRows),
    nullptr, 0,
    volumetricFlowAlternativeNames, std::size(volumetricFlowAlternativeNames),
};

} // namespace Tesmara
