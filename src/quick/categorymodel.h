// The QML type CategoryModel: the catalogue's categories for lists and pickers.
#pragma once

#include <tesmara/unitcategory.h>

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace Tesmara::Quick
{

/**
 * @brief QML type `CategoryModel`: every category of the catalogue, in
 * ascending id.
 *
 * Roles: `categoryId` (int, a Tesmara::CategoryId), `name` (the translated
 * name, such as "Length") and `description`. The texts follow the process's
 * language when they are read; when the application's language changes (QEvent::LanguageChange), the model announces a change of
 * every row, so that views read the texts again.
 *
 * @code{.qml}
 * ComboBox { model: CategoryModel {} textRole: "name"; valueRole: "categoryId" }
 * @endcode
 */
class CategoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /** The number of categories. */
    Q_PROPERTY(int count READ rowCount CONSTANT)

public:
    /** The roles of each row. */
    enum Role {
        CategoryIdRole = Qt::UserRole + 1, ///< `categoryId`: the category's id.
        NameRole, ///< `name`: the translated name.
        DescriptionRole, ///< `description`: the translated description.
    };
    Q_ENUM(Role)

    /** A model of every category. */
    explicit CategoryModel(QObject *parent = nullptr);

    /** The number of categories; 0 below a valid parent. */
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    /** The value of @p role for the category in the row of @p index. */
    QVariant data(const QModelIndex &index, int role) const override;
    /** The QML names of the roles. */
    QHash<int, QByteArray> roleNames() const override;

    /** The row of the category with id @p categoryId; -1 when there is none. */
    Q_INVOKABLE int indexOfCategory(int categoryId) const;

private:
    void announceNewTexts();

    QList<UnitCategory> m_categories;
};

} // namespace Tesmara::Quick
