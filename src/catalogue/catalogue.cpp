// The list of the catalogue's tables, and how a table becomes a category: its
// rows, translated and with their formats, handed to the category builder.
#include "catalogue_p.h"

#include "../text/localizedstring_p.h"
#include "../core/unitcategory_p.h"

#include <QVarLengthArray>

namespace Tesmara
{

// Returns pointers to the tables themselves, not copies, in the order in which
// TESMARA_CATALOGUE_TABLES lists them. The tables are constants with static storage, so the caller
// must not delete them.
QList<const CategoryTable *> catalogueTables()
{
// Each expansion ends in a comma, which a braced list also accepts after its last element. The
// macro is undefined again right after its single use.
#define TESMARA_CATALOGUE_TABLE_ADDRESS(name) &name##Table,
    return {TESMARA_CATALOGUE_TABLES(TESMARA_CATALOGUE_TABLE_ADDRESS)};
#undef TESMARA_CATALOGUE_TABLE_ADDRESS
}

// Returns the first exception for the id, as a pointer into the table, or null when the general
// format rule applies. A table without exceptions may hold a null array, since a count of 0 keeps
// the loop from touching it.
static const FormatException *exceptionOf(const CategoryTable &table, UnitId id)
{
    for (std::size_t i = 0; i < table.exceptionCount; ++i) {
        if (table.exceptions[i].id == id)
            return &table.exceptions[i];
    }
    return nullptr;
}

// Works like exceptionOf(): the first entry for the id wins, and null means the unit has no
// further names, which sourceOf() turns into a synonym count of 1.
static const char *alternativeNamesOf(const CategoryTable &table, UnitId id)
{
    for (std::size_t i = 0; i < table.alternativeCount; ++i) {
        if (table.alternatives[i].id == id)
            return table.alternatives[i].names;
    }
    return nullptr;
}

namespace
{
// Formats for real and for whole amounts, kept together so that formatsOf() and sourceOf() draw on
// the same choice made in recipesOf().
struct FormatRecipes {
    UnitFormat::Recipe real;
    UnitFormat::Recipe integer;
};
} // namespace

// The rule of the formats, or the table's exception, as texts of the table.
static FormatRecipes recipesOf(const CategoryTable &table, const UnitRow &row)
{
    // An exception replaces all three texts at once, so it has to supply the real, the singular
    // and the plural one; nothing is taken from the row.
    if (const FormatException *exception = exceptionOf(table, row.id))
        return {{RealFormatContext, exception->real}, {IntegerFormatContext, exception->singular, exception->plural}};
    // The row's description is its plural name and serves both real amounts and the integer
    // plural. For SquareFoot this gives "square feet" for reals, "square foot" for the singular
    // and "square feet" for the plural. The true flags mark these texts as bare names.
    return {{RealFormatContext, row.description, nullptr, true},
            {IntegerFormatContext, row.singular, row.description, true, true}};
}

// Gives the texts in the order real, integer singular, integer plural, made from the table's own
// texts without translating them.
UnitFormats formatsOf(const CategoryTable &table, const UnitRow &row)
{
    const FormatRecipes formats = recipesOf(table, row);
    return {UnitFormat::textOf(formats.real.text, formats.real.textIsAmount),
            UnitFormat::textOf(formats.integer.text, formats.integer.textIsAmount),
            UnitFormat::textOf(formats.integer.plural, formats.integer.pluralIsAmount)};
}

// The row with its texts translated; the alternative names, untranslated,
// follow the synonyms.
static UnitSource sourceOf(const CategoryTable &table, const UnitRow &row)
{
    const char *alternatives = alternativeNamesOf(table, row.id);
    const FormatRecipes formats = recipesOf(table, row);
    // The count, not the second slot's content, says whether there are alternative names: 2 for
    // SquareFoot, 1 for Acre.
    return {row.id,
            row.factor,
            row.role,
            row.make,
            translatedPiece(table.symbolContext, row.symbol),
            translatedPiece(DescriptionContext, row.description),
            {translatedPiece(SynonymsContext, row.synonyms), alternatives ? alternatives : ""},
            alternatives ? 2 : 1,
            formats.real,
            formats.integer};
}

UnitCategory buildCategory(const CategoryTable &table)
{
    // A table may have no context, and its texts then go through the one-argument translated().
    const QString name = table.nameContext ? translated(table.nameContext, table.name) : translated(table.name);
    const QString description =
        table.nameContext ? translated(table.nameContext, table.description) : translated(table.description);
    auto *category = new UnitCategoryPrivate(table.id, name, description);
    // The untranslated texts stay with the category beside their translations, under the same
    // context that was used above.
    category->nameSource = {table.nameContext, table.name};
    category->descriptionSource = {table.nameContext, table.description};

    // Up to 64 rows fit without a heap allocation; the 26 area units do, and a longer table still
    // works.
    QVarLengthArray<UnitSource, 64> units;
    units.reserve(qsizetype(table.rowCount));
    for (std::size_t i = 0; i < table.rowCount; ++i)
        units.append(sourceOf(table, table.rows[i]));
    // Calls the overload that takes the prepared units. The array is local, so the pointer is good
    // only during this call.
    return buildCategory(category, table.symbolFormatContext, units.constData(), units.size());
}

} // namespace Tesmara
