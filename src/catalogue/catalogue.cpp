// The catalogue's tables in category-id order, for tools that walk every text.
#include "catalogue_p.h"

namespace Tesmara
{

QList<const CategoryTable *> catalogueTables()
{
    // Currency composes its texts at run time and has no table.
    return {
        &lengthTable,
        &areaTable,
        &volumeTable,
        &temperatureTable,
        &speedTable,
        &massTable,
        &pressureTable,
        &energyTable,
        &powerTable,
        &timeTable,
        &fuelEfficiencyTable,
        &densityTable,
        &weightPerAreaTable,
        &accelerationTable,
        &angleTable,
        &frequencyTable,
        &forceTable,
        &thermalConductivityTable,
        &thermalFluxDensityTable,
        &thermalGenerationTable,
        &voltageTable,
        &electricalCurrentTable,
        &electricalResistanceTable,
        &permeabilityTable,
        &binaryDataTable,
    };
}

} // namespace Tesmara
