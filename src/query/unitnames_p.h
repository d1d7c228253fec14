// The names that a query may call a unit by, and how a name is read: the
// catalogue's exact lookup first, then the forgiving steps (compatibility
// folding, letter case, the symbols and names as the library prints them);
// with the suggestions for a name that nothing has, and the completions of a
// prefix.
#pragma once

#include <tesmara/converter.h>
#include <tesmara/ids.h>
#include <tesmara/unit.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace Tesmara
{

// Both sides of the steps after the exact one are compared in these forms.
QString compatibilityFolded(QStringView text);
QString caselessFolded(QStringView text);

// The units that a name stands for, in ascending category id.
struct NameReading {
    QList<Unit> units;
    // Found without regard to letter case: the name stands only when exactly
    // one of the units belongs to the categories that the rest of the query
    // allows.
    bool needsOneUnit = false;
};

// The first step: every valid unit registered under exactly this name, in
// ascending category id, within a category the one its index finds first.
QList<Unit> exactReadings(const Converter &converter, const QString &name);

class UnitNames
{
public:
    // Built on first use, from the registry and the formats in the language
    // current then, and kept for the life of the process.
    static const UnitNames &instance();

    // The steps after the exact one, for a name that the exact one misses.
    NameReading forgivingReadings(const QString &name) const;

    // Up to `limit` names of units close to the name, the closest first;
    // those of the preferred categories before all others.
    QStringList suggestions(const QString &name, const QList<CategoryId> &preferred, qsizetype limit) const;

    // The names that differ from this one in letter case alone and belong to
    // units of the categories ("MB" for "mb" among data sizes).
    QStringList namesIn(const QString &name, const QList<CategoryId> &categories) const;

    // See Query::completions().
    QStringList completions(const QString &prefix, qsizetype limit) const;

private:
    UnitNames();

    struct Entry {
        QString text;
        QString compatible;
        QString caseless;
        Unit unit;
        // A symbol or name as the library prints it rather than a lookup name.
        bool printed;
        // The unit is one of its category's common units.
        bool common;
    };
    enum class Match { Exact, Compatible, Caseless };

    void add(const QString &text, const Unit &unit, bool printed, bool common);
    void addPrintedNames(const Unit &unit, bool common);
    QList<Unit> unitsNamed(const QString &name, bool printed, Match match) const;

    std::vector<Entry> m_entries;
    QHash<QString, QList<qsizetype>> m_byCompatible;
    QHash<QString, QList<qsizetype>> m_byCaseless;
};

} // namespace Tesmara
