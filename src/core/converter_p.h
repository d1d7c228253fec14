// The process-wide registry of categories behind every Converter.
#pragma once

#include <tesmara/converter.h>

#include <QMap>

#include "nametable_p.h"

#include <cstdint>
#include <vector>

namespace Tesmara
{

class ConverterPrivate
{
public:
    // The registry, built at the first call, thread-safely, and kept until
    // the library goes (see converter.cpp).
    static ConverterPrivate &instance();

    ConverterPrivate(const ConverterPrivate &) = delete;
    ConverterPrivate &operator=(const ConverterPrivate &) = delete;
    ~ConverterPrivate();

    // The first valid unit under the name or id, in ascending category id; nullptr if none.
    UnitPrivate *unit(QStringView name) const
    {
        const NameEntry *entry = byName(name);
        return entry ? entry->firstValidUnit : nullptr;
    }
    UnitPrivate *unit(UnitId id) const
    {
        const IdEntry *entry = byId(id);
        return entry ? entry->firstValidUnit : nullptr;
    }

    // The conversions of Converter and Value: in the category of the value's
    // unit, when that unit is valid; a null value otherwise.
    static Value convert(const Value &value, const Unit &toUnit);
    static Value convert(const Value &value, const QString &toUnit);
    static Value convert(const Value &value, UnitId toUnit);

    QMap<CategoryId, UnitCategory> categories;

    // Indexes over every category, built once with the registry. Each holds what
    // a walk through the categories in ascending id would find first, so a lookup
    // costs one hash probe whatever the category.
    // Views and plain pointers: the categories keep the units, their texts
    // and themselves for as long as the index lives.
    struct NameEntry {
        QStringView name() const { return QStringView(text, size); }
        const QChar *text;
        UnitPrivate *firstValidUnit;
        std::uint32_t size;
        std::uint32_t firstCategory; // its place in categoryList
    };
    // The categories in id order, for NameEntry::firstCategory.
    std::vector<UnitCategoryPrivate *> categoryList;
    std::vector<NameEntry> names;
    NameTable nameTable;
    // The entry of the name, or nullptr.
    const NameEntry *byName(QStringView name) const
    {
        const std::ptrdiff_t found = nameTable.find(name, [this](std::size_t i) { return names[i].name(); });
        return found < 0 ? nullptr : &names[size_t(found)];
    }
    // The same for the ids.
    struct IdEntry {
        UnitId id;
        UnitPrivate *firstValidUnit;
    };
    std::vector<IdEntry> ids;
    NameTable idTable;
    const IdEntry *byId(UnitId id) const
    {
        const std::ptrdiff_t found =
            idTable.findKey(NameTable::hash(id), [this, id](std::size_t i) { return ids[i].id == id; });
        return found < 0 ? nullptr : &ids[size_t(found)];
    }

private:
    ConverterPrivate();
    void buildIndexes();
};

} // namespace Tesmara
