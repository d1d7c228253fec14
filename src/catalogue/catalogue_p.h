// The catalogue as data: each category is a table of unit rows that the shared
// routine of the core turns into a category, plus the builders that the
// registry calls.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/unitcategory.h>

#include "../core/categorybuilder_p.h"

#include <QByteArray>
#include <QList>

#include <cstddef>

namespace Tesmara
{

// One unit as its table states it. Unless formats are given, the real format is
// "%1 " + description, the integer plural the same, and the singular "%1 " + singular.
struct UnitRow {
    UnitId id;
    const char *symbol;
    double factor;
    Role role;
    const char *singular;
    const char *description;
    const char *synonyms;
    UnitFactory make = nullptr;
};

// The formats of a unit that does not follow the rule above.
struct FormatException {
    UnitId id;
    const char *real;
    const char *singular;
    const char *plural;
};

// Names of a unit that are the same in every language and so are not
// translated: other spellings (British, ASCII forms of symbols, a capital L)
// that are no translations of its synonyms, whose translation keys therefore
// stay as they are. They are found like the synonyms and come after them.
struct AlternativeNames {
    UnitId id;
    const char *names; // separated by ';'
};

struct CategoryTable {
    CategoryId id;
    const char *name;
    const char *description;
    const char *nameContext; // nullptr: name and description have no context
    const char *symbolContext;
    const char *symbolFormatContext;
    const UnitRow *rows;
    std::size_t rowCount;
    const FormatException *exceptions;
    std::size_t exceptionCount;
    const AlternativeNames *alternatives;
    std::size_t alternativeCount;
};

// The three formats of a row, after the rule and the table's exceptions.
struct UnitFormats {
    QByteArray real;
    QByteArray singular;
    QByteArray plural;
};
UnitFormats formatsOf(const CategoryTable &table, const UnitRow &row);

// Builds a category from its table, translating names, symbols, descriptions
// and synonyms now.
UnitCategory buildCategory(const CategoryTable &table);

// The tables, each defined beside its builder.
extern const CategoryTable lengthTable;
extern const CategoryTable areaTable;
extern const CategoryTable volumeTable;
extern const CategoryTable temperatureTable;
extern const CategoryTable speedTable;
extern const CategoryTable massTable;
extern const CategoryTable pressureTable;
extern const CategoryTable energyTable;
extern const CategoryTable powerTable;
extern const CategoryTable timeTable;
extern const CategoryTable fuelEfficiencyTable;
extern const CategoryTable densityTable;
extern const CategoryTable weightPerAreaTable;
extern const CategoryTable accelerationTable;
extern const CategoryTable angleTable;
extern const CategoryTable frequencyTable;
extern const CategoryTable forceTable;
extern const CategoryTable thermalConductivityTable;
extern const CategoryTable thermalFluxDensityTable;
extern const CategoryTable thermalGenerationTable;
extern const CategoryTable voltageTable;
extern const CategoryTable electricalCurrentTable;
extern const CategoryTable electricalResistanceTable;
extern const CategoryTable permeabilityTable;
extern const CategoryTable binaryDataTable;

// Every table of the catalogue but currency, in the order of the category ids;
// tools walk them to collect the translatable texts.
QList<const CategoryTable *> catalogueTables();

// The message contexts of the rows' descriptions and synonyms.
inline constexpr char DescriptionContext[] = "unit description in lists";
inline constexpr char SynonymsContext[] = "unit synonyms for matching user input";

UnitCategory createLengthCategory();
UnitCategory createAreaCategory();
UnitCategory createVolumeCategory();
UnitCategory createTemperatureCategory();
UnitCategory createSpeedCategory();
UnitCategory createMassCategory();
UnitCategory createPressureCategory();
UnitCategory createEnergyCategory();
UnitCategory createPowerCategory();
UnitCategory createTimeCategory();
UnitCategory createFuelEfficiencyCategory();
UnitCategory createDensityCategory();
UnitCategory createWeightPerAreaCategory();
UnitCategory createAccelerationCategory();
UnitCategory createForceCategory();
UnitCategory createAngleCategory();
UnitCategory createFrequencyCategory();
UnitCategory createThermalConductivityCategory();
UnitCategory createThermalFluxDensityCategory();
UnitCategory createThermalGenerationCategory();
UnitCategory createVoltageCategory();
UnitCategory createElectricalCurrentCategory();
UnitCategory createElectricalResistanceCategory();
UnitCategory createPermeabilityCategory();
UnitCategory createBinaryDataCategory();

} // namespace Tesmara
