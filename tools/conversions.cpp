// Converting an amount given on the command line.
#include "commands.h"

#include "arguments.h"
#include "messages.h"
#include "output.h"

#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/mixedvalue.h>
#include <tesmara/preferredvalue.h>
#include <tesmara/query.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QDate>
#include <QJsonArray>
#include <QLocale>
#include <QMetaEnum>

#include <algorithm>
#include <cmath>

using namespace Tesmara;

namespace Command
{

bool hasFactor(const Unit &unit)
{
    return !std::isnan(unit.toDefault(1.0));
}

namespace
{

QString unitLabel(const Unit &unit)
{
    return QStringLiteral("%1 (%2)").arg(unit.description(), unit.symbol());
}

// The amount as the user's locale writes it, for messages.
QString amountText(double amount)
{
    return QLocale().toString(amount, 'g', QLocale::FloatingPointShortest);
}

int reportMissingRate(const Unit &unit)
{
    const QDate ratesDate = Currency::conversionTableDate();
    QString reason;
    if (!Currency::lastConversionTableUpdate().isValid())
        reason = tr("no rates have been downloaded yet; run tesmara --update-rates");
    else if (!ratesDate.isValid())
        reason = tr("the cached rates cannot be read; run tesmara --update-rates");
    else
        reason = tr("the rates of %1 have none").arg(ratesDate.toString(Qt::ISODate));
    return fail(NoResult, tr("no exchange rate for %1: %2").arg(unitLabel(unit), reason),
                {QStringLiteral("NoExchangeRate"), {}, -1, {}});
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names) {
        // TRANSLATORS: a unit's name in quotes, in a list of names.
        quoted.append(tr("\"%1\"").arg(name));
    }
    return listOf(quoted);
}

int reportQueryError(const QueryResult &result)
{
    const QString text = result.unmatchedText();
    const ErrorDetails details{QString::fromLatin1(QMetaEnum::fromType<QueryResult::Error>().valueToKey(result.error())),
                               text, result.unmatchedPosition(), result.suggestions()};
    const auto fail = [&details](int status, const QString &message) {
        return Command::fail(status, message, details);
    };
    switch (result.error()) {
    case QueryResult::NoError:
        break;
    case QueryResult::EmptyQuery:
        return fail(UsageError, tr("expected AMOUNT UNIT [TARGET]; see tesmara --help"));
    case QueryResult::NoAmount:
        return fail(UsageError, tr("not a number: %1").arg(text));
    case QueryResult::NoUnit:
        // TRANSLATORS: %1 is an amount or a word such as "to" as the user wrote it.
        return fail(UsageError, tr("expected a unit after %1").arg(text));
    case QueryResult::UnknownUnit:
        if (result.suggestions().isEmpty())
            return fail(UsageError, tr("unknown unit: %1").arg(text));
        // TRANSLATORS: %2 is a list of one to three names, each in quotes.
        return fail(UsageError, tr("unknown unit: %1; did you mean %2?").arg(text, quotedList(result.suggestions())));
    case QueryResult::IncompatibleUnits:
        if (result.suggestions().isEmpty())
            return fail(UsageError, tr("%1 is not a unit of %2").arg(text, result.category().name()));
        // TRANSLATORS: %1 is the target unit, %2 the amount's category, %3 a list of one to three names, each
        // in quotes, of units that differ in letter case from the amount's or the target's.
        return fail(UsageError, tr("%1 is not a unit of %2; did you mean %3?")
                                    .arg(text, result.category().name(), quotedList(result.suggestions())));
    case QueryResult::MixedCompound:
        // TRANSLATORS: in a sum of amounts such as "3 ft 2 kg": %1 is the unit that does not fit, %2 the
        // category of the first, %3 the first unit's name.
        return fail(UsageError, tr("%1 is not a unit of %2 and cannot be added to %3")
                                    .arg(text, result.category().name(), result.unitName()));
    case QueryResult::UnitsNotAdditive:
        return fail(UsageError, tr("amounts in %1 do not add up with others; give a single amount").arg(text));
    case QueryResult::BelowAbsoluteZero:
        return fail(UsageError, tr("%1 is below absolute zero").arg(text));
    }
    return fail(UsageError, result.errorString());
}

// A name other than the one written that reads as this unit alone: its
// symbol, else the longest that begins its name in lists, and so is in its
// language and number ("millisecond" for "milliseconds"), else that name,
// else the shortest; empty when every name of the unit is shared with a unit
// that goes first.
QString soleName(const Query &query, const Unit &unit, const QString &written)
{
    const UnitCategory category = unit.category();
    QStringList names;
    for (const QString &name : category.allUnits()) {
        if (category.unit(name) == unit && name != written)
            names.append(name);
    }
    const QString description = unit.description();
    const auto rank = [&](const QString &name) {
        if (name == unit.symbol())
            return 0;
        if (name == description)
            return 2;
        return description.startsWith(name) ? 1 : 3;
    };
    std::stable_sort(names.begin(), names.end(), [&rank](const QString &a, const QString &b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return rank(a) == 1 ? a.size() > b.size() : a.size() < b.size();
    });
    for (const QString &name : std::as_const(names)) {
        const QueryResult reading = query.read(QStringLiteral("1 ") + name);
        if (reading.isValid() && !reading.isAmbiguous() && reading.unit() == unit)
            return name;
    }
    return QString();
}

// The symbol of a target that makes the query read the name as this unit:
// the default unit, a common unit, or the unit of the shortest name.
QString targetChoosing(const Query &query, const QString &name, const Unit &unit)
{
    const UnitCategory category = unit.category();
    QList<Unit> candidates = category.units();
    std::stable_sort(candidates.begin(), candidates.end(), [&category](const Unit &a, const Unit &b) {
        const auto rank = [&category](const Unit &u) {
            return u == category.defaultUnit() ? 0 : category.mostCommonUnits().contains(u) ? 1 : 2;
        };
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return rank(a) == 2 && a.description().size() < b.description().size();
    });
    for (const Unit &target : std::as_const(candidates)) {
        if (target == unit)
            continue;
        const QueryResult reading = query.read(QStringLiteral("1 %1 in %2").arg(name, target.symbol()));
        if (reading.isValid() && !reading.isAmbiguous() && reading.unit() == unit)
            return target.symbol();
    }
    return QString();
}

// Tells on standard error which other units the name stands for, and how to
// ask for each.
void noteOtherReadings(const Query &query, const QueryResult &result)
{
    for (const Unit &reading : result.readings()) {
        if (reading == result.unit())
            continue;
        const QString label = QStringLiteral("%1 (%2)").arg(reading.description(), reading.category().name());
        if (const QString name = soleName(query, reading, result.unitName()); !name.isEmpty()) {
            // TRANSLATORS: %1 is a unit's name as the user wrote it, %2 another unit it names, with that
            // unit's category, %3 a name of that unit alone.
            note(tr("\"%1\" also names %2; write \"%3\" for it").arg(result.unitName(), label, name));
        } else if (const QString target = targetChoosing(query, result.unitName(), reading); !target.isEmpty()) {
            // TRANSLATORS: %1 is a unit's name as the user wrote it, %2 another unit it names, with that
            // unit's category, %3 that category, %4 the symbol of one of its units.
            note(tr("\"%1\" also names %2; convert to a unit of %3 such as \"%4\" for it")
                     .arg(result.unitName(), label, reading.category().name(), target));
        } else {
            note(tr("\"%1\" also names %2").arg(result.unitName(), label));
        }
    }
}

// Tells on standard error how the names with a reading rule were read, and
// how to write the other units they may mean.
void noteReadingRules(const QueryResult &result)
{
    for (const QueryNote &reading : result.notes()) {
        const QString unit = reading.unit().description();
        QStringList others;
        for (qsizetype i = 0; i < reading.alternatives().size(); ++i) {
            if (const QString name = reading.alternativeNames().at(i); !name.isEmpty()) {
                // TRANSLATORS: %1 is a unit's name to write, %2 the unit it names.
                others.append(tr("\"%1\" for %2").arg(name, reading.alternatives().at(i).description()));
            }
        }
        if (others.isEmpty()) {
            // TRANSLATORS: %1 is a unit's name as the user wrote it, %2 the unit it was read as.
            note(tr("\"%1\" is read as %2").arg(reading.name(), unit));
        } else {
            // TRANSLATORS: %1 is a unit's name as the user wrote it, %2 the unit it was read as, %3 a list
            // of names to write for other units, such as: "imp qt" for quarts (imperial).
            note(tr("\"%1\" is read as %2; write %3").arg(reading.name(), unit, listOf(others)));
        }
    }
}

// The notes for scripts: the name, the unit read, and the others with the names to write for them.
QJsonArray notesJson(const QList<QueryNote> &notes)
{
    QJsonArray array;
    for (const QueryNote &reading : notes) {
        QJsonArray others;
        for (qsizetype i = 0; i < reading.alternatives().size(); ++i) {
            QJsonObject other = unitJson(reading.alternatives().at(i));
            other.insert(QStringLiteral("write"), reading.alternativeNames().at(i));
            others.append(other);
        }
        array.append(QJsonObject{{QStringLiteral("name"), reading.name()},
                                 {QStringLiteral("unit"), unitJson(reading.unit())},
                                 {QStringLiteral("alternatives"), others}});
    }
    return array;
}

// Rates are published on working days: a week without one means the cache is stale.
constexpr qint64 StaleRatesDays = 7;

void noteRatesDate(const QDate &ratesDate)
{
    if (!ratesDate.isValid())
        return;
    out().flush();
    // TRANSLATORS: %1 is the date of the exchange rates, as 2024-03-15.
    Output(stderr) << tr("Exchange rates of %1").arg(ratesDate.toString(Qt::ISODate)) + QLatin1Char('\n');
    const qint64 age = ratesDate.daysTo(QDate::currentDate());
    if (age > StaleRatesDays) {
        note(trn("the exchange rates are %1 day old; run tesmara --update-rates for new ones",
                 "the exchange rates are %1 days old; run tesmara --update-rates for new ones", ulong(age))
                 .arg(age));
    }
}

int reportUsageError(const PreferredValue &preferred, const UnitCategory &category)
{
    const QString usage = preferred.usage();
    QString message = preferred.error() == PreferredValue::UnknownUsage
        ? tr("unknown usage: %1").arg(usage)
        // TRANSLATORS: %1 is a usage such as "person-height", %2 a category such as "Mass".
        : tr("%1 is not a usage of %2").arg(usage, category.name());
    const QStringList usages = PreferredValue::usages(category.id());
    if (!usages.isEmpty()) {
        // TRANSLATORS: %1 is a category, %2 a list of usages such as "default, person".
        message += QLatin1String("; ") + tr("the usages of %1 are %2").arg(category.name(), listOf(usages));
    }
    return fail(UsageError, message);
}

// The decimals of the last part: whole unless --precision says otherwise.
int mixedDecimals(const Options &options)
{
    return std::max(options.precision, 0);
}

QJsonObject mixedJson(const MixedValue &mixed, const Options &options)
{
    QJsonArray parts;
    for (const Value &part : mixed.parts())
        parts.append(valueJson(part, options));
    return {{QStringLiteral("parts"), parts},
            {QStringLiteral("text"), options.symbol ? mixed.toSymbolString() : mixed.toString()}};
}

// What the JSON of every conversion holds: the category, the amount and its
// parts as read, and the other readings of its unit.
QJsonObject conversionJson(const QueryResult &result)
{
    const Unit unit = result.unit();
    QJsonObject from = unitJson(unit);
    from.insert(QStringLiteral("number"), result.value().number());
    QJsonObject json{{QStringLiteral("category"), categoryJson(result.category())},
                     {QStringLiteral("from"), from},
                     {QStringLiteral("ambiguous"), result.isAmbiguous()}};
    if (result.parts().size() > 1) {
        QJsonArray parts;
        for (const Value &part : result.parts()) {
            QJsonObject partJson = unitJson(part.unit());
            partJson.insert(QStringLiteral("number"), part.number());
            parts.append(partJson);
        }
        json.insert(QStringLiteral("parts"), parts);
    }
    if (result.isAmbiguous()) {
        QJsonArray others;
        for (const Unit &reading : result.readings()) {
            if (reading == unit)
                continue;
            QJsonObject readingJson = unitJson(reading);
            readingJson.insert(QStringLiteral("category"), categoryJson(reading.category()));
            others.append(readingJson);
        }
        json.insert(QStringLiteral("otherReadings"), others);
    }
    if (!result.notes().isEmpty())
        json.insert(QStringLiteral("notes"), notesJson(result.notes()));
    return json;
}

// An amount split into parts of several units, one result.
int printMixed(const QueryResult &result, const MixedValue &mixed, const Options &options, const QString &usage)
{
    if (!mixed.isValid())
        return fail(NoResult, tr("no result for %1 %2 in %3")
                                  .arg(amountText(result.value().number()), result.unitName(), result.targetName()));
    if (options.json) {
        QJsonObject json = conversionJson(result);
        json.insert(QStringLiteral("results"), QJsonArray{mixedJson(mixed, options)});
        if (!usage.isEmpty())
            json.insert(QStringLiteral("usage"), usage);
        printJson(json);
        return Done;
    }
    out() << (options.symbol ? mixed.toSymbolString() : mixed.toString()) << '\n';
    out().flush();
    return Done;
}

// The amount in each of the units, one result each.
int printConversions(const QueryResult &result, const QList<Unit> &targets, const Options &options,
                     const QString &usage)
{
    const UnitCategory category = result.category();
    if (targets.isEmpty())
        return fail(NoResult, tr("%1 has no default unit; name a target unit").arg(category.name()),
                    {QStringLiteral("NoDefaultUnit"), {}, -1, {}});

    const Value value = result.value();
    QList<Value> results;
    for (const Unit &target : targets) {
        Value converted = result.convertedTo(target);
        if (!converted.isValid())
            continue;
        if (options.precision >= 0)
            converted.round(unsigned(options.precision));
        results.append(converted);
    }

    const bool currency = category.hasOnlineConversionTable();
    if (results.isEmpty()) {
        if (currency && !hasFactor(result.unit()))
            return reportMissingRate(result.unit());
        if (currency && targets.size() == 1)
            return reportMissingRate(targets.first());
        return fail(NoResult, tr("no result for %1 %2 in %3")
                                  .arg(amountText(value.number()), result.unitName(),
                                       targets.size() == 1 ? targets.first().symbol() : result.targetName()));
    }

    const QDate ratesDate = currency ? Currency::conversionTableDate() : QDate();
    if (options.json) {
        QJsonObject json = conversionJson(result);
        QJsonArray resultsJson;
        for (const Value &converted : std::as_const(results))
            resultsJson.append(valueJson(converted, options));
        json.insert(QStringLiteral("results"), resultsJson);
        if (!usage.isEmpty())
            json.insert(QStringLiteral("usage"), usage);
        if (currency)
            json.insert(QStringLiteral("ratesDate"),
                        ratesDate.isValid() ? QJsonValue(ratesDate.toString(Qt::ISODate)) : QJsonValue());
        printJson(json);
        return Done;
    }
    for (const Value &converted : std::as_const(results))
        out() << formatValue(converted, options) << '\n';
    out().flush();
    noteRatesDate(ratesDate);
    return Done;
}

} // namespace

