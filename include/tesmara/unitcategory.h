// A handle on one category of interconvertible units.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>

QT_BEGIN_NAMESPACE
class QDebug;
class QLocale;
QT_END_NAMESPACE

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
    /** Shares the data of @p other; a copy of a null category is null. */
    UnitCategory(const UnitCategory &other);
    /** Takes the data of @p other, which is left null. */
    UnitCategory(UnitCategory &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~UnitCategory();
    /** Shares the data of @p other from now on. */
    UnitCategory &operator=(const UnitCategory &other);
    /** Swaps the data of the two handles. */
    UnitCategory &operator=(UnitCategory &&other) noexcept;
    /** Swaps the data of the two handles. */
    void swap(UnitCategory &other) noexcept;

    /** Both null, or both non-null with the same id. */
    bool operator==(const UnitCategory &other) const;
    /** The opposite of operator==(). */
    bool operator!=(const UnitCategory &other) const;

    /** True when the handle has no data. */
    bool isNull() const;
    /** The category's id; InvalidCategory for a null category. */
    CategoryId id() const;
    /** The translated name, such as "Length", in the process's language at the time of the call; null for a null category. */
    QString name() const;
    /** The name in the languages of @p locale (see Unit::toString()); null for a null category. */
    QString name(const QLocale &locale) const;
    /** The translated description, in the process's language at the time of the call; null for a null category. */
    QString description() const;
    /** The description in the languages of @p locale; null for a null category. */
    QString description(const QLocale &locale) const;
    /**
     * The name as the catalogue writes it, before translation: the same in
     * every language, such as "Length". For a category that was not built
     * from the catalogue, name(); null for a null category.
     */
    QString untranslatedName() const;

    /** Every unit in registration order; empty for a null category. */
    QList<Unit> units() const;
    /**
     * The most common units in registration order, the default unit among
     * them; empty for a null category.
     */
    QList<Unit> mostCommonUnits() const;
    /**
     * Every name under which a unit is found (symbols, names and synonyms, as
     * translated when the catalogue was built), each once, sorted by UTF-16
     * code units; empty for a null category.
     */
    QStringList allUnits() const;
    /**
     * The same names in the languages of @p locale (see Unit::toString()):
     * those a registry built in that language finds the catalogue's units by
     * (the currencies' names stay those of the registry's language); empty
     * for a null category. Lookups by name still take the registry's names.
     */
    QStringList allUnits(const QLocale &locale) const;
    /**
     * True when a unit of this category has exactly this name (case-sensitive);
     * false for a null category.
     */
    bool hasUnit(const QString &name) const;
    /** As hasUnit(const QString &), for a name in a view, without a copy. */
    bool hasUnit(QStringView name) const;
    /**
     * The unit with exactly this name (case-sensitive); a null unit if there
     * is none or the category is null.
     */
    Unit unit(const QString &name) const;
    /** As unit(const QString &), for a name in a view, without a copy. */
    Unit unit(QStringView name) const;
    /** The unit with this id; a null unit if there is none or the category is null. */
    Unit unit(UnitId id) const;
    /**
     * The unit that an empty target name converts to; a null unit when the
     * category has none (Weight per Area) or is null.
     */
    Unit defaultUnit() const;

    /**
     * Converts a value to a unit of this category. Gives a null Value when this
     * category or the target is null, when the value or its unit is null or
     * invalid, or when either unit is not one of this category's units.
     * A unit converted to itself keeps the number as it is. Between units
     * that convert by their factors, no step overflows on the way (see
     * Conversion), and a finite amount whose answer lies beyond the range of
     * doubles gives an invalid value, NaN in the target unit.
     */
    Value convert(const Value &value, const Unit &toUnit) const;
    /**
     * Converts a value to the unit of this category with that name; an empty
     * name means the default unit. Unknown names and invalid values give a null Value.
     */
    Value convert(const Value &value, const QString &toUnit) const;
    /** Converts a value to the unit of this category with that id; a null Value if there is none. */
    Value convert(const Value &value, UnitId toUnit) const;

    /**
     * True for a category whose factors come from an online table (currency);
     * false for every other category and for a null category.
     */
    bool hasOnlineConversionTable() const;
    /**
     * Starts an update of the online table when its cached copy is older than
     * @p updateSkipPeriod, holds rates dated more than that period plus 4 days
     * (weekends and holidays) before today, or cannot be used (damaged, cut
     * short, undated, not a regular file). Returns a job that emits finished() when the download
     * ends and then deletes itself, or nullptr when nothing was started (fresh
     * cache, downloads forbidden, no network, no network module, or a null
     * category or one without online table); UpdateJob::lastError() then says
     * why. The thread that calls it must run an event loop, and later calls
     * must come from the same thread.
     */
    UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod = std::chrono::hours(24));

private:
    friend class UnitCategoryPrivate;
    // Wraps category data that the library made (UnitCategoryPrivate::handle());
    // nullptr gives a null category.
    TESMARA_NO_EXPORT explicit UnitCategory(UnitCategoryPrivate *data);

    QExplicitlySharedDataPointer<UnitCategoryPrivate> d;
};

/**
 * @relates UnitCategory
 * A hash of the category's id, so that equal categories hash alike; all null
 * categories hash alike.
 */
TESMARA_EXPORT size_t qHash(const UnitCategory &category, size_t seed = 0) noexcept;

#ifndef QT_NO_DEBUG_STREAM
/** @relates UnitCategory Writes the category's id and name, such as Tesmara::UnitCategory(0, "Length"). */
TESMARA_EXPORT QDebug operator<<(QDebug debug, const UnitCategory &category);
#endif

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::UnitCategory)
