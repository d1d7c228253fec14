// Permeability.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow permeabilityRows[] = {
    {Darcy,       "Darcy",  1.0,     Role::Default, "Darcy",       "Darcy",             "Darcy;Darcys;Dar;Darc"},
    {MilliDarcy,  "mDarcy", 0.001,   Role::Common,  "Milli-Darcy", "Milli-Darcy",       "Milli-Darcy;MilliDarcy;MilliDar;mDarcy;mDar;mDarc"},
    // One darcy is 1e-9/1013.25 m² (about 0.9869233 µm²); the symbol is not among the names.
    {Micrometer2, "µm²",    1.01325, Role::Common,  "micrometer²", "squaremicrometers", "Permeability;Pµm²;PSquare µm;squaremicrometers;Pµm^2"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException permeabilityFormats[] = {
    {Darcy,       "%1 Darcy",        "%1 Darcy",       "%1 Darcys"},
    {MilliDarcy,  "%1 Milli-Darcy",  "%1 Milli-Darcy", "%1 Milli-Darcys"},
    {Micrometer2, "%1 micrometers²", "%1 micrometer²", "%1 micrometers²"},
};
// clang-format on

} // namespace

const CategoryTable permeabilityTable = {
    PermeabilityCategory,
    "Permeability", "Permeability", nullptr,
    "volume unit symbol", // borrowed from the volume category
    "%1 value, %2 unit symbol (permeability)",
    permeabilityRows, std::size(permeabilityRows),
    permeabilityFormats, std::size(permeabilityFormats),
    nullptr, 0,
};

} // namespace Tesmara
