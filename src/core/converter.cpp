#include "converter_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"
#include "localizedstring_p.h"
#include "value_p.h"

#include "../catalogue/catalogue_p.h"

namespace Tesmara
{

using NameEntry = ConverterPrivate::NameEntry;

// Values on the registry's units need not count them (UnitPrivate::hold).
static void markUnitsHeld(const QMap<CategoryId, UnitCategory> &categories)
{
    for (const UnitCategory &category : categories) {
        for (const Unit &unit : std::as_const(UnitCategoryPrivate::get(category)->units))
            UnitPrivate::get(unit)->heldByRegistry = true;
    }
}

// The builders are called in this order; the map orders the categories by id
// whatever the order of the calls.
ConverterPrivate::ConverterPrivate()
{
    using Builder = UnitCategory (*)();
    static constexpr Builder builders[] = {
        createLengthCategory,
        createAreaCategory,
        createVolumeCategory,
        createTemperatureCategory,
        createSpeedCategory,
        createMassCategory,
        createPressureCategory,
        createEnergyCategory,
        createCurrencyCategory,
        createPowerCategory,
        createTimeCategory,
        createFuelEfficiencyCategory,
        createDensityCategory,
        createWeightPerAreaCategory,
        createAccelerationCategory,
        createForceCategory,
        createAngleCategory,
        createFrequencyCategory,
        createThermalConductivityCategory,
        createThermalFluxDensityCategory,
        createThermalGenerationCategory,
        createVoltageCategory,
        createElectricalCurrentCategory,
        createElectricalResistanceCategory,
        createPermeabilityCategory,
        createBinaryDataCategory,
    };
    const TranslationBatch translations;
    for (const Builder build : builders) {
        const UnitCategory category = build();
        UnitCategoryPrivate::get(category)->finishRegistration();
        categories.insert(category.id(), category);
    }
    buildIndexes();
    markUnitsHeld(categories);
}

void ConverterPrivate::buildIndexes()
{
    // Reserved at their final size, the indexes are filled without rehashing.
    std::size_t nameCount = 0;
    qsizetype unitCount = 0;
    for (const UnitCategory &category : std::as_const(categories)) {
        nameCount += size_t(UnitCategoryPrivate::get(category)->unitsByName.size());
        unitCount += UnitCategoryPrivate::get(category)->unitsById.size();
    }
    names.reserve(nameCount);
    nameTable.reserve(nameCount);
    byId.reserve(unitCount);
    const auto nameAt = [this](std::size_t i) { return names[i].name; };
    for (const UnitCategory &category : std::as_const(categories)) {
        UnitCategoryPrivate *data = UnitCategoryPrivate::get(category);
        for (auto it = data->unitsByName.cbegin(); it != data->unitsByName.cend(); ++it) {
            UnitPrivate *unit = it.value().isValid() ? UnitPrivate::get(it.value()) : nullptr;
            const std::ptrdiff_t known = nameTable.insert(it.key(), names.size(), nameAt);
            if (known < 0) {
                names.push_back({it.key(), unit, data});
                continue;
            }
            NameEntry &entry = names[size_t(known)];
            if (!entry.firstValidUnit)
                entry.firstValidUnit = unit;
        }
        for (auto it = data->unitsById.cbegin(); it != data->unitsById.cend(); ++it) {
            if (it.value().isValid() && !byId.contains(it.key()))
                byId.insert(it.key(), it.value());
        }
    }
    names.shrink_to_fit();
}

// Built once under the runtime's thread-safe static initialisation; the static
// handle keeps one reference until the process exits.
static const QExplicitlySharedDataPointer<ConverterPrivate> &registry()
{
    static const QExplicitlySharedDataPointer<ConverterPrivate> instance(new ConverterPrivate);
    return instance;
}

Converter::Converter()
    : d(registry())
{
}

Converter::Converter(const Converter &other) = default;
Converter::Converter(Converter &&other) noexcept = default;
Converter::~Converter() = default;
Converter &Converter::operator=(const Converter &other) = default;

Converter &Converter::operator=(Converter &&other) noexcept
{
    swap(other);
    return *this;
}

void Converter::swap(Converter &other) noexcept
{
    d.swap(other.d);
}

QList<UnitCategory> Converter::categories() const
{
    return d ? d->categories.values() : QList<UnitCategory>();
}

UnitCategory Converter::category(const QString &name) const
{
    if (d) {
        for (const UnitCategory &category : d->categories) {
            if (category.name() == name)
                return category;
        }
    }
    return UnitCategory();
}

UnitCategory Converter::category(CategoryId id) const
{
    return d ? d->categories.value(id) : UnitCategory();
}

UnitCategory Converter::categoryForUnit(const QString &unitName) const
{
    if (!d)
        return UnitCategory();
    const NameEntry *entry = d->byName(unitName);
    return UnitCategory(entry ? entry->firstCategory : nullptr);
}

Unit Converter::unit(const QString &name) const
{
    if (!d)
        return Unit();
    const NameEntry *entry = d->byName(name);
    return entry && entry->firstValidUnit ? Unit(entry->firstValidUnit) : Unit();
}

Unit Converter::unit(UnitId id) const
{
    return d ? d->byId.value(id) : Unit();
}

QList<Unit> Converter::unitsForName(const QString &name) const
{
    QList<Unit> units;
    // The index tells at once whether any category knows the name.
    if (!d || !d->byName(name))
        return units;
    for (const UnitCategory &category : std::as_const(d->categories)) {
        const Unit unit = category.unit(name);
        if (unit.isValid())
            units.append(unit);
    }
    return units;
}

// The category that registered the value's unit, when that unit is valid; the
// handles' value.unit().category(), without copying them.
static UnitCategoryPrivate *categoryOfValidUnit(const Value &value)
{
    const ValuePrivate *data = ValuePrivate::get(value);
    const UnitPrivate *unit = data ? UnitPrivate::get(data->unit) : nullptr;
    return unit && !unit->symbol.isEmpty() ? unit->category : nullptr;
}

Value Converter::convert(const Value &value, const QString &toUnit) const
{
    UnitCategoryPrivate *category = d ? categoryOfValidUnit(value) : nullptr;
    return category ? category->convertTo(value, toUnit) : Value();
}

Value Converter::convert(const Value &value, UnitId toUnit) const
{
    UnitCategoryPrivate *category = d ? categoryOfValidUnit(value) : nullptr;
    return category ? category->convertTo(value, toUnit) : Value();
}

Value Converter::convert(const Value &value, const Unit &toUnit) const
{
    if (!d || !toUnit.isValid())
        return Value();
    UnitCategoryPrivate *category = categoryOfValidUnit(value);
    return category ? category->convertTo(value, toUnit) : Value();
}

} // namespace Tesmara
