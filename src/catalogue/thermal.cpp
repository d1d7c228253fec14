// The thermal categories: conductivity, flux density and generation.
#include "catalogue_p.h"

#include <iterator>

namespace Tesmara
{
namespace
{

// clang-format off
const UnitRow thermalConductivityRows[] = {
    // The symbols, with a middle dot, are not among the names.
    {WattPerMeterKelvin,                          "W/m·K",            1.0,                Role::Default, "watt per meter kelvin",                               "watt per meter kelvin",                               "watt per meter kelvin;watt per meter-kelvin;W/mK;W/m.K"},
    // The Btu units are International Table BTU (1055.05585262 J) in feet,
    // hours and degrees Fahrenheit (5/9 K).
    {BtuPerFootHourDegreeFahrenheit,              "Btu/ft·hr·°F",     1.7307346663713912, Role::Common,  "btu per foot hour degree Fahrenheit",                 "btu per foot hour degree Fahrenheit",                 "btu per foot hour degree Fahrenheit;btu per foot hour Fahrenheit;btu per foot-hour-Fahrenheit;Btu/ft-hr-F"},
    {BtuPerSquareFootHourDegreeFahrenheitPerInch, "Btu/ft²·hr·°F/in", 0.1442278888642826, Role::Common,  "btu per square foot hour degree Fahrenheit per inch", "btu per square foot hour degree Fahrenheit per inch", "btu per square foot hour degree Fahrenheit per inch;btu per foot squared hour Fahrenheit per inch;btu per sq foot-hour-Fahrenheit per inch;Btu/ft^2-hr-F/in"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException thermalConductivityFormats[] = {
    {WattPerMeterKelvin, "%1 watts per meter kelvin", "%1 watt per meter kelvin", "%1 watts per meter kelvin"},
};

const UnitRow thermalFluxDensityRows[] = {
    // The symbols are not among the names.
    {WattPerSquareMeter,      "W/m²",       1.0,               Role::Default, "watt per square meter",        "watt per square meter",        "watt per square meter;W/m2;W/m^2"},
    {BtuPerHourPerSquareFoot, "Btu/hr/ft²", 3.154590745063049, Role::Common,  "btu per hour per square foot", "btu per hour per square foot", "btu per hour per square foot;Btu/hr/ft2;Btu/hr/ft^2;Btu/ft^2/hr;Btu/ft2/hr"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException thermalFluxDensityFormats[] = {
    {WattPerSquareMeter, "%1 watts per square meter", "%1 watt per square meter", "%1 watts per square meter"},
};

const UnitRow thermalGenerationRows[] = {
    // The symbols are not among the names.
    {WattPerCubicMeter,      "W/m³",       1.0,                Role::Default, "watt per cubic meter",        "watt per cubic meter",        "watt per cubic meter;W/m3;W/m^3"},
    {BtuPerHourPerCubicFoot, "Btu/hr/ft³", 10.349707168842023, Role::Common,  "btu per hour per cubic foot", "btu per hour per cubic foot", "btu per hour per cubic foot;Btu/hr/ft3;Btu/hr/ft^3;Btu/ft^3/hr;Btu/ft3/hr"},
};

// Formats that do not follow the rule: real; integer singular, plural.
const FormatException thermalGenerationFormats[] = {
    {WattPerCubicMeter, "%1 watts per cubic meter", "%1 watt per cubic meter", "%1 watts per cubic meter"},
};
// clang-format on

} // namespace

const CategoryTable thermalConductivityTable = {
    ThermalConductivityCategory,
    "Thermal Conductivity", "Thermal Conductivity", nullptr,
    "thermal conductivity unit symbol",
    "%1 value, %2 unit symbol (thermal conductivity)",
    thermalConductivityRows, std::size(thermalConductivityRows),
    thermalConductivityFormats, std::size(thermalConductivityFormats),
    nullptr, 0,
};

const CategoryTable thermalFluxDensityTable = {
    ThermalFluxDensityCategory,
    "Thermal Flux Density", "Thermal Flux Density", nullptr,
    "thermal flux unit symbol", // sic, without "density"
    "%1 value, %2 unit symbol (thermal flux density)",
    thermalFluxDensityRows, std::size(thermalFluxDensityRows),
    thermalFluxDensityFormats, std::size(thermalFluxDensityFormats),
    nullptr, 0,
};

const CategoryTable thermalGenerationTable = {
    ThermalGenerationCategory,
    "Thermal Generation", "Thermal Generation", nullptr,
    "thermal generation unit symbol",
    "%1 value, %2 unit symbol (thermal generation)",
    thermalGenerationRows, std::size(thermalGenerationRows),
    thermalGenerationFormats, std::size(thermalGenerationFormats),
    nullptr, 0,
};

} // namespace Tesmara
