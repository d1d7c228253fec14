// Reading the command's arguments, and the help text that describes them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Command
{

constexpr int MaxPrecision = 15;

struct Options {
    bool help = false;
    bool version = false;
    bool symbol = false;
    bool json = false;
    bool categories = false;
    bool updateRates = false;
    int precision = -1;
    std::optional<QString> unitsOf;
    // The use the preferred unit is chosen for (--for), without a target.
    std::optional<QString> usage;
    std::optional<qint64> maxAge;
    QStringList positional;
};

// The arguments after the program's name, without Qt's own options.
QStringList commandArguments(int argc, char **argv);
// Fills in the options; on a wrong argument, says why and returns UsageError.
int parseArguments(const QStringList &arguments, Options &options);
// Whether the arguments ask for JSON (see parseArguments), before they are read.
bool asksForJson(const QStringList &arguments);
QString helpText();

} // namespace Command
