// The currency catalogue as data: one row per currency with its code, fixed
// factor, role, name, lookup texts and territory, and a second table with the
// formats, and the builder of the category from them. Tools walk both tables
// to collect the translatable texts.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/unitcategory.h>

#include "../core/categorybuilder_p.h"

#include <QByteArray>
#include <QLocale>

#include <cstddef>

namespace Tesmara
{

struct CurrencyRow {
    UnitId id;
    const char *code; // the symbol, never translated
    double factor; // euros per unit; NaN until the exchange-rate table sets it
    Role role;
    const char *name;
    const char *synonyms;
    QLocale::Territory territory; // AnyTerritory: no territory name among the lookup names
    const char *sign; // nullptr for all but four currencies
    const char *synonymsContext; // nullptr: "<code> <name> - unit synonyms for matching user input"
};

struct CurrencyFormatRow {
    UnitId id;
    const char *singular;
    const char *plural;
    const char *real = nullptr; // nullptr: the same text as the plural
};

struct CurrencyTable {
    const CurrencyRow *rows;
    const CurrencyFormatRow *formats; // formats[i] belongs to rows[i]
    std::size_t rowCount;
};

const CurrencyTable &currencyTable();

// Builds the category from the table, translating its texts now.
UnitCategory createCurrencyCategory();

// The message contexts and the category's untranslated texts.
inline constexpr char CurrencyNameText[] = "Currency";
inline constexpr char CurrencyDescriptionText[] = "From ECB";
inline constexpr char CurrencyNameContext[] = "currency name";
inline constexpr char CurrencySymbolFormatContext[] = "%1 value, %2 unit symbol (currency)";

// The context under which a row's synonym text is translated.
QByteArray synonymsContextOf(const CurrencyRow &row);
// The real format of a row, which for all currencies but one equals the plural.
inline const char *realFormatOf(const CurrencyFormatRow &formats)
{
    return formats.real ? formats.real : formats.plural;
}

} // namespace Tesmara
