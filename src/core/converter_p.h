// The process-wide registry of categories behind every Converter.
#pragma once

#include <tesmara/converter.h>

#include <QMap>
#include <QSharedData>

#include "nametable_p.h"

#include <cstdint>
#include <vector>

namespace Tesmara
{

class ConverterPrivate : public QSharedData
{
public:
    ConverterPrivate();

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
    void buildIndexes();
};

} // namespace Tesmara
