// Torque: force times lever arm, of the dimension of energy.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow torqueRows[] = {
    {NewtonMeter,        "N·m",    1.0,                   Role::Default, "newton meter",         "newton meters",         "newton meter;newton meters;N·m;N*m;Nm"},
    {KilonewtonMeter,    "kN·m",   1000.0,                Role::Common,  "kilonewton meter",     "kilonewton meters",     "kilonewton meter;kilonewton meters;kN·m;kN*m;kNm"},
    // The pound-force (4.4482216152605 N) times the foot and the inch.
    {PoundForceFoot,     "lbf·ft", 4.4482216152605 * 0.3048, Role::Common, "pound-force foot", "pound-force feet",     "pound-force foot;pound-force feet;lbf·ft;lbf*ft;lb·ft;lb-ft;lbf-ft"},
    {PoundForceInch,     "lbf·in", 4.4482216152605 * 0.0254, Role::Plain,  "pound-force inch", "pound-force inches",   "pound-force inch;pound-force inches;lbf·in;lbf*in;lb·in;lb-in;lbf-in"},
    {KilogramForceMeter, "kgf·m",  9.80665,               Role::Plain,   "kilogram-force meter", "kilogram-force meters", "kilogram-force meter;kilogram-force meters;kgf·m;kgf*m;kp·m"},
};

// Adds the "metre" spellings to the three units whose names contain a meter. The two pound-force
// units have no entry, since feet and inches are spelled one way only. Each entry is tied to its
// unit by the id, and its names are separated by semicolons as in torqueRows.
const AlternativeNames torqueAlternativeNames[] = {
    {NewtonMeter,        "newton metre;newton metres"},
    {KilonewtonMeter,    "kilonewton metre;kilonewton metres"},
    {KilogramForceMeter, "kilogram-force metre;kilogram-force metres"},
};
// clang-format on

} // namespace

// The newton meter has factor 1, so the factors are newton meters per unit: 12 lbf·in come to 12 ×
// 4.4482216152605 × 0.0254, about 1.3558 N·m, the same as 1 lbf·ft. The pair nullptr, 0 stands
// where the volume table passes its format exceptions; torque has none. std::size keeps the counts
// right when rows are added or removed.
const CategoryTable torqueTable = {
    TorqueCategory,
    "Torque", "Torque", nullptr,
    "torque unit symbol",
    "%1 value, %2 unit symbol (torque)",
    torqueRows, std::size(torqueRows),
    nullptr, 0,
    torqueAlternativeNames, std::size(torqueAlternativeNames),
};

} // namespace Tesmara
