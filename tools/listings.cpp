// The lists of the categories and of a category's units.
#include "commands.h"

#include "arguments.h"
#include "messages.h"
#include "output.h"

#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/query.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QJsonArray>
#include <QMap>

using namespace Tesmara;

namespace Command
{
namespace
{

QString roleOf(const UnitCategory &category, const Unit &unit)
{
    // TRANSLATORS: the roles of units in the list of a category's units.
    if (unit == category.defaultUnit())
        return tr("default");
    // TRANSLATORS: the roles of units in the list of a category's units.
    return category.mostCommonUnits().contains(unit) ? tr("common") : QString();
}

} // namespace

int categoriesCommand(const Options &options)
{
    const Converter converter;
    const QList<UnitCategory> categories = converter.categories();
    if (options.json) {
        QJsonArray json;
        for (const UnitCategory &category : categories) {
            QJsonObject entry = categoryJson(category);
            entry.insert(QStringLiteral("description"), category.description());
            entry.insert(QStringLiteral("defaultUnit"),
                         category.defaultUnit().isValid() ? QJsonValue(unitJson(category.defaultUnit())) : QJsonValue());
            entry.insert(QStringLiteral("unitCount"), int(category.units().size()));
            json.append(entry);
        }
        printJson(json);
        return Done;
    }
    // TRANSLATORS: the column headers of the list of categories.
    QList<QStringList> rows{{tr("ID"), tr("NAME"), tr("DEFAULT"), tr("UNITS"), tr("DESCRIPTION")}};
    for (const UnitCategory &category : categories) {
        rows.append({QString::number(category.id()), category.name(), category.defaultUnit().symbol(),
                     QString::number(category.units().size()), category.description()});
    }
    printTable(rows, {true, false, false, true, false});
    return Done;
}

int unitsCommand(const Options &options)
{
    const UnitCategory category = Query().category(*options.unitsOf);
    if (category.isNull())
        return fail(UsageError, tr("unknown category: %1; see tesmara --categories").arg(*options.unitsOf));

    // The names under which each unit is found, in the category's sorted order.
    QMap<UnitId, QStringList> names;
    for (const QString &name : category.allUnits())
        names[category.unit(name).id()].append(name);

    const QList<Unit> units = category.units();
    if (options.json) {
        QJsonArray unitsJson;
        for (const Unit &unit : units) {
            QJsonObject entry = unitJson(unit);
            entry.insert(QStringLiteral("common"), category.mostCommonUnits().contains(unit));
            entry.insert(QStringLiteral("default"), unit == category.defaultUnit());
            entry.insert(QStringLiteral("names"), QJsonArray::fromStringList(names.value(unit.id())));
            unitsJson.append(entry);
        }
        printJson(QJsonObject{{QStringLiteral("category"), categoryJson(category)},
                              {QStringLiteral("units"), unitsJson}});
        return Done;
    }
    // TRANSLATORS: the column headers of the list of a category's units.
    QList<QStringList> rows{{tr("ID"), tr("SYMBOL"), tr("NAME"), tr("ROLE"), tr("LOOKUP NAMES")}};
    for (const Unit &unit : units) {
        rows.append({QString::number(unit.id()), unit.symbol(), unit.description(), roleOf(category, unit),
                     listOf(names.value(unit.id()))});
    }
    printTable(rows, {true, false, false, false, false});
    return Done;
}

} // namespace Command
