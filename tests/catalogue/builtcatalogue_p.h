// The catalogue built straight from its tables, bypassing the registry, so
// that these tests need nothing of the currency category.
#pragma once

#include "catalogue/catalogue_p.h"

#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>

#include <QMap>

namespace BuiltCatalogue
{
using namespace Tesmara;

// Each category of the catalogue built once and kept, since units point back
// to their category.
inline const QMap<CategoryId, UnitCategory> &categories()
{
    static const QMap<CategoryId, UnitCategory> built = [] {
        QMap<CategoryId, UnitCategory> all;
        for (const CategoryTable *table : catalogueTables())
            all.insert(table->id, buildCategory(*table));
        return all;
    }();
    return built;
}

inline UnitCategory category(CategoryId id)
{
    return categories().value(id);
}

inline Unit unit(UnitId id)
{
    for (const UnitCategory &category : categories()) {
        const Unit found = category.unit(id);
        if (!found.isNull())
            return found;
    }
    return Unit();
}

} // namespace BuiltCatalogue
