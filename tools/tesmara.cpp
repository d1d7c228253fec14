// tesmara: converts an amount from the command line with the library's catalogue.
#include <tesmara/converter.h>

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Tesmara;

namespace
{

constexpr int NoResult = 1;
constexpr int UsageError = 2;

const char usage[] =
    "Usage: tesmara AMOUNT UNIT [TARGET]\n"
    "\n"
    "Converts AMOUNT in UNIT to the unit TARGET of the same category, or to the\n"
    "category's default unit when TARGET is left out, and prints the result with\n"
    "the unit's name. Units are found by any name, symbol or synonym, for example\n"
    "  tesmara 5 km mi\n"
    "  tesmara 100 \"degree Celsius\" F\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this text\n"
    "\n"
    "Exit status: 0 on success, 1 when there is no result (such as a currency\n"
    "without rates), 2 when an argument is wrong.\n";

int fail(const QString &message)
{
    QTextStream(stderr) << "tesmara: " << message << Qt::endl;
    return UsageError;
}

// Accepts the C form and the form of the user's locale (a decimal comma in German).
bool parseAmount(const QString &text, double *amount)
{
    bool ok = false;
    *amount = text.toDouble(&ok);
    if (!ok)
        *amount = QLocale().toDouble(text, &ok);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("-h")) || args.contains(QLatin1String("--help"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (args.size() < 2 || args.size() > 3)
        return fail(QStringLiteral("expected AMOUNT UNIT [TARGET]; see tesmara --help"));

    double amount = 0;
    if (!parseAmount(args.at(0), &amount))
        return fail(QStringLiteral("not a number: %1").arg(args.at(0)));

    const Converter converter;
    const Unit unit = converter.unit(args.at(1));
    if (!unit.isValid())
        return fail(QStringLiteral("unknown unit: %1").arg(args.at(1)));

    const QString target = args.value(2);
    if (!target.isEmpty() && !unit.category().hasUnit(target)) {
        if (converter.unit(target).isValid())
            return fail(QStringLiteral("%1 is not a unit of %2").arg(target, unit.category().name()));
        return fail(QStringLiteral("unknown unit: %1").arg(target));
    }

    const Value result = Value(amount, unit).convertTo(target);
    if (!result.isValid()) {
        QTextStream(stderr) << "tesmara: no result for " << args.join(QLatin1Char(' ')) << Qt::endl;
        return NoResult;
    }
    QTextStream(stdout) << result.toString() << Qt::endl;
    return 0;
}
