// tesmara: converts amounts, lists the catalogue and updates the exchange rates
// from the command line, through the library's public interface only.
#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/ids.h>
#include <tesmara/query.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/updatejob.h>
#include <tesmara/value.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include <libintl.h>
#include <unistd.h>

using namespace Tesmara;

namespace
{

enum ExitStatus { Done = 0, NoResult = 1, UsageError = 2 };

constexpr qint64 DefaultMaxAge = 24 * 60 * 60;
// The library ends a download only after 60 s without progress, not one that
// trickles; a slow connection must not hang a script.
constexpr int DownloadLimitSeconds = 120;
constexpr int MaxPrecision = 15;

// The command's own messages, in a gettext domain of their own beside the
// library's; xgettext collects them from the calls of tr() and trn().
const char CommandDomain[] = "tesmara";

QString tr(const char *text)
{
    return QString::fromUtf8(dgettext(CommandDomain, text));
}

QString trn(const char *singular, const char *plural, unsigned long count)
{
    return QString::fromUtf8(dngettext(CommandDomain, singular, plural, count));
}

// Commands, the same in every language; a test runs each of them.
const char *const helpExamples[] = {
    "tesmara 5 km mi",
    "tesmara 5km",
    "tesmara 100 degree Celsius to F",
    "tesmara 1 nautical mile in km",
    "tesmara 3 ft 2 in to cm",
    "tesmara 1 h 30 min in min",
    "tesmara 100 USD EUR",
    "tesmara €100 in CHF",
};

QString helpText()
{
    QString text = tr("Usage: tesmara [--symbol] [--precision N] [--json] AMOUNT UNIT [[in|to|as|=] TARGET]\n"
                      "       tesmara [--json] --categories\n"
                      "       tesmara [--json] --units CATEGORY\n"
                      "       tesmara [--json] --update-rates [--max-age SECONDS]\n"
                      "\n"
                      "Converts AMOUNT in UNIT to the unit TARGET of the same category and prints\n"
                      "the result with the unit's name. Without TARGET the amount goes to the\n"
                      "category's default unit; the TARGET all gives it in every common unit of the\n"
                      "category. Units are found by any name, symbol or synonym, in any letter case\n"
                      "where that leaves one unit; names of several words need no quotes. An\n"
                      "amount may add parts of one category (3 ft 2 in), and a currency's code or\n"
                      "sign may stand before it (€100). For example:\n");
    for (const char *example : helpExamples)
        text += QLatin1String("  ") + QString::fromUtf8(example) + QLatin1Char('\n');
    text += tr("AMOUNT is written as in C (1.5) or as in your locale (1,5 in German).\n"
               "\n"
               "Options:\n"
               "  -s, --symbol          write the result with the unit's symbol (3.1 mi)\n"
               "  -p, --precision N     round the result to at most N decimals (0 to 15)\n"
               "  -j, --json            write the result or the listing as JSON\n"
               "      --categories      list the categories with their ids and default units\n"
               "      --units CATEGORY  list the units of a category, given by name or id\n"
               "      --update-rates    download the day's exchange rates unless the cached\n"
               "                        ones are recent enough\n"
               "      --max-age SECONDS how old the cached rates may be (default 86400)\n"
               "  -h, --help            show this text\n"
               "      --version         show the version\n"
               "\n"
               "Currency conversions use the exchange rates cached by --update-rates.\n"
               "\n"
               "Exit status: 0 when done, 1 when there is no result (such as a currency\n"
               "without a rate, or a failed download), 2 when an argument is wrong.\n");
    return text;
}

// The library's messages are left out: the command reports each failure in a
// line of its own, from the update job's error. Debug messages, which appear
// only when asked for, and everything from elsewhere go through as usual.
QtMessageHandler previousMessageHandler = nullptr;
void leaveOutLibraryMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && context.category && qstrcmp(context.category, "fenro.tesmara") == 0)
        return;
    if (previousMessageHandler)
        previousMessageHandler(type, context, text);
}

// Text in UTF-8, as QTextStream wrote it, straight to a C stream: a
// QTextStream sets up a device and a converter on its first use, some 70 µs.
class Output
{
public:
    explicit Output(std::FILE *stream)
        : m_stream(stream)
    {
    }
    Output &operator<<(const QByteArray &utf8)
    {
        std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), m_stream);
        return *this;
    }
    Output &operator<<(const QString &text) { return *this << text.toUtf8(); }
    Output &operator<<(const char *latin1) { return *this << QString::fromLatin1(latin1); }
    Output &operator<<(char latin1) { return *this << QString(QLatin1Char(latin1)); }
    void flush() { std::fflush(m_stream); }

