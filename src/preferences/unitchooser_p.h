// ICU's choice of units for a quantity, a usage and a territory, learnt once
// and then looked up: the thresholds at which its answer changes.
#pragma once

#include <tesmara/ids.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Tesmara
{

// What ICU answers for amounts from `from` on (in the quantity's input unit,
// by size): its unit identifier, such as "foot-and-inch".
struct UnitStep {
    double from;
    QByteArray identifier;
};

// The answers for every size, the smallest first; the first step starts at 0.
using UnitSteps = QList<UnitStep>;

// The steps for the category's quantity, the usage and the territory code
// (such as "US", or "001" for the world), learnt from ICU at the first call
// for them and shared by the later ones, from any thread. Empty for a
// category that CLDR does not cover.
UnitSteps unitSteps(CategoryId category, const QString &usage, const QByteArray &territory);

// The identifier that ICU answers for the size, looked up in the steps.
QByteArray identifierForSize(const UnitSteps &steps, double size);

// The usages that CLDR has for the category's quantity, as
// PreferredValue::usages() lists them.
QStringList cldrUsages(CategoryId category);

} // namespace Tesmara
