// tesmara: converts amounts, lists the catalogue and updates the exchange rates
// from the command line, through the library's public interface only.
#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/ids.h>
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
#include <optional>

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

const char usageText[] =
    "Usage: tesmara [--symbol] [--precision N] [--json] AMOUNT UNIT [[in|to] TARGET]\n"
    "       tesmara [--symbol] [--precision N] [--json] \"AMOUNT UNIT [in|to TARGET]\"\n"
    "       tesmara [--json] --categories\n"
    "       tesmara [--json] --units CATEGORY\n"
    "       tesmara [--json] --update-rates [--max-age SECONDS]\n"
    "\n"
    "Converts AMOUNT in UNIT to the unit TARGET of the same category and prints\n"
    "the result with the unit's name. Without TARGET the amount goes to the\n"
    "category's default unit; the TARGET all gives it in every common unit of the\n"
    "category. Units are found by any name, symbol or synonym, for example\n"
    "  tesmara 5 km mi\n"
    "  tesmara \"100 degree Celsius to F\"\n"
    "  tesmara 100 USD EUR\n"
    "AMOUNT is written as in C (1.5) or as in your locale (1,5 in German).\n"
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
    "without a rate, or a failed download), 2 when an argument is wrong.\n";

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

void printJson(const QJsonValue &json)
{
    const QJsonDocument document = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    out() << document.toJson(QJsonDocument::Compact) << '\n';
    out().flush();
}

// Prints rows as columns separated by two spaces; the last column is not padded.
void printTable(const QList<QStringList> &rows, const QList<bool> &alignRight)
{
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths[column], row.at(column).size());
        }
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const bool last = column == row.size() - 1;
            const QString &cell = row.at(column);
            if (column > 0)
                line += QLatin1String("  ");
            if (alignRight.value(column))
                line += cell.rightJustified(widths.at(column));
            else
                line += last ? cell : cell.leftJustified(widths.at(column));
        }
        out() << line << '\n';
    }
    out().flush();
}

// Accepts the C form and the form of the user's locale (a decimal comma in German).
bool parseAmount(const QString &text, double *amount)
{
    bool ok = false;
    *amount = text.toDouble(&ok);
    if (!ok)
        *amount = QLocale().toDouble(text, &ok);
    return ok && !std::isnan(*amount);
}

bool isSeparator(const QString &word)
{
    return word == QLatin1String("in") || word == QLatin1String("to");
}

bool isAllTarget(const QString &target)
{
    return target == QLatin1String("all");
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

// Options and arguments may come in any order; a negative amount is an argument.
int parseArguments(const QStringList &arguments, Options &options)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        double number = 0;
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1
            || parseAmount(argument, &number)) {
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
                return fail(UsageError, QStringLiteral("%1 needs a number of decimals").arg(name));
            bool ok = false;
            options.precision = value->toInt(&ok);
            if (!ok || options.precision < 0 || options.precision > MaxPrecision)
                return fail(UsageError, QStringLiteral("%1 needs a number of decimals from 0 to %2, not %3")
                                            .arg(name).arg(MaxPrecision).arg(*value));
            continue;
        }
        if (is(nullptr, "--units")) {
            if (!takeValue())
                return fail(UsageError, QStringLiteral("--units needs a category; see tesmara --categories"));
            options.unitsOf = *value;
            continue;
        }
        if (is(nullptr, "--max-age")) {
            if (!takeValue())
                return fail(UsageError, QStringLiteral("--max-age needs a number of seconds"));
            bool ok = false;
            const qint64 seconds = value->toLongLong(&ok);
            if (!ok || seconds < 0)
                return fail(UsageError,
                            QStringLiteral("--max-age needs a whole number of seconds, 0 or more, not %1").arg(*value));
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
            return fail(UsageError, QStringLiteral("unknown option %1; see tesmara --help").arg(argument));
        if (value)
            return fail(UsageError, QStringLiteral("%1 takes no value").arg(name));
        *flag = true;
    }
    return Done;
}

