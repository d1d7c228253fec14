// The QML type UnitModel: the units of one category or of all of them, for
// lists, pickers and search boxes.
#pragma once

#include "unitfilter_p.h"

#include <tesmara/unit.h>

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Tesmara::Quick
{

/**
 * @brief QML type `UnitModel`: the units of one category, or of every
 * category, filtered by what the user types.
 *
 * The rows hold the common units of the category (or of every category, in
 * ascending category id) first, in the catalogue's order, then the others.
 * Setting `filterText` keeps the units with a lookup name (a symbol, name or
 * synonym) that begins with it, without regard to letter case, in the same
 * order; an empty text keeps every unit.
 *
 * Roles: `unitId` (int, a Tesmara::UnitId), `symbol`, `description` (the
 * name for lists, such as "kilometers"), `categoryId`, `categoryName` and
 * `common` (bool: one of its category's most common units). The texts
 * follow the process's language when they are read; when the application's
 * language changes (QEvent::LanguageChange), the model
 * announces a change of every row, so that views read the texts again.
 *
 * @code{.qml}
 * ListView {
 *     model: UnitModel { categoryId: 0; filterText: search.text }
 *     delegate: Text { text: symbol + "  " + description }
 * }
 * @endcode
 */
class UnitModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /** The id of the category whose units are listed; -1 (the default) for every category. */
    Q_PROPERTY(int categoryId READ categoryId WRITE setCategoryId NOTIFY categoryIdChanged)
    /** The typed text that the listed units' names begin with; empty lists them all. */
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    /** The number of rows, after the filter. */
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    /** The roles of each row. */
    enum Role {
        UnitIdRole = Qt::UserRole + 1, ///< `unitId`: the unit's id.
        SymbolRole, ///< `symbol`: the translated symbol, such as "km".
        DescriptionRole, ///< `description`: the translated name for lists, such as "kilometers".
        CategoryIdRole, ///< `categoryId`: the id of the unit's category.
        CategoryNameRole, ///< `categoryName`: the translated name of the unit's category.
        CommonRole, ///< `common`: true for one of its category's most common units.
    };
    Q_ENUM(Role)

    /** A model of every unit of every category, unfiltered. */
    explicit UnitModel(QObject *parent = nullptr);

    /** See the property categoryId. */
    int categoryId() const;
    /** Lists the units of the category with id @p categoryId; -1 for every category, none for an unknown id. */
    void setCategoryId(int categoryId);
    /** See the property filterText. */
    QString filterText() const;
    /** Keeps the units with a name that begins with @p text; see the class description. */
    void setFilterText(const QString &text);

    /** The number of rows after the filter; 0 below a valid parent. */
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    /** The value of @p role for the unit in the row of @p index. */
    QVariant data(const QModelIndex &index, int role) const override;
    /** The QML names of the roles. */
    QHash<int, QByteArray> roleNames() const override;

    /** The row of the unit with id @p unitId after the filter; -1 when it is not listed. */
    Q_INVOKABLE int indexOfUnit(int unitId) const;

Q_SIGNALS:
    /** The category changed. */
    void categoryIdChanged();
    /** The filter text changed. */
    void filterTextChanged();
    /** The number of rows changed. */
    void countChanged();

private:
    struct Row {
        Unit unit;
        bool common;
    };

    // The rows are made when they are first asked for, so that the
    // properties that QML sets at creation make them once.
    const QList<int> &shown() const;
    void load() const;
    void reload();
    void refilter();
    void announceNewTexts();

    int m_categoryId = -1;
    QString m_filterText;
    mutable bool m_loaded = false;
    mutable QList<Row> m_units;
    mutable UnitFilter m_filter;
    // Positions in m_units of the rows after the filter.
    mutable QList<int> m_shown;
};

} // namespace Tesmara::Quick
