// Which units of a UnitModel a typed text selects; not part of the module's API.
#pragma once

#include <tesmara/query.h>
#include <tesmara/unit.h>

#include <QHash>
#include <QList>
#include <QString>

namespace Tesmara::Quick
{

class UnitFilter
{
public:
    UnitFilter() = default;
    // Indexes the lookup names of the units (symbols, names and synonyms).
    explicit UnitFilter(const QList<Unit> &units);

    // The positions in the indexed list, in its order, of the units with a
    // lookup name that the query reader completes the text to (one that
    // begins with it, without regard to letter case and after compatibility
    // folding); white space around the text does not count, and an empty
    // text selects every unit.
    QList<int> matching(const QString &text) const;

private:
    Tesmara::Query m_query;
    qsizetype m_unitCount = 0;
    // The positions of the units that each lookup name finds.
    QHash<QString, QList<int>> m_positionsByName;
};

} // namespace Tesmara::Quick