// --- Conversions ---------------------------------------------------------

struct Request {
    QString amount;
    QString unit;
    QString target;
};

// True when the name is a target that the unit can be converted to.
bool acceptsTarget(const Unit &unit, const QString &target)
{
    return isAllTarget(target) || unit.category().unit(target).isValid();
}

bool isKnownPair(const Converter &converter, const QString &unit, const QString &target)
{
    const QList<Unit> candidates = converter.unitsForName(unit);
    return std::any_of(candidates.cbegin(), candidates.cend(),
                       [&target](const Unit &candidate) { return acceptsTarget(candidate, target); });
}

// One argument such as "5 km to mi": names may hold spaces ("degree Celsius"),
// so the first reading whose names are known wins; "in" and "to" are tried as
// separators before the plain gaps between words.
Request splitRequestText(const Converter &converter, const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Request request;
    request.amount = words.value(0);
    const QStringList rest = words.mid(1);
    const auto joined = [&rest](qsizetype from, qsizetype to) {
        return rest.mid(from, to - from).join(QLatin1Char(' '));
    };

    for (qsizetype i = 1; i + 1 < rest.size(); ++i) {
        if (isSeparator(rest.at(i)) && isKnownPair(converter, joined(0, i), joined(i + 1, rest.size())))
            return {request.amount, joined(0, i), joined(i + 1, rest.size())};
    }
    if (!converter.unitsForName(joined(0, rest.size())).isEmpty())
        return {request.amount, joined(0, rest.size()), QString()};
    for (qsizetype i = 1; i < rest.size(); ++i) {
        if (isKnownPair(converter, joined(0, i), joined(i, rest.size())))
            return {request.amount, joined(0, i), joined(i, rest.size())};
    }

    // Nothing fits: split as written so that the error names the unknown part.
    for (qsizetype i = 1; i + 1 < rest.size(); ++i) {
        if (isSeparator(rest.at(i)))
            return {request.amount, joined(0, i), joined(i + 1, rest.size())};
    }
    if (rest.size() == 2)
        return {request.amount, rest.at(0), rest.at(1)};
    return {request.amount, joined(0, rest.size()), QString()};
}

int readRequest(const Converter &converter, const QStringList &arguments, Request &request)
{
    switch (arguments.size()) {
    case 1:
        request = splitRequestText(converter, arguments.at(0));
        if (!request.unit.isEmpty())
            return Done;
        break;
    case 2:
    case 3:
        request = {arguments.at(0), arguments.at(1), arguments.value(2)};
        return Done;
    case 4:
        if (isSeparator(arguments.at(2))) {
            request = {arguments.at(0), arguments.at(1), arguments.at(3)};
            return Done;
        }
        break;
    }
    return fail(UsageError, QStringLiteral("expected AMOUNT UNIT [[in|to] TARGET]; see tesmara --help"));
}

// A unit whose factor is unknown (a currency without a rate) converts to nothing.
bool hasFactor(const Unit &unit)
{
    return Value(1.0, unit).convertTo(unit).isValid();
}

QString unitLabel(const Unit &unit)
{
    return QStringLiteral("%1 (%2)").arg(unit.description(), unit.symbol());
}

QJsonObject unitJson(const Unit &unit)
{
    return {{QStringLiteral("id"), int(unit.id())},
            {QStringLiteral("symbol"), unit.symbol()},
            {QStringLiteral("name"), unit.description()}};
}

