/*
 * Turns loosely typed amounts, units and targets from QML into library values, and wraps each
 * outcome, good or bad, in a ConversionResult. convert(), preferred() and mixed() begin with
 * readAmount(), which gives a number and the candidate units of a shared name, or a finished
 * error. convert() and mixed() then try the candidates in order until a category also has the
 * targets, whereas preferred() takes the first. Results are built by converted() and split(), and
 * their texts are formatted only when a getter is called.
 */
#include "qmlconverter.h"

#include "languagewatch_p.h"

#include <tesmara/preferredvalue.h>
#include <tesmara/query.h>
#include <tesmara/unitcategory.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace Tesmara::Quick
{

namespace
{

// The numeric types are listed one by one, so a bool is no number here: true as an amount becomes
// NaN in numberOf() and ends as InvalidAmount, although QVariant could convert it to 1.
bool isNumber(const QVariant &variant)
{
    switch (variant.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isString(const QVariant &variant)
{
    return variant.typeId() == QMetaType::QString;
}

// The amount as a number; NaN for anything that is none.
double numberOf(const QVariant &amount)
{
    if (isNumber(amount))
        return amount.toDouble();
    if (!isString(amount))
        return std::numeric_limits<double>::quiet_NaN();
    const QString text = amount.toString().trimmed();
    bool ok = false;
    // The C form goes first, so a text that both forms accept has the same value in every locale:
    // "1.234" is a little over one, even where the default locale groups thousands with a point.
    double number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        number = QLocale().toDouble(text, &ok);
    return ok ? number : std::numeric_limits<double>::quiet_NaN();
}

// Every unit that the name or id stands for, in ascending category id.
QList<Unit> readingsOf(const Tesmara::Converter &converter, const QVariant &unit)
{
    // A number is looked up as an id and gives at most one unit. A text goes to the name lookup
    // even when it consists of digits, and may give several.
    if (isNumber(unit)) {
        const Unit found = converter.unit(UnitId(unit.toInt()));
        return found.isValid() ? QList<Unit>{found} : QList<Unit>();
    }
    return isString(unit) ? converter.unitsForName(unit.toString().trimmed()) : QList<Unit>();
}

// True for undefined, for blank text and for types that are neither number nor text. A number
// never counts as blank, so 0 is looked up as an id and does not stand for the default unit.
bool namesNoUnit(const QVariant &target)
{
    return !isNumber(target) && (!isString(target) || target.toString().trimmed().isEmpty());
}

// The search stays within the given category. Callers take an invalid unit to mean that this
// category lacks the target, and go on to the next reading.
Unit targetIn(const UnitCategory &category, const QVariant &target)
{
    if (isNumber(target))
        return category.unit(UnitId(target.toInt()));
    if (namesNoUnit(target))
        return category.defaultUnit();
    return category.unit(target.toString().trimmed());
}

// Asks the whole catalogue instead of one category, which lets convert() tell a unit of another
// category (IncompatibleUnits) from a name that nothing has (UnknownTarget).
bool isKnownUnit(const Tesmara::Converter &converter, const QVariant &target)
{
    return !readingsOf(converter, target).isEmpty();
}

QString written(const QVariant &variant)
{
    return variant.toString().trimmed();
}

// The units of a mixed target, in the category of the amount's unit.
QList<Unit> unitsIn(const UnitCategory &category, const QVariant &targets)
{
    // A list from QML is used as it is, while a text is replaced by its pieces between the plus
    // signs: "ft+in" gives "ft" and "in".
    QVariantList list = targets.toList();
    if (isString(targets)) {
        list.clear();
        for (const QString &name : targets.toString().split(QLatin1Char('+')))
            list.append(name);
    }
    QList<Unit> units;
    for (const QVariant &target : std::as_const(list)) {
        // A blank piece, as at the end of "ft+", is refused here because targetIn() would put the
        // category's default unit in its place. One bad piece empties the whole list, so callers
        // never split into only some of the units asked for.
        const Unit unit = namesNoUnit(target) ? Unit() : targetIn(category, target);
        if (!unit.isValid())
            return {};
        units.append(unit);
    }
    return units;
}

// Reads the amount and the units its unit may be; the result that says why
// when either is missing.
std::optional<ConversionResult> readAmount(const Converter &converter, const QVariant &amount, const QVariant &unit,
                                           double &number, QList<Unit> &readings)
{
    // The amount is checked before the unit, so InvalidAmount wins when both are bad. After a
    // return of nullopt, number is not NaN and readings is not empty, which the callers'
    // readings.first() depends on.
    number = numberOf(amount);
    if (std::isnan(number))
        return ConversionResult(QmlConverter::InvalidAmount, QStringLiteral("not a number: ") + written(amount));
    readings = readingsOf(converter, unit);
    if (readings.isEmpty())
        return ConversionResult(QmlConverter::UnknownUnit, QStringLiteral("unknown unit: ") + written(unit));
    return std::nullopt;
}

} // namespace

ConversionResult QmlConverter::preferred(const QVariant &amount, const QVariant &unit, const QString &usage) const
{
    double number = 0;
    QList<Unit> readings;
    if (std::optional<ConversionResult> refused = readAmount(m_converter, amount, unit, number, readings))
        return *refused;
    const PreferredValue chosen(Value(number, readings.first()), usage);
    // An unusable value is told apart first; whatever else makes the choice invalid is reported as
    // an unknown usage.
    if (chosen.error() == PreferredValue::InvalidValue)
        return ConversionResult(InvalidAmount, chosen.errorString());
    if (!chosen.isValid())
        return ConversionResult(UnknownUsage, chosen.errorString());
    return ConversionResult::split(chosen.isMixed() ? chosen.split() : chosen.split(-1), chosen.isPreferred());
}

ConversionResult QmlConverter::mixed(const QVariant &amount, const QVariant &unit, const QVariant &targets,
                                     int decimals) const
{
    double number = 0;
    QList<Unit> readings;
    if (std::optional<ConversionResult> refused = readAmount(m_converter, amount, unit, number, readings))
        return *refused;
    // The first reading whose category has all the targets decides. If the split then fails, its
    // NoResult is returned and later readings are not tried.
    for (const Unit &reading : readings) {
        const QList<Unit> units = unitsIn(reading.category(), targets);
        if (!units.isEmpty())
            return ConversionResult::split(MixedValue(Value(number, reading), units, decimals));
    }
    return ConversionResult(IncompatibleUnits, QStringLiteral("%1 are not units of one category with %2")
                                                   .arg(targets.toStringList().join(QLatin1Char('+')), written(unit)));
}

QmlConverter::QmlConverter(QObject *parent)
    : QObject(parent)
{
    connect(new LanguageWatch(this), &LanguageWatch::changed, this, &QmlConverter::languageChanged);
}

ConversionResult QmlConverter::convert(const QVariant &amount, const QVariant &unit, const QVariant &target) const
{
    double number = 0;
    QList<Unit> readings;
    if (std::optional<ConversionResult> refused = readAmount(m_converter, amount, unit, number, readings))
        return *refused;
    // A shared name is settled by the target, and the first match is final even when the
    // conversion itself fails. With a blank target, the first category that has a default unit
    // wins.
    for (const Unit &reading : readings) {
        const UnitCategory category = reading.category();
        const Unit to = targetIn(category, target);
        if (!to.isValid())
            continue;
        return ConversionResult::converted(Value(number, reading), to);
    }
    // No reading had the target, so the messages name the category of the first one. The blank
    // target is asked about first, to get the message about the default unit and not the one about
    // an unknown name.
    const UnitCategory category = readings.first().category();
    if (namesNoUnit(target))
        return ConversionResult(UnknownTarget, category.name() + QStringLiteral(" has no default unit"));
    if (isKnownUnit(m_converter, target))
        return ConversionResult(IncompatibleUnits,
                                QStringLiteral("%1 is not a unit of %2").arg(written(target), category.name()));
    return ConversionResult(UnknownTarget, QStringLiteral("unknown unit: ") + written(target));
}

ConversionResult::ConversionResult()
    : m_error(QmlConverter::InvalidAmount)
    , m_errorString(QStringLiteral("nothing was converted"))
{
}

ConversionResult::ConversionResult(const Value &value)
    : m_value(value)
    , m_error(QmlConverter::NoError)
{
}

ConversionResult::ConversionResult(QmlConverter::Error error, const QString &errorString)
    : m_error(error)
    , m_errorString(errorString)
{
}

ConversionResult ConversionResult::converted(const Value &value, const Unit &target)
{
    const Value result = QueryResult::convert(value, target);
    if (!result.isValid())
        return ConversionResult(QmlConverter::NoResult,
                                QStringLiteral("%1 does not convert to %2").arg(value.unit().symbol(), target.symbol()));
    return ConversionResult(result);
}

ConversionResult ConversionResult::split(const MixedValue &mixed, bool preferred)
{
    if (!mixed.isValid())
        return ConversionResult(QmlConverter::NoResult,
                                QStringLiteral("%1 does not split into these units").arg(mixed.value().unit().symbol()));
    const QList<Value> parts = mixed.parts();
    // With several parts, the value holds the whole amount in the unit of the first: 66 inches
    // split into feet and inches has the number 5.5, while parts() lists 5 and 6.
    ConversionResult result(parts.size() == 1 ? parts.front() : mixed.value().convertTo(parts.front().unit()));
    result.m_mixed = mixed;
    result.m_preferred = preferred;
    return result;
}

bool ConversionResult::isValid() const
{
    return m_error == QmlConverter::NoError;
}

// The value stays null although the error is NoError. The getters recognise this kind by its
// expression text, so the expression must not be empty, or number() and text() would read the null
// value.
ConversionResult ConversionResult::inExpression(double number, const QString &expression)
{
    ConversionResult result{QmlConverter::NoError, QString()};
    result.m_number = number;
    result.m_expression = expression;
    return result;
}

double ConversionResult::number() const
{
    return m_expression.isEmpty() ? m_value.number() : m_number;
}

QString ConversionResult::text() const
{
    if (!m_expression.isEmpty()) {
        QLocale locale;
        // Group separators are left out and six significant digits kept: 12345.678 is written
        // 12345.7 in an English locale, not 12,345.7.
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        return locale.toString(m_number, 'g', 6) + QLatin1Char(' ') + m_expression;
    }
    if (!isValid())
        return QString();
    // A split that ends in one part is written as a plain value; the mixed form needs at least
    // two.
    return m_mixed.isValid() && m_mixed.parts().size() > 1 ? m_mixed.toString() : m_value.toString();
}

QString ConversionResult::symbolText() const
{
    if (!m_expression.isEmpty())
        return text();
    if (!isValid())
        return QString();
    return m_mixed.isValid() && m_mixed.parts().size() > 1 ? m_mixed.toSymbolString() : m_value.toSymbolString();
}

int ConversionResult::unitId() const
{
    return isValid() ? int(m_value.unit().id()) : -1;
}

int ConversionResult::error() const
{
    return m_error;
}

QString ConversionResult::errorString() const
{
    return m_errorString;
}

QVariantList ConversionResult::parts() const
{
    if (!isValid())
        return {};
    QVariantList list;
    for (const Value &part : m_mixed.isValid() ? m_mixed.parts() : QList<Value>{m_value}) {
        // The texts are formatted during this call, so a list that QML has stored keeps the
        // language it was built in.
        list.append(QVariantMap{{QStringLiteral("number"), part.number()},
                                {QStringLiteral("text"), part.toString()},
                                {QStringLiteral("symbolText"), part.toSymbolString()},
                                {QStringLiteral("unitId"), int(part.unit().id())}});
    }
    return list;
}

bool ConversionResult::isPreferred() const
{
    return m_preferred;
}

Value ConversionResult::value() const
{
    return m_value;
}

} // namespace Tesmara::Quick
