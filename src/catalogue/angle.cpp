// Angle, in degrees, with radians by their own conversion.
#include "catalogue_p.h"
#include "../core/unit_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// Radians by way of a full turn; the factor plays no part.
class RadiansUnitPrivate final : public FormulaUnitPrivate<RadiansUnitPrivate>
{
public:
    using FormulaUnitPrivate::FormulaUnitPrivate;
    double toDefault(double value) const override { return (value / 6.283185307179586) * 360.0; }
    double fromDefault(double value) const override { return (value / 360.0) * 6.283185307179586; }
};

// clang-format off
const UnitRow angleRows[] = {
    {Degree,    "°",    1.0,                   Role::Default, "degree",     "degrees",     "deg;degree;degrees;°"},
    // Its conversion ignores the factor.
    {Radian,    "rad",  1.0,                   Role::Common,  "radian",     "radians",     "rad;radian;radians", makeUnit<RadiansUnitPrivate>},
    {Gradian,   "grad", 0.9,                   Role::Plain,   "gradian",    "gradians",    "grad;gradian;gradians;grade;gon"},
    {ArcMinute, "'",    0.016666666666666666,  Role::Common,  "arc minute", "arc minutes", "minute of arc;MOA;arcminute;minute;'"},
    {ArcSecond, "\"",   0.0002777777777777778, Role::Common,  "arc second", "arc seconds", "second of arc;arcsecond;second;\""},
    {Turn,      "tr",   360.0,                 Role::Plain,   "turn",       "turns",       "turn;turns;revolution;revolutions;rev;tr"},
};
// clang-format on

} // namespace

const CategoryTable angleTable = {
    AngleCategory,
    "Angle", "Angle", nullptr,
    "angle unit symbol",
    "%1 value, %2 unit symbol (angle)",
    angleRows, std::size(angleRows),
    nullptr, 0,
    nullptr, 0,
};

} // namespace Tesmara
