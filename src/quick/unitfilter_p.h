// Which units of a UnitModel a typed text selects; not part of the module's API.
#pragma once

#include <tesmara/unit.h>

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace Tesmara::Quick
{

class UnitFilter
{
public:
    UnitFilter() = default;
    // Indexes the lookup names of the units (symbols, names and synonyms).
    explicit UnitFilter(const QList<Unit> &units);

    // The positions in the indexed list, in its order, of the units with a
    // lookup name that begins with the text, without regard to letter case
    // and after compatibility folding; white space around the text does not
    // count, and an empty text selects every unit.
    QList<int> matching(const QString &text) const;

private:
    qsizetype m_unitCount = 0;
    // Folded lookup names with the position of their unit, sorted by name, so
    // that the names with one prefix are one range.
    std::vector<std::pair<QString, int>> m_names;
};

// How both sides of a match are compared.
QString foldedForMatching(QStringView text);

} // namespace Tesmara::Quick
