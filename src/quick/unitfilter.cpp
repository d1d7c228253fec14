#include "unitfilter_p.h"

#include <tesmara/unitcategory.h>

#include <QHash>

#include <algorithm>
#include <numeric>

namespace Tesmara::Quick
{

QString foldedForMatching(QStringView text)
{
    return text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
}

UnitFilter::UnitFilter(const QList<Unit> &units)
    : m_unitCount(units.size())
{
    QHash<int, int> positions;
    QList<UnitCategory> categories;
    for (qsizetype i = 0; i < units.size(); ++i) {
        positions.insert(units.at(i).id(), int(i));
        if (!categories.contains(units.at(i).category()))
            categories.append(units.at(i).category());
    }
    for (const UnitCategory &category : std::as_const(categories)) {
        for (const QString &name : category.allUnits()) {
            const auto position = positions.constFind(category.unit(name).id());
            if (position != positions.cend())
                m_names.emplace_back(foldedForMatching(name), *position);
        }
    }
    std::sort(m_names.begin(), m_names.end());
}

QList<int> UnitFilter::matching(const QString &text) const
{
    const QString key = foldedForMatching(QStringView(text).trimmed());
    QList<int> result;
    if (key.isEmpty()) {
        result.resize(m_unitCount);
        std::iota(result.begin(), result.end(), 0);
        return result;
    }
    std::vector<bool> selected(size_t(m_unitCount), false);
    auto name = std::lower_bound(m_names.cbegin(), m_names.cend(), key,
                                 [](const std::pair<QString, int> &entry, const QString &prefix) {
                                     return entry.first < prefix;
                                 });
    for (; name != m_names.cend() && name->first.startsWith(key); ++name)
        selected[size_t(name->second)] = true;
    for (qsizetype i = 0; i < m_unitCount; ++i) {
        if (selected[size_t(i)])
            result.append(int(i));
    }
    return result;
}

} // namespace Tesmara::Quick