private:
    std::FILE *m_stream;
};

Output &out()
{
    static Output output(stdout);
    return output;
}

int fail(int status, const QString &message)
{
    out().flush();
    // One write, so that the line does not mix with other output.
    Output(stderr) << QStringLiteral("tesmara: ") + message + QLatin1Char('\n');
    return status;
}

// A remark beside the answer, which stays alone on standard output.
void note(const QString &message)
{
    fail(Done, message);
}

void printJson(const QJsonValue &json)
{
    const QJsonDocument document = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    out() << document.toJson(QJsonDocument::Compact) << '\n';
    out().flush();
}

// Whether a terminal gives the code point two columns: the wide and fullwidth
// blocks of Unicode's East Asian Width (Hangul, CJK, kana, fullwidth forms).
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0x303e) || (c >= 0x3041 && c <= 0x33ff)
        || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xa000 && c <= 0xa4cf)
        || (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f)
        || (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x20000 && c <= 0x3fffd);
}

// The columns a text takes on a terminal: combining marks take none, wide
// characters two, the rest one.
qsizetype displayWidth(const QString &text)
{
    qsizetype width = 0;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Other_Format)
            continue;
        width += isWide(c) ? 2 : 1;
    }
    return width;
}

// Prints rows as columns separated by two spaces, aligned by the columns the
// cells take on a terminal; the last column is not padded.
void printTable(const QList<QStringList> &rows, const QList<bool> &alignRight)
{
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths[column], displayWidth(row.at(column)));
        }
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const bool last = column == row.size() - 1;
            const QString &cell = row.at(column);
            const QString padding(widths.at(column) - displayWidth(cell), QLatin1Char(' '));
            if (column > 0)
                line += QLatin1String("  ");
            if (alignRight.value(column))
                line += padding + cell;
            else
                line += last ? cell : cell + padding;
        }
        out() << line << '\n';
    }
    out().flush();
}

struct Options {
    bool help = false;
    bool version = false;
    bool symbol = false;
    bool json = false;
    bool categories = false;
    bool updateRates = false;
    int precision = -1;
    std::optional<QString> unitsOf;
    std::optional<qint64> maxAge;
    QStringList positional;
};

// The arguments after the program's name, as QCoreApplication::arguments()
// gave them: Qt's QML debugger option (-qmljsdebugger=..., or with its value
// as the next argument, with one dash or two) is taken away, as Qt did.
QStringList commandArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (argument[0] == '-') {
            const char *name = argument[1] == '-' ? argument + 1 : argument;
            if (std::strncmp(name, "-qmljsdebugger=", 15) == 0)
                continue;
            if (std::strcmp(name, "-qmljsdebugger") == 0 && i + 1 < argc) {
                ++i;
                continue;
            }
        }
        arguments.append(QString::fromLocal8Bit(argument));
    }
    return arguments;
}

// "40", ".5", "5km": what follows the sign of a negative amount.
bool startsWithNumber(QStringView text)
{
    if (text.startsWith(u'.') || text.startsWith(u','))
        text = text.mid(1);
    return !text.isEmpty() && text.front().isDigit();
}

