// The meeting of CLDR's units with the catalogue's: which CLDR quantity each
// category is, the unit its amounts go to ICU in, and which catalogue unit
// each CLDR unit identifier is.
#pragma once

#include <tesmara/ids.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace Tesmara
{

struct CldrQuantity {
    CategoryId category;
    const char *quantity; // CLDR's name, as in its unitPreferenceData
    UnitId input; // the unit in which amounts go to ICU
};

// The quantity of the category; nullptr for a category that CLDR does not cover.
const CldrQuantity *cldrQuantity(CategoryId category);
// Every quantity of the table, in category order.
QList<CldrQuantity> cldrQuantities();

// The catalogue's unit for a simple CLDR identifier such as "foot";
// InvalidUnit for one the catalogue lacks or the table does not know.
UnitId unitForCldrIdentifier(QByteArrayView identifier);
// Whether the table knows the identifier, mapped or listed as missing.
bool isKnownCldrIdentifier(QByteArrayView identifier);
// The simple identifiers of a mixed one ("foot-and-inch": "foot", "inch"),
// or the one simple identifier.
QList<QByteArrayView> cldrIdentifierParts(QByteArrayView identifier);
// The CLDR identifier of a unit of the table; empty for others.
QByteArray cldrIdentifier(UnitId unit);

} // namespace Tesmara
