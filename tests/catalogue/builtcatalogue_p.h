// The catalogue built straight from its builders, bypassing the registry, so
// that these tests need nothing of the currency category.
#pragma once

#include "catalogue/catalogue_p.h"

#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>

#include <QMap>

namespace BuiltCatalogue
{
using namespace Tesmara;

using Builder = UnitCategory (*)();

// Every builder of this area, by category id.
inline const QMap<CategoryId, Builder> &builders()
{
    static const QMap<CategoryId, Builder> all = {
        {LengthCategory, createLengthCategory},
        {AreaCategory, createAreaCategory},
        {VolumeCategory, createVolumeCategory},
        {TemperatureCategory, createTemperatureCategory},
        {SpeedCategory, createSpeedCategory},
        {MassCategory, createMassCategory},
        {PressureCategory, createPressureCategory},
        {EnergyCategory, createEnergyCategory},
        {PowerCategory, createPowerCategory},
        {TimeCategory, createTimeCategory},
        {FuelEfficiencyCategory, createFuelEfficiencyCategory},
        {DensityCategory, createDensityCategory},
        {WeightPerAreaCategory, createWeightPerAreaCategory},
        {AccelerationCategory, createAccelerationCategory},
        {AngleCategory, createAngleCategory},
        {FrequencyCategory, createFrequencyCategory},
        {ForceCategory, createForceCategory},
        {ThermalConductivityCategory, createThermalConductivityCategory},
        {ThermalFluxDensityCategory, createThermalFluxDensityCategory},
        {ThermalGenerationCategory, createThermalGenerationCategory},
        {VoltageCategory, createVoltageCategory},
        {ElectricalCurrentCategory, createElectricalCurrentCategory},
        {ElectricalResistanceCategory, createElectricalResistanceCategory},
        {PermeabilityCategory, createPermeabilityCategory},
        {BinaryDataCategory, createBinaryDataCategory},
    };
    return all;
}

// Each category built once and kept, since units point back to their category.
inline UnitCategory category(CategoryId id)
{
    static const QMap<CategoryId, UnitCategory> built = [] {
        QMap<CategoryId, UnitCategory> categories;
        for (auto it = builders().cbegin(); it != builders().cend(); ++it)
            categories.insert(it.key(), it.value()());
        return categories;
    }();
    return built.value(id);
}

inline Unit unit(UnitId id)
{
    for (const CategoryId categoryId : builders().keys()) {
        const Unit found = category(categoryId).unit(id);
        if (!found.isNull())
            return found;
    }
    return Unit();
}

} // namespace BuiltCatalogue
