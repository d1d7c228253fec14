// The registry's categories: the catalogue's and the currency category.
#include "../core/builtincategories_p.h"

#include "../catalogue/catalogue_p.h"
#include "../currency/currencytable_p.h"

namespace Tesmara
{

QList<UnitCategory> builtInCategories()
{
    const QList<const CategoryTable *> tables = catalogueTables();
    QList<UnitCategory> categories;
    categories.reserve(tables.size() + 1);
    for (const CategoryTable *table : tables)
        categories.append(buildCategory(*table));
    categories.append(createCurrencyCategory());
    return categories;
}

} // namespace Tesmara
