#include "categorybuilder_p.h"
#include "../text/localizedstring_p.h"
#include "unitcategory_p.h"

namespace Tesmara
{

// Owned once, the text is shared by the symbol formats of every category
// rather than copied into each.
static const QByteArray &symbolFormatText()
{
    static const QByteArray text(SymbolFormatText);
    return text;
}

// For the room that the indexes reserve.
static std::size_t nameCountOf(const UnitTextPacker::Piece &names)
{
    return names.utf8 ? UnitTextPacker::nameCount(names) : 1;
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

UnitCategory buildCategory(UnitCategoryPrivate *category, const char *symbolFormatContext, const UnitSource *units,
                           qsizetype count)
{
    const UnitCategory handle = UnitCategoryPrivate::handle(category);
    // The builder translated the texts in the process's language just now.
    category->textLanguages = &TextLocale().languages();
    const LocalizedString symbolFormat =
        LocalizedString::fromContext(TranslationDomain, QByteArray(symbolFormatContext), symbolFormatText());

    // Every unit's size first, so that the texts of all units go into one
    // buffer, the units into one block, and the indexes are made at their
    // final size.
    qsizetype room = 0;
    qsizetype common = 0;
    std::size_t names = 0;
    // Formula units may be a little larger than plain ones.
    std::size_t unitsSize = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const UnitSource &unit = units[i];
        unitsSize += sizeof(UnitPrivate) + (unit.make ? 3 : 1) * alignof(UnitPrivate);
        common += unit.role != Role::Plain;
        qsizetype namesSize = unit.nameTextCount - 1;
        for (qsizetype n = 0; n < unit.nameTextCount; ++n) {
            namesSize += unit.names[n].size;
            names += nameCountOf(unit.names[n]);
        }
        room += UnitTextPacker::room(unit.symbol.size, unit.description.size, namesSize);
    }
    category->reserve(count, common, names);

    UnitTextPacker packer(room);
    UnitBlock block(unitsSize);
    for (qsizetype i = 0; i < count; ++i) {
        const UnitSource &source = units[i];
        const UnitFactory make = source.make ? source.make : makeUnit<UnitPrivate>;
        UnitPrivate::Texts texts = packer.pack(source.symbol, source.description, source.names, source.nameTextCount);
        const Unit unit = UnitPrivate::handle(make(block, {category->id, source.id, source.factor, std::move(texts),
                                                           symbolFormat, source.realFormat, source.integerFormat,
                                                           source.symbol.source, source.description.source,
                                                           source.names[0].source}));
        UnitPrivate::get(unit)->textLanguages = category->textLanguages;
        registerUnit(category, source.role, unit);
    }
    return handle;
}

} // namespace Tesmara