// Options and arguments may come in any order; a negative amount is an argument.
int parseArguments(const QStringList &arguments, Options &options)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1
            || startsWithNumber(QStringView(argument).mid(1))) {
            options.positional.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }

        QString name = argument;
        std::optional<QString> value;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1String("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        const auto takeValue = [&]() -> bool {
            if (!value && i + 1 < arguments.size())
                value = arguments.at(++i);
            return value.has_value();
        };
        const auto is = [&name](const char *shortName, const char *longName) {
            return (shortName && name == QLatin1String(shortName)) || name == QLatin1String(longName);
        };

        if (is("-p", "--precision")) {
            if (!takeValue())
                return fail(UsageError, tr("%1 needs a number of decimals").arg(name));
            bool ok = false;
            options.precision = value->toInt(&ok);
            if (!ok || options.precision < 0 || options.precision > MaxPrecision)
                return fail(UsageError, tr("%1 needs a number of decimals from 0 to %2, not %3")
                                            .arg(name).arg(MaxPrecision).arg(*value));
            continue;
        }
        if (is(nullptr, "--units")) {
            if (!takeValue())
                return fail(UsageError, tr("--units needs a category; see tesmara --categories"));
            options.unitsOf = *value;
            continue;
        }
        if (is(nullptr, "--max-age")) {
            if (!takeValue())
                return fail(UsageError, tr("--max-age needs a number of seconds"));
            bool ok = false;
            const qint64 seconds = value->toLongLong(&ok);
            if (!ok || seconds < 0)
                return fail(UsageError,
                            tr("--max-age needs a whole number of seconds, 0 or more, not %1").arg(*value));
            options.maxAge = seconds;
            continue;
        }

        bool *flag = nullptr;
        if (is("-h", "--help"))
            flag = &options.help;
        else if (is(nullptr, "--version"))
            flag = &options.version;
        else if (is("-s", "--symbol"))
            flag = &options.symbol;
        else if (is("-j", "--json"))
            flag = &options.json;
        else if (is(nullptr, "--categories"))
            flag = &options.categories;
        else if (is(nullptr, "--update-rates"))
            flag = &options.updateRates;
        if (!flag)
            return fail(UsageError, tr("unknown option %1; see tesmara --help").arg(argument));
        if (value)
            return fail(UsageError, tr("%1 takes no value").arg(name));
        *flag = true;
    }
    return Done;
}

// --- Conversions ---------------------------------------------------------

// A unit whose factor is unknown (a currency without a rate) converts to nothing.
bool hasFactor(const Unit &unit)
{
    return Value(1.0, unit).convertTo(unit).isValid();
}

QString unitLabel(const Unit &unit)
{
    return QStringLiteral("%1 (%2)").arg(unit.description(), unit.symbol());
}

// Keys that scripts can rely on in every language (ids, untranslated names
// and symbols), with the translated texts beside them.
QJsonObject unitJson(const Unit &unit)
{
    return {{QStringLiteral("id"), int(unit.id())},
            {QStringLiteral("symbol"), unit.untranslatedSymbol()},
            {QStringLiteral("translatedSymbol"), unit.symbol()},
            {QStringLiteral("name"), unit.description()}};
}

QJsonObject categoryJson(const UnitCategory &category)
{
    return {{QStringLiteral("id"), int(category.id())},
            {QStringLiteral("englishName"), category.untranslatedName()},
            {QStringLiteral("name"), category.name()}};
}

QString formatValue(const Value &value, const Options &options)
{
    // After rounding, the shortest form shows every kept decimal and no noise;
    // whole amounts still get their singular or plural text.
    const int precision = options.precision < 0 ? -1 : QLocale::FloatingPointShortest;
    return options.symbol ? value.toSymbolString(0, 'g', precision) : value.toString(0, 'g', precision);
}

QJsonObject valueJson(const Value &value, const Options &options)
{
    QJsonObject json = unitJson(value.unit());
    json.insert(QStringLiteral("number"), value.number());
    json.insert(QStringLiteral("text"), formatValue(value, options));
    return json;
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
    return fail(NoResult, tr("no exchange rate for %1: %2").arg(unitLabel(unit), reason));
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names) {
        // TRANSLATORS: a unit's name in quotes, in a list of names.
        quoted.append(tr("\"%1\"").arg(name));
    }
    return quoted.join(QLatin1String(", "));
}

