/*
 * Turns the raw command line into an Options structure and builds the help text for it.
 * commandArguments makes the string list that asksForJson and parseArguments both take.
 * asksForJson looks only for the JSON option, so the output format can be known before
 * parseArguments meets an error. parseArguments walks the list once, stores options in their
 * fields and leaves the rest, in order, in positional, which convertCommand joins with spaces into
 * one query.
 */
#include "arguments.h"

#include "messages.h"
#include "output.h"

#include <QLatin1String>

#include <cstring>

namespace Command
{
namespace
{

// Commands, the same in every language; a test runs each of them.
const char *const helpExamples[] = {
    "tesmara 5 km mi",
    "tesmara 5km",
    "tesmara 100 degree Celsius to F",
    "tesmara 1 nautical mile in km",
    "tesmara 3 ft 2 in to cm",
    "tesmara 1 h 30 min in min",
    "tesmara 1.8 m ft+in",
    "tesmara 5415 s in h+min+s",
    "tesmara 1.8 m --for person-height",
    "tesmara 100 USD EUR",
    "tesmara €100 in CHF",
};

// "40", ".5", "5km", "½": what follows the sign of a negative amount.
bool startsWithNumber(QStringView text)
{
    // At most one separator is dropped, so ".5" becomes "5" and passes, while "." becomes empty
    // and fails.
    if (text.startsWith(u'.') || text.startsWith(u','))
        text = text.mid(1);
    // isNumber() also accepts characters such as "½", which isDigit() would refuse. The empty
    // check must come first, because front() needs a character.
    return !text.isEmpty() && text.front().isNumber();
}

} // namespace

// Joins two translated blocks around the untranslated examples. Option names, ranges and defaults
// are typed into the text by hand, so a change in parseArguments or to MaxPrecision has to be
// repeated here.
QString helpText()
{
    QString text = tr("Usage: tesmara [--symbol] [--precision N] [--json] AMOUNT UNIT [[in|to|as|=] TARGET]\n"
                      "       tesmara [--symbol] [--precision N] [--json] [--for USAGE] AMOUNT UNIT\n"
                      "       tesmara [--json] --categories\n"
                      "       tesmara [--json] --units CATEGORY\n"
                      "       tesmara [--json] --update-rates [--max-age SECONDS]\n"
                      "\n"
                      "Converts AMOUNT in UNIT to the unit TARGET of the same category and prints\n"
                      "the result with the unit's name. Without TARGET the amount goes to the unit\n"
                      "that people in your locale's country use for its size (by Unicode CLDR), or\n"
                      "to the category's default unit where CLDR has none; the TARGET all gives it\n"
                      "in every common unit of the category, and units joined by + split it into\n"
                      "parts (ft+in, h+min+s). Units are found by any name, symbol or synonym, in\n"
                      "any letter case where that leaves one unit; names of several words need no\n"
                      "quotes. An amount may add parts of one category (3 ft 2 in), and a\n"
                      "currency's code or sign may stand before it (€100). For example:\n");
    // The examples are decoded as UTF-8 because one holds the euro sign, which a Latin-1
    // conversion would garble.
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
               "      --for USAGE       without TARGET, choose the unit for this use: road,\n"
               "                        person-height, person, weather, vehicle-fuel, fluid\n"
               "                        and others (default: default)\n"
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

// The arguments after the program's name, as QCoreApplication::arguments()
// gave them: Qt's QML debugger option (-qmljsdebugger=..., or with its value
// as the next argument, with one dash or two) is taken away, as Qt did.
QStringList commandArguments(int argc, char **argv)
{
    QStringList arguments;
    // Starts at 1 to leave out the program's name; with no arguments the list stays empty.
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (argument[0] == '-') {
            // With two dashes the pointer moves on by one, so "--qmljsdebugger" and
            // "-qmljsdebugger" both compare as the form with one dash.
            const char *name = argument[1] == '-' ? argument + 1 : argument;
            // 15 is the length of the prefix including its "=", so whatever value follows is
            // ignored.
            if (std::strncmp(name, "-qmljsdebugger=", 15) == 0)
                continue;
            // The value in the next argument is skipped too. As the last argument, with no value
            // after it, the option stays in the list and parseArguments reports it as unknown.
            if (std::strcmp(name, "-qmljsdebugger") == 0 && i + 1 < argc) {
                ++i;
                continue;
            }
        }
        arguments.append(QString::fromLocal8Bit(argument));
    }
    return arguments;
}

// Whether --json comes among the options, so that errors in the others are
// written as JSON too.
bool asksForJson(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // After "--" everything is positional, so a later "--json" is part of the query and does
        // not ask for JSON.
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("-j") || argument == QLatin1String("--json"))
            return true;
    }
    return false;
}

// Options and arguments may come in any order; a negative amount is an argument.
int parseArguments(const QStringList &arguments, Options &options)
{
    bool optionsEnded = false;
    // The index is also moved by takeValue below, so an option's value is not read again as an
    // argument. An option given twice keeps its last value.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // This test comes before any option is matched: "-5" and "-.5" are amounts, a lone "-" is
        // positional, and once "--" was seen even a second "--" is.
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
        // Only long options split at "=", and at the first one: "--precision=3" gives the name
        // "--precision" and the value "3". "-p=3" stays whole and ends as an unknown option.
        if (argument.startsWith(QLatin1String("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // A value after "=" wins, even an empty one; otherwise the next argument is taken whatever
        // it looks like. So "--max-age -5" reads "-5" as the value, which the range check then
        // refuses.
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
            // toInt returns 0 on failure, which is a valid precision, so ok has to be tested as
            // well. Without the option the field stays -1, which printConversions takes as no
            // rounding.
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
        if (is(nullptr, "--for")) {
            if (!takeValue())
                return fail(UsageError, tr("--for needs a usage, such as road or person-height"));
            // Any text is accepted at this point. convertCommand later refuses a usage that
            // PreferredValue does not accept, or one given together with a target.
            options.usage = *value;
            continue;
        }
        if (is(nullptr, "--max-age")) {
            if (!takeValue())
                return fail(UsageError, tr("--max-age needs a number of seconds"));
            bool ok = false;
            const qint64 seconds = value->toLongLong(&ok);
            // Zero is allowed. Text that is no whole number, or one too large for 64 bits, clears
            // ok and is refused.
            if (!ok || seconds < 0)
                return fail(UsageError,
                            tr("--max-age needs a whole number of seconds, 0 or more, not %1").arg(*value));
            options.maxAge = seconds;
            continue;
        }

        // Options without a value share one path: the pointer picks the field, and it is set only
        // after both checks below have passed.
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
        // Flags never call takeValue, so a value can only come from "=", as in "--json=1".
        if (value)
            return fail(UsageError, tr("%1 takes no value").arg(name));
        *flag = true;
    }
    // Reached only when every argument was accepted. An earlier return leaves the options read up
    // to then in place.
    return Done;
}

} // namespace Command
