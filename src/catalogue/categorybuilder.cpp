/*
 * Turns one catalogue table into a finished category in two passes over its rows. The first pass
 * translates the texts and adds up how much text, how many names and how much unit storage they
 * need. The category's indexes, the text packer and the unit block are then sized once from those
 * sums. The second pass packs each row's texts, makes the unit in the block and registers it by
 * its role. Both passes walk the same rows in the same order, and a quantity that the second pass
 * uses has to be counted in the first.
 */
#include "catalogue_p.h"

#include "../core/unit_p.h"
#include "../core/unitcategory_p.h"
#include "../core/unittextpacker_p.h"

#include <QVarLengthArray>

#include <cstring>

namespace Tesmara
{

// Owned once, the text is shared by the symbol formats of every category
// rather than copied into each.
static const QByteArray &symbolFormatText()
{
    // Initialised by the first call, which the language makes safe between threads; later calls
    // return the same object.
    static const QByteArray text(SymbolFormatText);
    return text;
}

// A linear search suits these short lists; null selects the general rule.
static const FormatException *exceptionOf(const CategoryTable &table, UnitId id)
{
    for (std::size_t i = 0; i < table.exceptionCount; ++i) {
        if (table.exceptions[i].id == id)
            return &table.exceptions[i];
    }
    return nullptr;
}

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
struct FormatRecipes {
    UnitFormat::Recipe real;
    UnitFormat::Recipe integer;
};
} // namespace

// The rule of the formats, or the table's exception, as texts of the table.
static FormatRecipes recipesOf(const CategoryTable &table, const UnitRow &row)
{
    if (const FormatException *exception = exceptionOf(table, row.id))
        return {{RealFormatContext, exception->real}, {IntegerFormatContext, exception->singular, exception->plural}};
    return {{RealFormatContext, row.description, nullptr, true},
            {IntegerFormatContext, row.singular, row.description, true, true}};
}

UnitFormats formatsOf(const CategoryTable &table, const UnitRow &row)
{
    const FormatRecipes formats = recipesOf(table, row);
    return {UnitFormat::textOf(formats.real.text, formats.real.textIsAmount),
            UnitFormat::textOf(formats.integer.text, formats.integer.textIsAmount),
            UnitFormat::textOf(formats.integer.plural, formats.integer.pluralIsAmount)};
}

// Units are registered in row order. The switch has no default branch, so a compiler can warn when
// a new role is not handled.
static void registerUnit(UnitCategoryPrivate *category, Role role, const Unit &unit)
{
    switch (role) {
    case Role::Plain:
        category->addUnit(unit);
        break;
    case Role::Common:
        category->addCommonUnit(unit);
        break;
    case Role::Default:
        category->addDefaultUnit(unit);
        break;
    }
}

UnitCategory buildCategory(const CategoryTable &table)
{
    const QString name = table.nameContext ? translated(table.nameContext, table.name) : translated(table.name);
    const QString description =
        table.nameContext ? translated(table.nameContext, table.description) : translated(table.description);
    auto *category = new UnitCategoryPrivate(table.id, name, description);
    // The handle is taken before the category is filled; the units are added through the raw
    // pointer, and the handle is what the caller gets.
    const UnitCategory handle = UnitCategoryPrivate::handle(category);

    // Made once per table and given to each of its units.
    const LocalizedString symbolFormat =
        LocalizedString::fromContext(TranslationDomain, QByteArray(table.symbolFormatContext), symbolFormatText());

    // Every row's texts translated first, so that the texts of all units go
    // into one buffer and the indexes are made at their final size. The
    // alternative names, untranslated, follow the synonyms.
    struct Texts {
        UnitTextPacker::Piece symbol;
        UnitTextPacker::Piece description;
        // The translated synonyms, then the alternative names if the row has any.
        UnitTextPacker::Piece names[2];
        // 1 or 2; an unused second piece is empty and is skipped by this count.
        qsizetype nameTextCount;
    };
    QVarLengthArray<Texts, 64> texts;
    texts.reserve(qsizetype(table.rowCount));
    qsizetype room = 0;
    qsizetype common = 0;
    std::size_t names = 0;
    // Formula units may be a little larger than plain ones.
    std::size_t unitsSize = 0;
    for (std::size_t i = 0; i < table.rowCount; ++i) {
        const UnitRow &row = table.rows[i];
        // Allows for alignment gaps, with more room for rows that have their own factory. Binary
        // data has 34 rows, 14 of them with one: 34 unit sizes plus 14 * 3 + 20 = 62 alignments.
        unitsSize += sizeof(UnitPrivate) + (row.make ? 3 : 1) * alignof(UnitPrivate);
        // The default unit counts as common too: the angle table's one default and three common
        // rows give 4.
        common += row.role != Role::Plain;
        const char *alternatives = alternativeNamesOf(table, row.id);
        const Texts &unitTexts = texts.emplace_back(Texts{translatedText(table.symbolContext, row.symbol),
                                                          translatedText(DescriptionContext, row.description),
                                                          {translatedText(SynonymsContext, row.synonyms),
                                                           alternatives ? alternatives : ""},
                                                          alternatives ? 2 : 1});
        // Starts with the separators between the name texts: none for one text, one for two.
        qsizetype namesSize = unitTexts.nameTextCount - 1;
        for (qsizetype n = 0; n < unitTexts.nameTextCount; ++n) {
            namesSize += unitTexts.names[n].size;
            names += UnitTextPacker::nameCount(unitTexts.names[n]);
        }
        room += UnitTextPacker::room(unitTexts.symbol.size, unitTexts.description.size, namesSize);
    }
    // Must come after the counting loop and before the first unit is registered, or the indexes
    // would grow while being filled.
    category->reserve(qsizetype(table.rowCount), common, names);

    UnitTextPacker packer(room);
    UnitBlock block(unitsSize);
    for (std::size_t i = 0; i < table.rowCount; ++i) {
        const UnitRow &row = table.rows[i];
        const FormatRecipes formats = recipesOf(table, row);
        // A row without a factory becomes a plain unit, which converts by its factor.
        const UnitFactory make = row.make ? row.make : makeUnit<UnitPrivate>;
        // The index matches the row because the first pass appended exactly one entry per row.
        const Texts &unitTexts = texts[qsizetype(i)];
        UnitPrivate::Texts packed =
            packer.pack(unitTexts.symbol, unitTexts.description, unitTexts.names, unitTexts.nameTextCount);
        // The packed texts are moved into the unit, so they must not be read after this.
        const Unit unit = UnitPrivate::handle(make(block, {table.id, row.id, row.factor, std::move(packed),
                                                           symbolFormat, formats.real, formats.integer}));
        registerUnit(category, row.role, unit);
    }
    return handle;
}

} // namespace Tesmara
