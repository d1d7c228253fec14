/*
 * Serves units as list rows through two layers: m_units holds the valid units of the chosen
 * category, or of all of them, and m_shown holds the positions in it that pass the filter. Reads
 * go through shown(), which fills both layers on first use. After that, a new category rebuilds
 * both, while a new text recomputes m_shown alone.
 */
#include "unitmodel.h"

#include "languagewatch_p.h"

#include <tesmara/converter.h>
#include <tesmara/unitcategory.h>

namespace Tesmara::Quick
{

UnitModel::UnitModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(new LanguageWatch(this), &LanguageWatch::changed, this, &UnitModel::announceNewTexts);
}

int UnitModel::categoryId() const
{
    return m_categoryId;
}

void UnitModel::setCategoryId(int categoryId)
{
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    reload();
    Q_EMIT categoryIdChanged();
}

QString UnitModel::filterText() const
{
    return m_filterText;
}

void UnitModel::setFilterText(const QString &text)
{
    if (text == m_filterText)
        return;
    m_filterText = text;
    refilter();
    Q_EMIT filterTextChanged();
}

int UnitModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shown().size());
}

QVariant UnitModel::data(const QModelIndex &index, int role) const
{
    // The check calls rowCount() and so shown(), which means that the rows are loaded by the time
    // m_units is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    // A row goes through both layers: with m_shown holding 2 and 5, row 1 reads m_units at 5.
    const Row &row = m_units.at(shown().at(index.row()));
    switch (role) {
    case UnitIdRole:
        return int(row.unit.id());
    case SymbolRole:
        return row.unit.symbol();
    case Qt::DisplayRole:
    case DescriptionRole:
        return row.unit.description();
    case CategoryIdRole:
        return int(row.unit.categoryId());
    case CategoryNameRole:
        return row.unit.category().name();
    case CommonRole:
        return row.common;
    }
    return QVariant();
}

QHash<int, QByteArray> UnitModel::roleNames() const
{
    return {{UnitIdRole, "unitId"},         {SymbolRole, "symbol"},
            {DescriptionRole, "description"}, {CategoryIdRole, "categoryId"},
            {CategoryNameRole, "categoryName"}, {CommonRole, "common"}};
}

int UnitModel::indexOfUnit(int unitId) const
{
    // Has to come before the loop reads m_units, which is empty until shown() has loaded it.
    const QList<int> &rows = shown();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (m_units.at(rows.at(row)).unit.id() == unitId)
            return int(row);
    }
    return -1;
}

const QList<int> &UnitModel::shown() const
{
    if (!m_loaded)
        load();
    return m_shown;
}

// Ignores m_loaded, so that reload() can call it again to replace rows that are already there.
void UnitModel::load() const
{
    const Tesmara::Converter converter;
    const QList<UnitCategory> categories =
        m_categoryId == -1 ? converter.categories() : QList<UnitCategory>{converter.category(CategoryId(m_categoryId))};
    // Two lists put the common units of all categories ahead of the rest: A with common a1 and
    // other a2, then B with common b1, give a1, b1, a2.
    QList<Row> common;
    QList<Row> others;
    for (const UnitCategory &category : categories) {
        const QList<Unit> mostCommon = category.mostCommonUnits();
        for (const Unit &unit : category.units()) {
            if (!unit.isValid())
                continue;
            const bool isCommon = mostCommon.contains(unit);
            (isCommon ? common : others).append({unit, isCommon});
        }
    }
    m_units = common + others;
    QList<Unit> units;
    units.reserve(m_units.size());
    for (const Row &row : std::as_const(m_units))
        units.append(row.unit);
    // The filter answers with positions in the list it was given, so that list must have the order
    // of m_units.
    m_filter = UnitFilter(units);
    m_shown = m_filter.matching(m_filterText);
    m_loaded = true;
}

void UnitModel::reload()
{
    // Before the first read there are no rows to replace, and that read will use the stored
    // category.
    if (!m_loaded)
        return;
    // Taken first because load() overwrites m_shown.
    const qsizetype countBefore = m_shown.size();
    beginResetModel();
    load();
    endResetModel();
    if (m_shown.size() != countBefore)
        Q_EMIT countChanged();
}

void UnitModel::refilter()
{
    if (!m_loaded)
        return;
    const qsizetype countBefore = m_shown.size();
    beginResetModel();
    // The filter depends on the units and not on the text, so it needs no rebuilding here.
    m_shown = m_filter.matching(m_filterText);
    endResetModel();
    if (m_shown.size() != countBefore)
        Q_EMIT countChanged();
}

// The rows stay where they are, so selections and scroll positions survive, unlike with a reset.
// Without rows there is no valid index to name, and nothing is emitted.
void UnitModel::announceNewTexts()
{
    // Naming no roles announces all of them.
    if (m_loaded && !m_shown.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

} // namespace Tesmara::Quick