int reportQueryError(const QueryResult &result)
{
    const QString text = result.unmatchedText();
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
        return fail(UsageError, tr("%1 is not a unit of %2").arg(text, result.category().name()));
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

// An answer that is zero within the rounding of its steps prints as 0
// (491.67 °R in °C): below a few units in the last place of the largest
// amount on the way, the one on the reference scale and the target's offset,
// both in the target's unit.
Value withoutRoundingNoise(const Value &result, const Value &source)
{
    const Unit from = source.unit();
    const Unit to = result.unit();
    const double onScale = std::max(std::abs(from.toDefault(source.number())), std::abs(from.toDefault(0.0)));
    const double offset = to.fromDefault(0.0);
    double largest = 0;
    for (const double amount : {offset, to.fromDefault(onScale) - offset}) {
        if (std::isfinite(amount))
            largest = std::max(largest, std::abs(amount));
    }
    const double lastPlace = std::nextafter(largest, std::numeric_limits<double>::infinity()) - largest;
    return std::abs(result.number()) < 4 * lastPlace ? Value(0.0, to) : result;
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

int convertCommand(const Options &options)
{
    const Query query;
    const QueryResult result = query.read(options.positional.join(QLatin1Char(' ')));
    if (!result.isValid())
        return reportQueryError(result);
    if (result.isAmbiguous())
        noteOtherReadings(query, result);

    const Unit unit = result.unit();
    const UnitCategory category = result.category();
    const QList<Unit> targets = result.targets();
    if (targets.isEmpty())
        return fail(NoResult, tr("%1 has no default unit; name a target unit").arg(category.name()));

    const Value value = result.value();
    QList<Value> results;
    for (const Unit &target : targets) {
        Value converted = value.convertTo(target);
        if (!converted.isValid())
            continue;
        converted = withoutRoundingNoise(converted, value);
        if (options.precision >= 0)
            converted.round(unsigned(options.precision));
        results.append(converted);
    }

    const bool currency = category.hasOnlineConversionTable();
    if (results.isEmpty()) {
        if (currency && !hasFactor(unit))
            return reportMissingRate(unit);
        if (currency && targets.size() == 1)
            return reportMissingRate(targets.first());
        return fail(NoResult, tr("no result for %1 %2 in %3")
                                  .arg(amountText(value.number()), result.unitName(),
                                       targets.size() == 1 ? targets.first().symbol() : result.targetName()));
    }

    const QDate ratesDate = currency ? Currency::conversionTableDate() : QDate();
    if (options.json) {
        QJsonObject from = unitJson(unit);
        from.insert(QStringLiteral("number"), value.number());
        QJsonArray resultsJson;
        for (const Value &converted : std::as_const(results))
            resultsJson.append(valueJson(converted, options));
        QJsonObject json{{QStringLiteral("category"), categoryJson(category)},
                         {QStringLiteral("from"), from},
                         {QStringLiteral("ambiguous"), result.isAmbiguous()},
                         {QStringLiteral("results"), resultsJson}};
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

// --- Listings ------------------------------------------------------------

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

QString roleOf(const UnitCategory &category, const Unit &unit)
{
    // TRANSLATORS: the roles of units in the list of a category's units.
    if (unit == category.defaultUnit())
        return tr("default");
    // TRANSLATORS: the roles of units in the list of a category's units.
    return category.mostCommonUnits().contains(unit) ? tr("common") : QString();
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
                     names.value(unit.id()).join(QLatin1String(", "))});
    }
    printTable(rows, {true, false, false, false, false});
    return Done;
}

// --- Exchange-rate update ------------------------------------------------

// What the user sees while the download runs: a spinner on a terminal, one
// plain line anywhere else, so that logs stay readable.
class StatusLine
{
public:
    explicit StatusLine(const QString &text)
        : m_text(text.toLocal8Bit())
        , m_terminal(::isatty(STDERR_FILENO))
    {
        if (!m_terminal) {
            std::fprintf(stderr, "%s\n", m_text.constData());
            return;
        }
        QObject::connect(&m_timer, &QTimer::timeout, [this] { draw(); });
        m_timer.start(100);
        draw();
    }
    ~StatusLine()
    {
        if (m_terminal)
            std::fputs("\r\033[K", stderr);
    }
    StatusLine(const StatusLine &) = delete;
    StatusLine &operator=(const StatusLine &) = delete;

private:
    void draw()
    {
        static const char frames[] = "|/-\\";
        std::fprintf(stderr, "\r%c %s", frames[m_frame++ % 4], m_text.constData());
        std::fflush(stderr);
    }

    QByteArray m_text;
    bool m_terminal;
    QTimer m_timer;
    unsigned m_frame = 0;
};

int cannotUpdate(const QString &reason)
{
    return fail(NoResult, tr("cannot update the exchange rates: %1").arg(reason));
}

int updateRatesCommand(const Options &options)
{
    const Converter converter;
    UnitCategory currency = converter.category(CurrencyCategory);
    if (!currency.hasOnlineConversionTable())
        return fail(NoResult, tr("the catalogue has no currency category with online rates"));

    UpdateJob *job = currency.syncConversionTable(std::chrono::seconds(options.maxAge.value_or(DefaultMaxAge)));
    if (!job && UpdateJob::lastError() != UpdateJob::NoError)
        return cannotUpdate(UpdateJob::lastErrorString());
    const bool downloaded = job != nullptr;
    if (job) {
        bool timedOut = false;
        QString failure;
        {
            const StatusLine status(tr("Downloading the exchange rates..."));
            QEventLoop loop;
            QObject::connect(job, &UpdateJob::finished, &loop, [&] {
                if (job->error() != UpdateJob::NoError)
                    failure = job->errorString();
                loop.quit();
            });
            QTimer::singleShot(std::chrono::seconds(DownloadLimitSeconds), &loop, [&] {
                timedOut = true;
                loop.quit();
            });
            loop.exec();
        }
        if (timedOut)
            return cannotUpdate(tr("no answer within %1 seconds").arg(DownloadLimitSeconds));
        if (!failure.isEmpty())
            return cannotUpdate(failure);
    }

    const QDateTime lastUpdate = Currency::lastConversionTableUpdate();
    const QDate ratesDate = Currency::conversionTableDate();
    const QList<Unit> units = currency.units();
    const auto withRates = std::count_if(units.cbegin(), units.cend(), hasFactor);

    if (options.json) {
        printJson(QJsonObject{
            {QStringLiteral("downloaded"), downloaded},
            {QStringLiteral("lastUpdate"), lastUpdate.toOffsetFromUtc(lastUpdate.offsetFromUtc()).toString(Qt::ISODate)},
            {QStringLiteral("ratesDate"), ratesDate.isValid() ? QJsonValue(ratesDate.toString(Qt::ISODate)) : QJsonValue()},
            {QStringLiteral("currenciesWithRates"), int(withRates)},
            {QStringLiteral("currencies"), int(units.size())}});
        return Done;
    }
    out() << (downloaded ? tr("Exchange rates downloaded.") : tr("Exchange rates are up to date.")) << '\n'
          << tr("Last update: %1").arg(lastUpdate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) << '\n'
          << tr("Rates of: %1").arg(ratesDate.isValid() ? ratesDate.toString(Qt::ISODate) : tr("unknown")) << '\n'
          << tr("Currencies with rates: %1 of %2").arg(QString::number(withRates), QString::number(units.size()))
          << '\n';
    out().flush();
    return Done;
}

// The status once the answer is out: an answer that could not be written (a
// full disk, say) is no success.
int written(int status)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    return fail(NoResult, tr("cannot write the answer: %1").arg(reason));
}

