/*
 * Serves the converter's categories as the rows of a list model. The list is taken once, in the
 * constructor, and not changed afterwards, so row numbers stay the same and no rows are ever
 * inserted or removed. A LanguageWatch child reports a language change, upon which the views are
 * told to read the texts again.
 */
#include "categorymodel.h"

#include "languagewatch_p.h"

#include <tesmara/converter.h>

namespace Tesmara::Quick
{

CategoryModel::CategoryModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_categories(Tesmara::Converter().categories())
{
    connect(new LanguageWatch(this), &LanguageWatch::changed, this, &CategoryModel::announceNewTexts);
}

int CategoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant CategoryModel::data(const QModelIndex &index, int role) const
{
    // The check also compares the row with rowCount(), so at() below gets a row within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const UnitCategory &category = m_categories.at(index.row());
    switch (role) {
    case CategoryIdRole:
        return int(category.id());
    case Qt::DisplayRole:
    case NameRole:
        return category.name();
    case DescriptionRole:
        return category.description();
    }
    return QVariant();
}

QHash<int, QByteArray> CategoryModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"}, {NameRole, "name"}, {DescriptionRole, "description"}};
}

int CategoryModel::indexOfCategory(int categoryId) const
{
    for (qsizetype row = 0; row < m_categories.size(); ++row) {
        if (m_categories.at(row).id() == categoryId)
            return int(row);
    }
    return -1;
}

void CategoryModel::announceNewTexts()
{
    // In an empty list the last row would be -1, which gives an invalid index.
    if (!m_categories.isEmpty())
        // Naming no roles announces all of them.
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

} // namespace Tesmara::Quick
