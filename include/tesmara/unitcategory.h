// A handle on one category of interconvertible units.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

namespace Tesmara
{
class UnitCategoryPrivate;
class UpdateJob;
class Value;

/**
 * @brief A category of units that convert into each other (length, currency, ...).
 *
 * A default-constructed category is null: its id is InvalidCategory, its texts
 * are null strings, its lists are empty, lookups find nothing and conversions
 * give a null Value. Copies share one set of data.
 */
class TESMARA_EXPORT UnitCategory
{
public:
    /** Creates a null category. */
    UnitCategory();
    UnitCategory(const UnitCategory &other);
    UnitCategory(UnitCategory &&other) noexcept;
    ~UnitCategory();
    UnitCategory &operator=(const UnitCategory &other);
    /** Swaps the data of the two handles. */
    UnitCategory &operator=(UnitCategory &&other) noexcept;
    void swap(UnitCategory &other) noexcept;

    /** Both null, or both non-null with the same id. */
    bool operator==(const UnitCategory &other) const;
    bool operator!=(const UnitCategory &other) const;

    /** True when the handle has no data. */
    bool isNull() const;
    /** The category's id; InvalidCategory for a null category. */
    CategoryId id() const;
    /** The translated name, such as "Length"; null for a null category. */
    QString name() const;
    /** The translated description; null for a null category. */
    QString description() const;

    /** Every unit in registration order. */
    QList<Unit> units() const;
    /** The most common units in registration order, the default unit among them. */
    QList<Unit> mostCommonUnits() const;
    /** Every name under which a unit is found, each once, sorted by UTF-16 code units. */
    QStringList allUnits() const;
    /** True when a unit of this category has exactly this name (case-sensitive). */
    bool hasUnit(const QString &name) const;
    /** The unit with exactly this name; a null unit if there is none. */
    Unit unit(const QString &name) const;
    /** The unit with this id; a null unit if there is none. */
    Unit unit(UnitId id) const;
    /** The unit that an empty target name converts to; null when the category has none. */
    Unit defaultUnit() const;

    /**
     * Converts a value to a unit of this category. Gives a null Value when this
     * category or the target is null, when the value or its unit is null or
     * invalid, or when either unit is not one of this category's units.
     */
    Value convert(const Value &value, const Unit &toUnit) const;
    /**
     * Converts a value to the unit of this category with that name; an empty
     * name means the default unit. Unknown names and invalid values give a null Value.
     */
    Value convert(const Value &value, const QString &toUnit) const;
    /** Converts a value to the unit of this category with that id; a null Value if there is none. */
    Value convert(const Value &value, UnitId toUnit) const;

    /** True for a category whose factors come from an online table (currency). */
    bool hasOnlineConversionTable() const;
    /**
     * Starts an update of the online table when its cached copy is older than
     * @p updateSkipPeriod. Returns a job that emits finished() when the download
     * ends and then deletes itself, or nullptr when nothing was started (fresh
     * cache, downloads forbidden, no network, or a category without online table).
     */
    UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod = std::chrono::hours(24));

    /** @internal Wraps category data created by a category builder; nullptr gives a null category. */
    TESMARA_NO_EXPORT explicit UnitCategory(UnitCategoryPrivate *data);

private:
    friend class UnitCategoryPrivate;
    QExplicitlySharedDataPointer<UnitCategoryPrivate> d;
};

} // namespace Tesmara
