#include "converter_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"
#include "../text/localizedstring_p.h"
#include "logging_p.h"
#include "value_p.h"

#include "builtincategories_p.h"

#include <utility>

namespace Tesmara
{

using NameEntry = ConverterPrivate::NameEntry;

// From here on, handles on the registry's units and categories take no count
// (see Unit): the registry keeps them until it goes itself.
static void markHeldByRegistry(const QMap<CategoryId, UnitCategory> &categories, bool held)
{
    for (const UnitCategory &category : categories) {
        UnitCategoryPrivate *data = UnitCategoryPrivate::get(category);
        data->heldByRegistry = held;
        for (const Unit &unit : std::as_const(data->units))
            UnitPrivate::get(unit)->heldByRegistry = held;
    }
}

// The map orders the categories by id, whatever the order they are built in.
ConverterPrivate::ConverterPrivate()
{
    // The list goes at the end of the loop, while its handles still count:
    // gone after the marking below, they would keep their categories for ever.
    for (const UnitCategory &category : builtInCategories()) {
        UnitCategoryPrivate::get(category)->finishRegistration();
        categories.insert(category.id(), category);
    }
    buildIndexes();
    markHeldByRegistry(categories, true);
}

// The registry's own handles were counted while it was built; unmarked, they
// give their units and categories back as the registry goes.
ConverterPrivate::~ConverterPrivate()
{
    markHeldByRegistry(categories, false);
}

// A unit that lookups may answer: a valid one.
static UnitPrivate *validUnit(const Unit &unit)
{
    UnitPrivate *data = UnitPrivate::get(unit);
    return UnitPrivate::isValid(data) ? data : nullptr;
}

void ConverterPrivate::buildIndexes()
{
    // Reserved at their final size (or a little more, where categories share
    // names), the indexes are filled without rehashing, from the hashes that
    // the categories' own indexes keep.
    std::size_t nameCount = 0;
    std::size_t unitCount = 0;
    for (const UnitCategory &category : std::as_const(categories)) {
        nameCount += size_t(UnitCategoryPrivate::get(category)->unitsByName.size());
        unitCount += size_t(UnitCategoryPrivate::get(category)->unitsById.size());
    }
    // Past what a name table holds, names are found in their categories only.
    nameCount = std::min(nameCount, NameTable::MaxCount);
    unitCount = std::min(unitCount, NameTable::MaxCount);
    names.reserve(nameCount);
    nameTable.reserve(nameCount);
    ids.reserve(unitCount);
    idTable.reserve(unitCount);
    std::size_t namesLeftOut = 0;
    std::size_t idsLeftOut = 0;
    categoryList.reserve(size_t(categories.size()));
    const auto nameAt = [this](std::size_t i) { return names[i].name(); };
    for (const UnitCategory &category : std::as_const(categories)) {
        UnitCategoryPrivate *data = UnitCategoryPrivate::get(category);
        const auto position = std::uint32_t(categoryList.size());
        categoryList.push_back(data);
        data->unitsByName.forEachEntry([&](QStringView name, std::uint32_t hash, const Unit &unit) {
            UnitPrivate *valid = validUnit(unit);
            const bool full = names.size() == nameCount;
            const std::ptrdiff_t known =
                full ? nameTable.find(name, nameAt) : nameTable.insert(name, hash, names.size(), nameAt);
            if (known >= 0) {
                if (!names[size_t(known)].firstValidUnit)
                    names[size_t(known)].firstValidUnit = valid;
            } else if (full) {
                ++namesLeftOut;
            } else {
                names.push_back({name.data(), valid, std::uint32_t(name.size()), position});
            }
        });
        for (auto it = data->unitsById.cbegin(); it != data->unitsById.cend(); ++it) {
            UnitPrivate *valid = validUnit(it.value());
            if (!valid)
                continue;
            const UnitId id = it.key();
            const auto known = [this, id](std::size_t i) { return ids[i].id == id; };
            if (ids.size() == unitCount)
                idsLeftOut += idTable.findKey(NameTable::hash(id), known) < 0 ? 1 : 0;
            else if (idTable.insertKey(NameTable::hash(id), ids.size(), known) < 0)
                ids.push_back({id, valid});
        }
    }
    if (namesLeftOut > 0 || idsLeftOut > 0) {
        qCCritical(logCategory,
                   "the registry's indexes keep up to %lld names and ids; %lld names and %lld ids are left out, "
                   "found only through their categories",
                   qlonglong(NameTable::MaxCount), qlonglong(namesLeftOut), qlonglong(idsLeftOut));
    }
}

namespace
{

// Deletes the registry when the library goes, at exit or when it is unloaded.
// Made when the library loads, before the static objects of its clients, it
// goes after them, and so after every value and handle that they keep.
class RegistryOwner
{
public:
    constexpr RegistryOwner() = default;
    RegistryOwner(const RegistryOwner &) = delete;
    RegistryOwner &operator=(const RegistryOwner &) = delete;
    ~RegistryOwner() { delete m_registry; }

