/*
 * Finds the source texts of categories and units by comparing ids along their tables. Currencies
 * have a table of their own, so both lookups deal with that category before they ask tableOf() for
 * a catalogue table. An id that matches nothing gives nullptr, which callers have to expect.
 */
#include "../core/untranslatedtexts_p.h"

#include "../catalogue/catalogue_p.h"
#include "../currency/currencytable_p.h"

namespace Tesmara
{

static const CategoryTable *tableOf(CategoryId id)
{
    for (const CategoryTable *table : catalogueTables()) {
        if (table->id == id)
            return table;
    }
    return nullptr;
}

const char *untranslatedCategoryName(CategoryId id)
{
    if (id == CurrencyCategory)
        return CurrencyNameText;
    const CategoryTable *table = tableOf(id);
    return table ? table->name : nullptr;
}

const char *untranslatedUnitSymbol(CategoryId category, UnitId id)
{
    // Returns even without a match, so a currency lookup does not go on to the catalogue tables.
    if (category == CurrencyCategory) {
        const CurrencyTable &currencies = currencyTable();
        for (std::size_t i = 0; i < currencies.rowCount; ++i) {
            if (currencies.rows[i].id == id)
                return currencies.rows[i].code;
        }
        return nullptr;
    }
    if (const CategoryTable *table = tableOf(category)) {
        for (std::size_t i = 0; i < table->rowCount; ++i) {
            if (table->rows[i].id == id)
                return table->rows[i].symbol;
        }
    }
    return nullptr;
}

} // namespace Tesmara
