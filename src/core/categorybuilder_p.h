// The one routine that makes the units of a category from their rows, for the
// catalogue's tables and the currency table alike: a builder translates the
// texts of its rows, makes its category's private data, and hands both over.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/unitcategory.h>

#include "unit_p.h"
#include "unittextpacker_p.h"

#include <new>
#include <utility>

namespace Tesmara
{
class UnitCategoryPrivate;

enum class Role { Plain, Common, Default };

// Creates the data of one unit in the category's block; the plain factor unit
// unless a row names a formula class.
using UnitFactory = UnitPrivate *(*)(UnitBlock &block, UnitPrivate::Parts &&parts);

template<typename UnitClass>
UnitPrivate *makeUnit(UnitBlock &block, UnitPrivate::Parts &&parts)
{
    // The block aligns its objects as UnitPrivate.
    static_assert(alignof(UnitClass) <= alignof(UnitPrivate));
    return new (block) UnitClass(std::move(parts));
}

// The message contexts and the symbol format shared by every category.
inline constexpr char RealFormatContext[] = "amount in units (real)";
inline constexpr char IntegerFormatContext[] = "amount in units (integer)";
inline constexpr char SymbolFormatText[] = "%1 %2";

// One unit as a builder hands it over: its texts already translated (or
// composed at run time), which need to live only until buildCategory()
// returns; the recipes' texts live as long as the library.
struct UnitSource {
    // The most texts that a unit's lookup names are joined from.
    static constexpr qsizetype MaxNameTexts = 5;

    UnitId id;
    double factor;
    Role role;
    UnitFactory make; // nullptr: a plain factor unit
    UnitTextPacker::Piece symbol;
    UnitTextPacker::Piece description;
    // Joined by ';'. A UTF-8 text may hold several names separated by ';'; a
    // UTF-16 one, composed at run time, is one name.
    UnitTextPacker::Piece names[MaxNameTexts];
    qsizetype nameTextCount;
    UnitFormat::Recipe realFormat;
    UnitFormat::Recipe integerFormat;
};

// A text of a row translated into the process's language now, with its
// source, so that the unit can give it in other languages too.
inline UnitTextPacker::Piece translatedPiece(const char *context, const char *text)
{
    UnitTextPacker::Piece piece(translatedText(context, text));
    piece.source = {context, text};
    return piece;
}

// Makes the count units in the order given and registers them in category by
// their roles; their symbols are formatted by "%1 %2" under symbolFormatContext.
// Returns the handle that owns category.
UnitCategory buildCategory(UnitCategoryPrivate *category, const char *symbolFormatContext, const UnitSource *units,
                           qsizetype count);

} // namespace Tesmara
