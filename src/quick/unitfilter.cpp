/*
 * Turns a typed prefix into positions in a list of units. The constructor maps the lookup names of
 * the units' categories to positions, and matching() looks up in that map each name with which the
 * query reader completes the text. The map compares names exactly, so both sides have to spell
 * them alike.
 */
#include "unitfilter_p.h"

#include <tesmara/unitcategory.h>

#include <limits>
#include <numeric>
#include <vector>

namespace Tesmara::Quick
{

UnitFilter::UnitFilter(const QList<Unit> &units)
    : m_unitCount(units.size())
{
    QHash<int, int> positions;
    QList<UnitCategory> categories;
    for (qsizetype i = 0; i < units.size(); ++i) {
        // Ids are taken as unique: for a repeated id only its last position is kept.
        positions.insert(units.at(i).id(), int(i));
        if (!categories.contains(units.at(i).category()))
            categories.append(units.at(i).category());
    }
    for (const UnitCategory &category : std::as_const(categories)) {
        for (const QString &name : category.allUnits()) {
            // A category can hold units that the list lacks; their names are left out.
            const auto position = positions.constFind(category.unit(name).id());
            if (position != positions.cend())
                m_positionsByName[name].append(*position);
        }
    }
}

QList<int> UnitFilter::matching(const QString &text) const
{
    const QString prefix = text.trimmed();
    QList<int> result;
    if (prefix.isEmpty()) {
        result.resize(m_unitCount);
        std::iota(result.begin(), result.end(), 0);
        return result;
    }
    // One flag per position gives each unit once and in list order: hits on 2, 0 and 2 again
    // return 0, 2.
    std::vector<bool> selected(size_t(m_unitCount), false);
    for (const QString &name : m_query.completions(prefix, std::numeric_limits<qsizetype>::max())) {
        const auto positions = m_positionsByName.constFind(name);
        if (positions == m_positionsByName.cend())
            continue;
        for (const int position : *positions)
            selected[size_t(position)] = true;
    }
    for (qsizetype i = 0; i < m_unitCount; ++i) {
        if (selected[size_t(i)])
            result.append(int(i));
    }
    return result;
}

} // namespace Tesmara::Quick
