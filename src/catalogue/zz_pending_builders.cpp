// TEMPORARY: stand-ins until every category table has landed; the real builders override them.
#include "catalogue_p.h"
#include "../core/unitcategory_p.h"

namespace Tesmara
{
// Weak definitions let an ordinary definition of the same function win at link time without a
// duplicate symbol error; where there is none, the weak one is used. The match is on the mangled
// name, so the ordinary function needs the same namespace, name and parameter list, or it becomes
// a separate overload and this one stays in use. The choice is made for each function on its own,
// so weak and ordinary builders can be mixed in one program. Each call allocates a new private
// object with the category's id, a name and an empty string; no unit rows are passed to it.
__attribute__((weak)) UnitCategory createLengthCategory() { return UnitCategory(new UnitCategoryPrivate(LengthCategory, QStringLiteral("Length"), QString())); }
__attribute__((weak)) UnitCategory createAreaCategory() { return UnitCategory(new UnitCategoryPrivate(AreaCategory, QStringLiteral("Area"), QString())); }
__attribute__((weak)) UnitCategory createVolumeCategory() { return UnitCategory(new UnitCategoryPrivate(VolumeCategory, QStringLiteral("Volume"), QString())); }
__attribute__((weak)) UnitCategory createTemperatureCategory() { return UnitCategory(new UnitCategoryPrivate(TemperatureCategory, QStringLiteral("Temperature"), QString())); }
__attribute__((weak)) UnitCategory createSpeedCategory() { return UnitCategory(new UnitCategoryPrivate(SpeedCategory, QStringLiteral("Speed"), QString())); }
__attribute__((weak)) UnitCategory createMassCategory() { return UnitCategory(new UnitCategoryPrivate(MassCategory, QStringLiteral("Mass"), QString())); }
__attribute__((weak)) UnitCategory createPressureCategory() { return UnitCategory(new UnitCategoryPrivate(PressureCategory, QStringLiteral("Pressure"), QString())); }
__attribute__((weak)) UnitCategory createEnergyCategory() { return UnitCategory(new UnitCategoryPrivate(EnergyCategory, QStringLiteral("Energy"), QString())); }
__attribute__((weak)) UnitCategory createCurrencyCategory() { return UnitCategory(new UnitCategoryPrivate(CurrencyCategory, QStringLiteral("Currency"), QString())); }
__attribute__((weak)) UnitCategory createPowerCategory() { return UnitCategory(new UnitCategoryPrivate(PowerCategory, QStringLiteral("Power"), QString())); }
__attribute__((weak)) UnitCategory createTimeCategory() { return UnitCategory(new UnitCategoryPrivate(TimeCategory, QStringLiteral("Time"), QString())); }
__attribute__((weak)) UnitCategory createFuelEfficiencyCategory() { return UnitCategory(new UnitCategoryPrivate(FuelEfficiencyCategory, QStringLiteral("FuelEfficiency"), QString())); }
__attribute__((weak)) UnitCategory createDensityCategory() { return UnitCategory(new UnitCategoryPrivate(DensityCategory, QStringLiteral("Density"), QString())); }
// The name here is written as one word, while weightPerAreaTable has "Weight per Area". Code that
// compares or shows category names can thus get a different text depending on which definition was
// linked; the id WeightPerAreaCategory is the same in both.
__attribute__((weak)) UnitCategory createWeightPerAreaCategory() { return UnitCategory(new UnitCategoryPrivate(WeightPerAreaCategory, QStringLiteral("WeightPerArea"), QString())); }
__attribute__((weak)) UnitCategory createAccelerationCategory() { return UnitCategory(new UnitCategoryPrivate(AccelerationCategory, QStringLiteral("Acceleration"), QString())); }
__attribute__((weak)) UnitCategory createForceCategory() { return UnitCategory(new UnitCategoryPrivate(ForceCategory, QStringLiteral("Force"), QString())); }
__attribute__((weak)) UnitCategory createAngleCategory() { return UnitCategory(new UnitCategoryPrivate(AngleCategory, QStringLiteral("Angle"), QString())); }
__attribute__((weak)) UnitCategory createFrequencyCategory() { return UnitCategory(new UnitCategoryPrivate(FrequencyCategory, QStringLiteral("Frequency"), QString())); }
// As with the weight per area, the three thermal names lack the spaces their tables have:
// "ThermalConductivity" here against "Thermal Conductivity" there.
__attribute__((weak)) UnitCategory createThermalConductivityCategory() { return UnitCategory(new UnitCategoryPrivate(ThermalConductivityCategory, QStringLiteral("ThermalConductivity"), QString())); }
__attribute__((weak)) UnitCategory createThermalFluxDensityCategory() { return UnitCategory(new UnitCategoryPrivate(ThermalFluxDensityCategory, QStringLiteral("ThermalFluxDensity"), QString())); }
__attribute__((weak)) UnitCategory createThermalGenerationCategory() { return UnitCategory(new UnitCategoryPrivate(ThermalGenerationCategory, QStringLiteral("ThermalGeneration"), QString())); }
__attribute__((weak)) UnitCategory createVoltageCategory() { return UnitCategory(new UnitCategoryPrivate(VoltageCategory, QStringLiteral("Voltage"), QString())); }
__attribute__((weak)) UnitCategory createElectricalCurrentCategory() { return UnitCategory(new UnitCategoryPrivate(ElectricalCurrentCategory, QStringLiteral("ElectricalCurrent"), QString())); }
__attribute__((weak)) UnitCategory createElectricalResistanceCategory() { return UnitCategory(new UnitCategoryPrivate(ElectricalResistanceCategory, QStringLiteral("ElectricalResistance"), QString())); }
__attribute__((weak)) UnitCategory createPermeabilityCategory() { return UnitCategory(new UnitCategoryPrivate(PermeabilityCategory, QStringLiteral("Permeability"), QString())); }
__attribute__((weak)) UnitCategory createBinaryDataCategory() { return UnitCategory(new UnitCategoryPrivate(BinaryDataCategory, QStringLiteral("BinaryData"), QString())); }
// The empty braces give an empty list, so a loop over the tables runs zero times and a caller must
// not take a first element without checking. This function is replaced independently of the
// builders above: an ordinary createTimeCategory does not put timeTable into this list. The
// elements are plain pointers that the list does not own; tables such as timeTable have static
// storage, so they must not be deleted.
__attribute__((weak)) QList<const CategoryTable *> catalogueTables() { return {}; }
}
