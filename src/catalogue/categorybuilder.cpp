#include "catalogue_p.h"

#include "../core/unit_p.h"
#include "../core/unitcategory_p.h"

#include <cstring>

namespace Tesmara
{

static QByteArray literal(const char *text)
{
    return QByteArray::fromRawData(text, int(std::strlen(text)));
}

static QByteArray amountOf(const char *text)
{
    return QByteArrayLiteral("%1 ") + text;
}

UnitFormats formatsOf(const CategoryTable &table, const UnitRow &row)
{
    for (std::size_t i = 0; i < table.exceptionCount; ++i) {
        const FormatException &exception = table.exceptions[i];
        if (exception.id == row.id)
            return {literal(exception.real), literal(exception.singular), literal(exception.plural)};
    }
    const QByteArray real = amountOf(row.description);
    return {real, amountOf(row.singular), real};
}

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
    const UnitCategory handle(category);

    const LocalizedString symbolFormat =
        LocalizedString::fromContext(TranslationDomain, literal(table.symbolFormatContext), literal(SymbolFormatText));
    // Owned once here, the contexts are shared by every unit's formats rather
    // than copied into each.
    const QByteArray realFormatContext(RealFormatContext);
    const QByteArray integerFormatContext(IntegerFormatContext);
    for (std::size_t i = 0; i < table.rowCount; ++i) {
        const UnitRow &row = table.rows[i];
        const UnitFormats formats = formatsOf(table, row);
        const UnitFactory make = row.make ? row.make : makeUnit<UnitPrivate>;
        const Unit unit(make(table.id, row.id, row.factor, translated(table.symbolContext, row.symbol),
                             translated(DescriptionContext, row.description),
                             translated(SynonymsContext, row.synonyms), symbolFormat,
                             LocalizedString::fromContext(TranslationDomain, realFormatContext, formats.real),
                             LocalizedString::fromPlural(TranslationDomain, integerFormatContext, formats.singular,
                                                         formats.plural)));
        registerUnit(category, row.role, unit);
    }
    return handle;
}

} // namespace Tesmara
