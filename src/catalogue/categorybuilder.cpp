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

    // The rule's format texts ("%1 " + a text of the row) of every unit, each
    // ended by a NUL, in one array that the formats share.
    const auto hasException = [&table](UnitId id) {
        for (std::size_t i = 0; i < table.exceptionCount; ++i) {
            if (table.exceptions[i].id == id)
                return true;
        }
        return false;
    };
    qsizetype arenaSize = 0;
    std::size_t names = 0;
    for (std::size_t i = 0; i < table.rowCount; ++i) {
        // As many names as the untranslated synonyms have; a translation may
        // have a few more or less.
        for (const char *c = table.rows[i].synonyms; *c; ++c)
            names += *c == ';';
        ++names;
        if (!hasException(table.rows[i].id))
            arenaSize += qsizetype(std::strlen(table.rows[i].description) + std::strlen(table.rows[i].singular)) + 8;
    }
    category->unitsByName.reserve(names);
    QByteArray arena(arenaSize, Qt::Uninitialized);
    char *free = arena.data();
    const auto amount = [&arena, &free](const char *text) {
        char *begin = free;
        *free++ = '%';
        *free++ = '1';
        *free++ = ' ';
        const std::size_t size = std::strlen(text);
        std::memcpy(free, text, size + 1);
        free += size + 1;
        arena.data_ptr().d_ptr()->ref();
        return QByteArray(QByteArray::DataPointer(arena.data_ptr().d_ptr(), begin, qsizetype(size + 3)));
    };

    for (std::size_t i = 0; i < table.rowCount; ++i) {
        const UnitRow &row = table.rows[i];
        UnitFormats formats;
        if (hasException(row.id)) {
            formats = formatsOf(table, row);
        } else {
            formats.real = amount(row.description);
            formats.singular = amount(row.singular);
            formats.plural = formats.real;
        }
        const UnitFactory make = row.make ? row.make : makeUnit<UnitPrivate>;
        const UnitPrivate::Texts texts = UnitPrivate::packedUtf8(translatedText(table.symbolContext, row.symbol),
                                                                 translatedText(DescriptionContext, row.description),
                                                                 translatedText(SynonymsContext, row.synonyms));
        const Unit unit(make(table.id, row.id, row.factor, texts.symbol, texts.description, texts.synonyms,
                             symbolFormat,
                             LocalizedString::fromContext(TranslationDomain, realFormatContext, formats.real),
                             LocalizedString::fromPlural(TranslationDomain, integerFormatContext, formats.singular,
                                                         formats.plural)));
        registerUnit(category, row.role, unit);
    }
    return handle;
}

} // namespace Tesmara
