#include "categorydimensions_p.h"

#include "../core/unit_p.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tesmara
{
namespace
{

constexpr double Pi = 3.141592653589793;

// clang-format off
//  The exponents of:                  m  kg  s  A  K mol cd rad bit ¤
const CategoryDimension categoryDimensions[] = {
    {LengthCategory,               {{ 1, 0,  0, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {AreaCategory,                 {{ 2, 0,  0, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    // The reference unit is the kiloliter, one cubic meter.
    {VolumeCategory,               {{ 3, 0,  0, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {TemperatureCategory,          {{ 0, 0,  0, 0, 1, 0, 0, 0, 0, 0}}, 1.0, 1.0,   "K for temperature differences"},
    {SpeedCategory,                {{ 1, 0, -1, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   "m/s or km/h"},
    // The reference unit is the gram.
    {MassCategory,                 {{ 0, 1,  0, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1000.0, nullptr},
    {PressureCategory,             {{-1, 1, -2, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {EnergyCategory,               {{ 2, 1, -2, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   "J or eV"},
    {CurrencyCategory,             {{ 0, 0,  0, 0, 0, 0, 0, 0, 0, 1}}, 1.0, 1.0,   nullptr},
    {PowerCategory,                {{ 2, 1, -3, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   "W or mW"},
    {TimeCategory,                 {{ 0, 0,  1, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    // Volume per distance: the reference unit, 1 l/100 km, is 10⁻⁸ m².
    {FuelEfficiencyCategory,       {{ 2, 0,  0, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1e8,   "l/100 km, or mi/gal for the reciprocals"},
    {DensityCategory,              {{-3, 1,  0, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    // The reference unit is the gram per square meter.
    {WeightPerAreaCategory,        {{-2, 1,  0, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1000.0, nullptr},
    {AccelerationCategory,         {{ 1, 0, -2, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    // The reference unit is the degree.
    {AngleCategory,                {{ 0, 0,  0, 0, 0, 0, 0, 1, 0, 0}}, Pi,  180.0, nullptr},
    {FrequencyCategory,            {{ 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {ForceCategory,                {{ 1, 1, -2, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {ThermalConductivityCategory,  {{ 1, 1, -3, 0,-1, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {ThermalFluxDensityCategory,   {{ 0, 1, -3, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {ThermalGenerationCategory,    {{-1, 1, -3, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {VoltageCategory,              {{ 2, 1, -3,-1, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {ElectricalCurrentCategory,    {{ 0, 0,  0, 1, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {ElectricalResistanceCategory, {{ 2, 1, -3,-2, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    // One darcy is 9.869233 × 10⁻¹³ m².
    {PermeabilityCategory,         {{ 2, 0,  0, 0, 0, 0, 0, 0, 0, 0}}, 9.869233e-13, 1.0, nullptr},
    {BinaryDataCategory,           {{ 0, 0,  0, 0, 0, 0, 0, 0, 1, 0}}, 1.0, 1.0,   nullptr},
    {DataRateCategory,             {{ 0, 0, -1, 0, 0, 0, 0, 0, 1, 0}}, 1.0, 1.0,   nullptr},
    {VolumetricFlowCategory,       {{ 3, 0, -1, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
    {TorqueCategory,               {{ 2, 1, -2, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1.0,   nullptr},
};

// Units with formulas that are factors after all, with their factors to the
// coherent unit: the radian is the coherent unit itself, the binary sizes
// from mebi up keep their exponent of two, and liters per 100 km scale.
const struct {
    UnitId id;
    double numerator;
    double denominator;
} linearFormulas[] = {
    {Radian,                 1.0,    1.0},
    {LitersPer100Kilometers, 1.0,    1e8},
    {Yobibyte,               0x1p83, 1.0},
    {Yobibit,                0x1p80, 1.0},
    {Zebibyte,               0x1p73, 1.0},
    {Zebibit,                0x1p70, 1.0},
    {Exbibyte,               0x1p63, 1.0},
    {Exbibit,                0x1p60, 1.0},
    {Pebibyte,               0x1p53, 1.0},
    {Pebibit,                0x1p50, 1.0},
    {Tebibyte,               0x1p43, 1.0},
    {Tebibit,                0x1p40, 1.0},
    {Gibibyte,               0x1p33, 1.0},
    {Gibibit,                0x1p30, 1.0},
    {Mebibyte,               0x1p23, 1.0},
    {Mebibit,                0x1p20, 1.0},
};
// clang-format on

} // namespace

const CategoryDimension *categoryDimensionsBegin()
{
    return std::begin(categoryDimensions);
}

const CategoryDimension *categoryDimensionsEnd()
{
    return std::end(categoryDimensions);
}

const CategoryDimension *categoryDimension(CategoryId id)
{
    const auto row = std::find_if(std::begin(categoryDimensions), std::end(categoryDimensions),
                                  [id](const CategoryDimension &category) { return category.id == id; });
    return row == std::end(categoryDimensions) ? nullptr : row;
}

CoherentFactor coherentFactorOf(const UnitPrivate &unit, const CategoryDimension &category)
{
    if (unit.convertsByFactor())
        return {true, unit.multiplier() * category.scaleNumerator, category.scaleDenominator};
    for (const auto &formula : linearFormulas) {
        if (formula.id == unit.id)
            return {true, formula.numerator, formula.denominator};
    }
    return {};
}

} // namespace Tesmara