// Ends the process once the answer is out, without destroying the registry and
// Qt's global objects, which the system reclaims at once: the teardown took
// some 0.1 ms of a conversion. Builds with AddressSanitizer end as usual, so
// that its leak check runs.
int endNow(int status)
{
    status = written(status);
#ifdef __SANITIZE_ADDRESS__
    return status;
#else
    std::_Exit(status);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    // Conversions and listings need no application object and no event loop,
    // and making one costs some 0.5 ms: only --update-rates makes it. What it
    // set up and the command relies on is done here: the C library's locale
    // from the environment (gettext follows it), and the application's name,
    // under which the cache of exchange rates lives and which must not depend
    // on what the binary is called.
    std::setlocale(LC_ALL, "");
    bindtextdomain(CommandDomain, TESMARA_COMMAND_LOCALEDIR);
    bind_textdomain_codeset(CommandDomain, "UTF-8");
    QCoreApplication::setApplicationName(QStringLiteral("tesmara"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESMARA_VERSION));
    previousMessageHandler = qInstallMessageHandler(leaveOutLibraryMessages);

    Options options;
    if (const int status = parseArguments(commandArguments(argc, argv), options))
        return status;
    if (options.help) {
        out() << helpText();
        return written(Done);
    }
    if (options.version) {
        out() << "tesmara " << QCoreApplication::applicationVersion() << '\n';
        return written(Done);
    }

    const bool convert = !options.positional.isEmpty();
    const int modes = int(convert) + int(options.categories) + int(options.unitsOf.has_value()) + int(options.updateRates);
    if (modes == 0)
        return fail(UsageError, tr("expected AMOUNT UNIT [TARGET]; see tesmara --help"));
    if (modes > 1) {
        if (convert)
            return fail(UsageError, tr("unexpected argument: %1").arg(options.positional.first()));
        return fail(UsageError, tr("--categories, --units and --update-rates go one at a time"));
    }
    if (options.maxAge && !options.updateRates)
        return fail(UsageError, tr("--max-age goes with --update-rates"));
    if (!convert && (options.symbol || options.precision >= 0))
        return fail(UsageError, tr("--symbol and --precision go with conversions"));

    if (options.updateRates) {
        const QCoreApplication app(argc, argv);
        return written(updateRatesCommand(options));
    }
    if (options.categories)
        return endNow(categoriesCommand(options));
    if (options.unitsOf)
        return endNow(unitsCommand(options));
    return endNow(convertCommand(options));
}
