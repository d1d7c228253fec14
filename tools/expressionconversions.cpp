// Converting an amount whose units are expressions ("1 N*m in J",
// "1 kWh/100 km in Wh/km"): a result in a catalogued unit prints as any
// other; one in another expression as its number and the expression in
// symbols.
#include "commands.h"

#include "arguments.h"
#include "messages.h"
#include "output.h"

#include <tesmara/query.h>
#include <tesmara/unitcategory.h>
#include <tesmara/unitexpression.h>
#include <tesmara/value.h>

#include <QJsonArray>
#include <QLocale>

#include <cmath>

using namespace Tesmara;

namespace Command
{
namespace
{

double rounded(double number, int precision)
{
    if (precision < 0)
        return number;
    const double scale = std::pow(10.0, precision);
    return std::round(number * scale) / scale;
}

QJsonObject expressionJson(const UnitExpression &expression)
{
    QJsonObject json = expression.unit().isValid() ? unitJson(expression.unit()) : QJsonObject();
    json.insert(QStringLiteral("expression"), expression.symbolText());
    json.insert(QStringLiteral("dimension"), expression.dimensionText());
    return json;
}

} // namespace

int convertExpressions(const QueryResult &result, const Options &options)
{
    const UnitExpression from = result.expression();
    const UnitExpression to = result.targetExpression();
    const double number = rounded(result.convertedAmount(), options.precision);
    QString text;
    QJsonObject converted;
    if (to.unit().isValid()) {
        const Value value(number, to.unit());
        text = formatValue(value, options);
        converted = valueJson(value, options);
    } else {
        const int digits = options.precision < 0 ? 6 : QLocale::FloatingPointShortest;
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        text = locale.toString(number, 'g', digits) + QLatin1Char(' ') + to.symbolText();
        converted.insert(QStringLiteral("number"), number);
        converted.insert(QStringLiteral("text"), text);
    }
    converted.insert(QStringLiteral("expression"), to.symbolText());

    const UnitCategory fromCategory = from.category();
    const UnitCategory toCategory = to.category();
    const bool sharedDimension = !fromCategory.isNull() && !toCategory.isNull() && fromCategory != toCategory;
    if (options.json) {
        QJsonObject source = expressionJson(from);
        source.insert(QStringLiteral("number"), result.amount());
        const QJsonObject json{
            {QStringLiteral("category"), fromCategory.isNull() ? QJsonValue() : QJsonValue(categoryJson(fromCategory))},
            {QStringLiteral("from"), source},
            {QStringLiteral("ambiguous"), false},
            {QStringLiteral("results"), QJsonArray{converted}}};
        printJson(json);
        return Done;
    }
    out() << text << '\n';
    out().flush();
    if (sharedDimension) {
        // TRANSLATORS: %1 and %2 are category names, such as Torque and Energy;
        // %3 their dimension in SI base units, such as kg·m²/s².
        note(tr("%1 and %2 share the dimension %3").arg(fromCategory.name(), toCategory.name(), from.dimensionText()));
    }
    return Done;
}

} // namespace Command