int convertCommand(const Options &options)
{
    const Query query;
    const QueryResult result = query.read(options.positional.join(QLatin1Char(' ')));
    if (!result.isValid())
        return reportQueryError(result);
    if (result.isExpression())
        return convertExpressions(result, options);
    if (options.usage && result.targetKind() != QueryResult::NoTarget)
        return fail(UsageError, tr("--for chooses the unit by its use; give no TARGET with it"));
    if (result.isAmbiguous())
        noteOtherReadings(query, result);
    noteReadingRules(result);

    if (result.targetKind() == QueryResult::MixedUnitsTarget)
        return printMixed(result, MixedValue(result.value(), result.targets(), mixedDecimals(options)), options, {});
    if (result.targetKind() != QueryResult::NoTarget)
        return printConversions(result, result.targets(), options, {});

    // Without a target: the unit of the user's country for the amount's
    // size, or the default unit where CLDR has none.
    const PreferredValue preferred(result.value(), options.usage.value_or(QString()), QLocale());
    if (!preferred.isValid())
        return reportUsageError(preferred, result.category());
    if (!preferred.isPreferred())
        return printConversions(result, result.targets(), options, {});
    if (preferred.isMixed())
        return printMixed(result, preferred.split(mixedDecimals(options)), options, preferred.usage());
    return printConversions(result, preferred.units(), options, preferred.usage());
}

} // namespace Command
