// A small category assembled by hand, as a builder would, for the core tests.
#pragma once

#include "text/localizedstring_p.h"
#include "core/unit_p.h"
#include "core/unitcategory_p.h"

#include <tesmara/unitcategory.h>

namespace HandBuilt
{
using namespace Tesmara;

// The factor is the size of one unit in the category's default unit. The categoryId alone does not
// make the unit a member: until a category adds it, converting a registry unit to it gives a null
// Conversion.
inline Unit makeUnit(UnitId id, double factor, const char *symbol, const char *description, const char *singular,
                     const char *synonyms, CategoryId categoryId = LengthCategory)
{
    // The description doubles as the plural noun, so "meters" gives "%1 meters" for real amounts
    // and integer plurals; singular serves only the integer text.
    const QByteArray plural = QByteArray("%1 ") + description;
    return UnitPrivate::handle(new UnitPrivate(categoryId, id, factor, QString::fromUtf8(symbol), QString::fromUtf8(description),
                                QString::fromUtf8(synonyms),
                                LocalizedString::fromContext(TranslationDomain, "test symbol format", "%1 %2"),
                                LocalizedString::fromContext(TranslationDomain, "amount in units (real)", plural),
                                LocalizedString::fromPlural(TranslationDomain, "amount in units (integer)",
                                                            QByteArray("%1 ") + singular, plural)));
}

// Meters (default), kilometers, and a unit with an empty symbol; "shared" names
// both the kilometer and, registered later, the furlong.
struct Lengths {
    // Must stay declared before category, whose initializer wraps this pointer; the handles then
    // keep the object alive, so nothing here deletes it.
    UnitCategoryPrivate *data = new UnitCategoryPrivate(LengthCategory, QStringLiteral("Length"), QStringLiteral("Length"));
    UnitCategory category = UnitCategoryPrivate::handle(data);
    Unit meter = makeUnit(Meter, 1.0, "m", "meters", "meter", "meter;meters;m");
    Unit kilometer = makeUnit(Kilometer, 1000.0, "km", "kilometers", "kilometer", "kilometer;;kilometers;km;shared;");
    // Borrows the id Mile, so look it up by symbol or factor: 2.5 km is 2.5 * 1000 / 201.168,
    // about 12.43 furlongs.
    Unit furlong = makeUnit(Mile, 201.168, "fur", "furlongs", "furlong", "furlong;Furlong;shared;two words");
    Unit blank = makeUnit(Yard, 0.9144, "", "blanks", "blank", "blank");

    Lengths()
    {
        data->addDefaultUnit(meter);
        data->addCommonUnit(kilometer);
        data->addUnit(furlong);
        data->addUnit(blank);
    }
};

} // namespace HandBuilt