    ConverterPrivate *own(ConverterPrivate *registry)
    {
        m_registry = registry;
        return registry;
    }

private:
    ConverterPrivate *m_registry = nullptr;
};

RegistryOwner registryOwner;

} // namespace

// Built once under the runtime's thread-safe static initialisation.
ConverterPrivate &ConverterPrivate::instance()
{
    static ConverterPrivate *const registry = registryOwner.own(new ConverterPrivate);
    return *registry;
}

Converter::Converter()
    : d(&ConverterPrivate::instance())
{
}

Converter::Converter(const Converter &other) = default;

Converter::Converter(Converter &&other) noexcept
    : d(std::exchange(other.d, nullptr))
{
}

Converter::~Converter() = default;
Converter &Converter::operator=(const Converter &other) = default;

Converter &Converter::operator=(Converter &&other) noexcept
{
    swap(other);
    return *this;
}

void Converter::swap(Converter &other) noexcept
{
    std::swap(d, other.d);
}

QList<UnitCategory> Converter::categories() const
{
    return d ? d->categories.values() : QList<UnitCategory>();
}

UnitCategory Converter::category(const QString &name) const
{
    return category(QStringView(name));
}

UnitCategory Converter::category(QStringView name) const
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
    return categoryForUnit(QStringView(unitName));
}

UnitCategory Converter::categoryForUnit(QStringView unitName) const
{
    if (!d)
        return UnitCategory();
    const NameEntry *entry = d->byName(unitName);
    return UnitCategoryPrivate::handle(entry ? d->categoryList[entry->firstCategory] : nullptr);
}

Unit Converter::unit(const QString &name) const
{
    return unit(QStringView(name));
}

Unit Converter::unit(QStringView name) const
{
    return UnitPrivate::handle(d ? d->unit(name) : nullptr);
}

Unit Converter::unit(UnitId id) const
{
    return UnitPrivate::handle(d ? d->unit(id) : nullptr);
}

QList<Unit> Converter::unitsForName(const QString &name) const
{
    return unitsForName(QStringView(name));
}

QList<Unit> Converter::unitsForName(QStringView name) const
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
    return UnitPrivate::isValid(unit) ? unit->category : nullptr;
}

Value ConverterPrivate::convert(const Value &value, const QString &toUnit)
{
    UnitCategoryPrivate *category = categoryOfValidUnit(value);
    return category ? category->convertTo(value, toUnit) : Value();
}

Value ConverterPrivate::convert(const Value &value, UnitId toUnit)
{
    UnitCategoryPrivate *category = categoryOfValidUnit(value);
    return category ? category->convertTo(value, toUnit) : Value();
}

Value ConverterPrivate::convert(const Value &value, const Unit &toUnit)
{
    if (!toUnit.isValid())
        return Value();
    UnitCategoryPrivate *category = categoryOfValidUnit(value);
    return category ? category->convertTo(value, toUnit) : Value();
}

Value Converter::convert(const Value &value, const QString &toUnit) const
{
    return d ? ConverterPrivate::convert(value, toUnit) : Value();
}

Value Converter::convert(const Value &value, UnitId toUnit) const
{
    return d ? ConverterPrivate::convert(value, toUnit) : Value();
}

Value Converter::convert(const Value &value, const Unit &toUnit) const
{
    return d ? ConverterPrivate::convert(value, toUnit) : Value();
}

} // namespace Tesmara
