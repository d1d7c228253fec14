/*
 * Offers the library's query reader to QML. read() parses a text once, and the result object
 * answers its getters from the stored QueryResult. Units are handed out as property maps and
 * conversions as ConversionResult values. The lists of readings, targets and results are built
 * anew on each call, so a caller that needs one repeatedly does better to keep it.
 */
#include "qmlquery.h"

#include <tesmara/unitcategory.h>

#include <QLocale>
#include <QVariantMap>

namespace Tesmara::Quick
{

namespace
{

QVariantMap unitProperties(const Unit &unit)
{
    const UnitCategory category = unit.category();
    return {{QStringLiteral("unitId"), int(unit.id())},
            {QStringLiteral("symbol"), unit.symbol()},
            {QStringLiteral("description"), unit.description()},
            {QStringLiteral("categoryId"), int(unit.categoryId())},
            {QStringLiteral("categoryName"), category.name()},
            {QStringLiteral("common"), category.mostCommonUnits().contains(unit)}};
}

QVariantList unitList(const QList<Unit> &units)
{
    QVariantList list;
    list.reserve(units.size());
    for (const Unit &unit : units)
        list.append(unitProperties(unit));
    return list;
}

} // namespace

QmlQuery::QmlQuery(QObject *parent)
    : QObject(parent)
{
}

QmlQueryResult QmlQuery::read(const QString &text) const
{
    // The Query is made for this call with the default locale of the moment, so a changed default
    // applies from the next read on.
    return QmlQueryResult(Tesmara::Query(QLocale()).read(text));
}

QStringList QmlQuery::completions(const QString &prefix, int limit) const
{
    return Tesmara::Query(QLocale()).completions(prefix, limit);
}

QmlQueryResult::QmlQueryResult(const Tesmara::QueryResult &result)
    : m_result(result)
{
}

bool QmlQueryResult::isValid() const
{
    return m_result.isValid();
}

int QmlQueryResult::error() const
{
    return m_result.error();
}

QString QmlQueryResult::errorString() const
{
    return m_result.errorString();
}

QString QmlQueryResult::unmatchedText() const
{
    return m_result.unmatchedText();
}

QStringList QmlQueryResult::suggestions() const
{
    return m_result.suggestions();
}

double QmlQueryResult::amount() const
{
    return m_result.amount();
}

int QmlQueryResult::unitId() const
{
    return m_result.unit().id();
}

QString QmlQueryResult::unitName() const
{
    return m_result.unitName();
}

int QmlQueryResult::categoryId() const
{
    return m_result.category().id();
}

QVariantList QmlQueryResult::readings() const
{
    return unitList(m_result.readings());
}

bool QmlQueryResult::isAmbiguous() const
{
    return m_result.isAmbiguous();
}

int QmlQueryResult::targetKind() const
{
    return m_result.targetKind();
}

QString QmlQueryResult::targetName() const
{
    return m_result.targetName();
}

QVariantList QmlQueryResult::targets() const
{
    return unitList(m_result.targets());
}

QVariantList QmlQueryResult::results() const
{
    // An expression gives exactly one result, and targets() plays no part in it. When the target
    // expression amounts to a catalogued unit, the result carries that unit; otherwise it has just
    // the number and the symbols.
    if (m_result.isExpression()) {
        const Unit target = m_result.targetExpression().unit();
        const double number = m_result.convertedAmount();
        return {QVariant::fromValue(target.isValid()
                                        ? ConversionResult(Value(number, target))
                                        : ConversionResult::inExpression(number, m_result.targetExpression().symbolText()))};
    }
    // The results follow the order of targets(), so equal indexes belong together. A target that
    // does not convert keeps its place as a NoResult entry, and a query without targets gives an
    // empty list.
    QVariantList list;
    for (const Unit &target : m_result.targets())
        list.append(QVariant::fromValue(ConversionResult::converted(m_result.value(), target)));
    return list;
}

QString QmlQueryResult::expression() const
{
    return m_result.isExpression() ? m_result.expression().symbolText() : QString();
}

} // namespace Tesmara::Quick
