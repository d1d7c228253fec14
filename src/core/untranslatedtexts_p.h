// The catalogue's texts before translation, found by id in its tables: stable
// names for clients that write files or talk to other programs. The registry,
// which knows every table, defines them.
#pragma once

#include <tesmara/ids.h>

namespace Tesmara
{

// The untranslated name of the catalogue's category with this id; nullptr for
// an id that the catalogue does not have.
const char *untranslatedCategoryName(CategoryId id);
// The untranslated symbol of the catalogue's unit with this id in that
// category; nullptr for a unit that the catalogue does not have.
const char *untranslatedUnitSymbol(CategoryId category, UnitId id);

} // namespace Tesmara
