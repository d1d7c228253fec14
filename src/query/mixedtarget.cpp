#include "mixedtarget_p.h"

#include "queryreader_p.h"
#include "queryresult_p.h"
#include "unitnames_p.h"

#include "../core/unit_p.h"

#include <tesmara/converter.h>

#include <QRegularExpression>

namespace Tesmara
{
namespace
{

// The list at the end of the query, after its amount and an optional
// separator: names joined by "+" or ";", or words joined by "and".
const QRegularExpression &listPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^.*?\\S\\s*(?:\\s(?:in|to|as)\\s+|=\\s*|\\s)"
                       "(?<list>[^\\s+;]+(?:\\s*[+;]\\s*[^\\s+;]+)+|\\S+(?:\\s+and\\s+\\S+)+)\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QStringList namesOf(const QString &list)
{
    static const QRegularExpression joint(QStringLiteral("\\s*[+;]\\s*|\\s+and\\s+"));
    return list.split(joint);
}

// The primes also write feet and inches, and arc minutes and seconds.
Unit primeIn(const QString &name, CategoryId category)
{
    const Converter converter;
    if (name == u"\u2032" || name == u"'")
        return category == AngleCategory ? converter.unit(ArcMinute) : converter.unit(Foot);
    if (name == u"\u2033" || name == u"\"")
        return category == AngleCategory ? converter.unit(ArcSecond) : converter.unit(Inch);
    return Unit();
}

QList<Unit> readingsOf(const QString &name)
{
    const Converter converter;
    QList<Unit> units = exactReadings(converter, name);
    return units.isEmpty() ? UnitNames::instance().forgivingReadings(name).units : units;
}

Unit unitIn(const QString &name, CategoryId category)
{
    const Unit prime = primeIn(name, category);
    if (prime.categoryId() == category)
        return prime;
    for (const Unit &unit : readingsOf(name)) {
        if (unit.categoryId() == category)
            return unit;
    }
    return Unit();
}

QueryResult refusal(const QueryResult &read, QueryResult::Error error, const QString &name)
{
    auto *data = new QueryResultPrivate;
    data->error = error;
    data->unmatchedText = name;
    data->value = read.value();
    data->unitName = read.unitName();
    if (error == QueryResult::UnknownUnit)
        data->suggestions = UnitNames::instance().suggestions(name, {read.category().id()}, 3);
    return QueryResultPrivate::make(data);
}

} // namespace

std::optional<QueryResult> readWithMixedTarget(const QString &text, const QLocale &locale)
{
    const QRegularExpressionMatch match = listPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString list = match.captured(u"list");
    const QStringList names = namesOf(list);
    // The amount is read as if its target were the first unit alone, which
    // also decides the category of a name that several have.
    const QueryResult read = readQuery(text.left(match.capturedStart(u"list")) + names.front(), locale);
    if (!read.isValid())
        return read;
    // The first name was the amount's own unit ("5 km+mi"): no list of targets.
    if (read.targetKind() != QueryResult::UnitTarget)
        return std::nullopt;

    const CategoryId category = read.category().id();
    QList<Unit> units{read.target()};
    for (qsizetype i = 1; i < names.size(); ++i) {
        const Unit unit = unitIn(names[i], category);
        if (!unit.isValid())
            return refusal(read, readingsOf(names[i]).isEmpty() ? QueryResult::UnknownUnit
                                                                 : QueryResult::IncompatibleUnits,
                           names[i]);
        units.append(unit);
    }
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (!UnitPrivate::get(units[i])->convertsByFactor())
            return refusal(read, QueryResult::UnitsNotAdditive, names[i]);
    }

    auto *data = new QueryResultPrivate;
    data->error = QueryResult::NoError;
    data->value = read.value();
    data->parts = read.parts();
    data->unitName = read.unitName();
    data->readings = read.readings();
    data->ambiguous = read.isAmbiguous();
    data->targetKind = QueryResult::MixedUnitsTarget;
    data->targetName = list;
    data->mixedUnits = units;
    return QueryResultPrivate::make(data);
}

} // namespace Tesmara