QJsonObject categoryJson(const UnitCategory &category)
{
    return {{QStringLiteral("id"), int(category.id())}, {QStringLiteral("name"), category.name()}};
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

int reportMissingRate(const Unit &unit)
{
    const QDate ratesDate = Currency::conversionTableDate();
    QString reason;
    if (!Currency::lastConversionTableUpdate().isValid())
        reason = QStringLiteral("no rates have been downloaded yet; run tesmara --update-rates");
    else if (!ratesDate.isValid())
        reason = QStringLiteral("the cached rates cannot be read; run tesmara --update-rates");
    else
        reason = QStringLiteral("the rates of %1 have none").arg(ratesDate.toString(Qt::ISODate));
    return fail(NoResult, QStringLiteral("no exchange rate for %1: %2").arg(unitLabel(unit), reason));
}

int convertCommand(const Options &options)
{
    const Converter converter;
    Request request;
    if (const int status = readRequest(converter, options.positional, request))
        return status;

    double amount = 0;
    if (!parseAmount(request.amount, &amount))
        return fail(UsageError, QStringLiteral("not a number: %1").arg(request.amount));

    // Of the units that share the name ("N": degrees Newton, newtons of mass and
    // of force), the first whose category knows the target.
    const QList<Unit> candidates = converter.unitsForName(request.unit);
    if (candidates.isEmpty())
        return fail(UsageError, QStringLiteral("unknown unit: %1").arg(request.unit));
    Unit unit = candidates.first();
    if (!request.target.isEmpty()) {
        for (const Unit &candidate : candidates) {
            if (acceptsTarget(candidate, request.target)) {
                unit = candidate;
                break;
            }
        }
    }
    const UnitCategory category = unit.category();

    QList<Unit> targets;
    if (isAllTarget(request.target)) {
        targets = category.mostCommonUnits();
    } else if (request.target.isEmpty()) {
        if (!category.defaultUnit().isValid())
            return fail(NoResult, QStringLiteral("%1 has no default unit; name a target unit").arg(category.name()));
        targets.append(category.defaultUnit());
    } else {
        const Unit target = category.unit(request.target);
        if (!target.isValid()) {
            if (converter.unit(request.target).isValid())
                return fail(UsageError,
                            QStringLiteral("%1 is not a unit of %2").arg(request.target, category.name()));
            return fail(UsageError, QStringLiteral("unknown unit: %1").arg(request.target));
        }
        targets.append(target);
    }

    const Value value(amount, unit);
    QList<Value> results;
    for (const Unit &target : std::as_const(targets)) {
        Value result = value.convertTo(target);
        if (!result.isValid())
            continue;
        if (options.precision >= 0)
            result.round(unsigned(options.precision));
        results.append(result);
    }

    const bool currency = category.hasOnlineConversionTable();
    if (results.isEmpty()) {
        if (currency && !hasFactor(unit))
            return reportMissingRate(unit);
        if (currency && targets.size() == 1)
            return reportMissingRate(targets.first());
        return fail(NoResult, QStringLiteral("no result for %1 %2 in %3")
                                  .arg(request.amount, request.unit,
                                       targets.size() == 1 ? targets.first().symbol() : request.target));
    }

    const QDate ratesDate = currency ? Currency::conversionTableDate() : QDate();
    if (options.json) {
        QJsonObject from = unitJson(unit);
        from.insert(QStringLiteral("number"), amount);
        QJsonArray resultsJson;
        for (const Value &result : std::as_const(results))
            resultsJson.append(valueJson(result, options));
        QJsonObject json{{QStringLiteral("category"), categoryJson(category)},
                         {QStringLiteral("from"), from},
                         {QStringLiteral("results"), resultsJson}};
        if (currency)
            json.insert(QStringLiteral("ratesDate"),
                        ratesDate.isValid() ? QJsonValue(ratesDate.toString(Qt::ISODate)) : QJsonValue());
        printJson(json);
        return Done;
    }
    for (const Value &result : std::as_const(results))
        out() << formatValue(result, options) << '\n';
    if (ratesDate.isValid())
        out() << "Exchange rates of " << ratesDate.toString(Qt::ISODate) << '\n';
    out().flush();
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
    QList<QStringList> rows{{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("DEFAULT"),
                             QStringLiteral("UNITS"), QStringLiteral("DESCRIPTION")}};
    for (const UnitCategory &category : categories) {
        rows.append({QString::number(category.id()), category.name(), category.defaultUnit().symbol(),
                     QString::number(category.units().size()), category.description()});
    }
    printTable(rows, {true, false, false, true, false});
    return Done;
}

// By exact name, id, or name in any letter case.
UnitCategory findCategory(const Converter &converter, const QString &text)
{
    UnitCategory category = converter.category(text);
    if (!category.isNull())
        return category;
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    if (isNumber)
        return converter.category(CategoryId(id));
    for (const UnitCategory &candidate : converter.categories()) {
        if (candidate.name().compare(text, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return UnitCategory();
}

QString roleOf(const UnitCategory &category, const Unit &unit)
{
    if (unit == category.defaultUnit())
        return QStringLiteral("default");
    return category.mostCommonUnits().contains(unit) ? QStringLiteral("common") : QString();
}

int unitsCommand(const Options &options)
{
    const Converter converter;
    const UnitCategory category = findCategory(converter, *options.unitsOf);
    if (category.isNull())
        return fail(UsageError, QStringLiteral("unknown category: %1; see tesmara --categories").arg(*options.unitsOf));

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
    QList<QStringList> rows{{QStringLiteral("ID"), QStringLiteral("SYMBOL"), QStringLiteral("NAME"),
                             QStringLiteral("ROLE"), QStringLiteral("LOOKUP NAMES")}};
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
    return fail(NoResult, QStringLiteral("cannot update the exchange rates: ") + reason);
}

int updateRatesCommand(const Options &options)
{
    const Converter converter;
    UnitCategory currency = converter.category(CurrencyCategory);
    if (!currency.hasOnlineConversionTable())
        return fail(NoResult, QStringLiteral("the catalogue has no currency category with online rates"));

    UpdateJob *job = currency.syncConversionTable(std::chrono::seconds(options.maxAge.value_or(DefaultMaxAge)));
    if (!job && UpdateJob::lastError() != UpdateJob::NoError)
        return cannotUpdate(UpdateJob::lastErrorString());
    const bool downloaded = job != nullptr;
    if (job) {
        bool timedOut = false;
        QString failure;
        {
            const StatusLine status(QStringLiteral("Downloading the exchange rates..."));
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
            return cannotUpdate(QStringLiteral("no answer within %1 seconds").arg(DownloadLimitSeconds));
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
    out() << (downloaded ? "Exchange rates downloaded." : "Exchange rates are up to date.") << '\n'
          << "Last update: " << lastUpdate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\n'
          << "Rates of: " << (ratesDate.isValid() ? ratesDate.toString(Qt::ISODate) : QStringLiteral("unknown"))
          << '\n'
          << "Currencies with rates: " << QString::number(withRates) << " of " << QString::number(units.size())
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
    return fail(NoResult, QStringLiteral("cannot write the answer: %1").arg(reason));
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
    QCoreApplication::setApplicationName(QStringLiteral("tesmara"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESMARA_VERSION));
    previousMessageHandler = qInstallMessageHandler(leaveOutLibraryMessages);

    Options options;
    if (const int status = parseArguments(commandArguments(argc, argv), options))
        return status;
    if (options.help) {
        std::fputs(usageText, stdout);
        return written(Done);
    }
    if (options.version) {
        out() << "tesmara " << QCoreApplication::applicationVersion() << '\n';
        return written(Done);
    }

    const bool convert = !options.positional.isEmpty();
    const int modes = int(convert) + int(options.categories) + int(options.unitsOf.has_value()) + int(options.updateRates);
    if (modes == 0)
        return fail(UsageError, QStringLiteral("expected AMOUNT UNIT [TARGET]; see tesmara --help"));
    if (modes > 1) {
        if (convert)
            return fail(UsageError, QStringLiteral("unexpected argument: %1").arg(options.positional.first()));
        return fail(UsageError, QStringLiteral("--categories, --units and --update-rates go one at a time"));
    }
    if (options.maxAge && !options.updateRates)
        return fail(UsageError, QStringLiteral("--max-age goes with --update-rates"));
    if (!convert && (options.symbol || options.precision >= 0))
        return fail(UsageError, QStringLiteral("--symbol and --precision go with conversions"));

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
