// The categories of the registry. The core only declares the function: it is
// defined above the core, catalogue and currency (src/registry), which it
// puts together, so that the core includes none of them.
#pragma once

#include <tesmara/unitcategory.h>

#include <QList>

namespace Tesmara
{

// Every built-in category, newly built, with its texts translated now.
QList<UnitCategory> builtInCategories();

} // namespace Tesmara
