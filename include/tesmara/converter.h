// The entry point: a handle on the process-wide registry of categories.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QList>
#include <QString>
#include <QStringView>

namespace Tesmara
{
class ConverterPrivate;

/**
 * @brief Finds categories and units in the built-in catalogue and converts values.
 *
 * The first Converter of the process builds the catalogue, thread-safely; every
 * later one shares it. The catalogue then stays for as long as the library is
 * loaded: converters, values and the handles on its units and categories are
 * not counted, so that threads that look up and convert at the same time
 * write nothing that the others read. Lookups across categories visit them in
 * ascending id order and return the first hit. A moved-from converter has no
 * registry and answers with empty lists and null handles.
 */
class TESMARA_EXPORT Converter
{
public:
    /** A handle on the registry, which the first converter of the process builds. */
    Converter();
    /** Shares the registry of @p other. */
    Converter(const Converter &other);
    /** Takes the registry of @p other, which is left without one. */
    Converter(Converter &&other) noexcept;
    /** Leaves the registry as it is: it lives as long as the library. */
    ~Converter();
    /** Shares the registry of @p other from now on. */
    Converter &operator=(const Converter &other);
    /** Swaps the registry pointers. */
    Converter &operator=(Converter &&other) noexcept;
    /** Swaps the registry pointers. */
    void swap(Converter &other) noexcept;

    /** Every category in ascending id order. */
    QList<UnitCategory> categories() const;
    /** The first category whose name is exactly @p name; a null category if none. */
    UnitCategory category(const QString &name) const;
    /** As category(const QString &), for a name in a view, without a copy. */
    UnitCategory category(QStringView name) const;
    /** The category with that id; a null category if none. */
    UnitCategory category(CategoryId id) const;
    /** The first category that has a unit named @p unitName; a null category if none. */
    UnitCategory categoryForUnit(const QString &unitName) const;
    /** As categoryForUnit(const QString &), for a name in a view, without a copy. */
    UnitCategory categoryForUnit(QStringView unitName) const;
    /** The first valid unit named @p name, in ascending category id; a null unit if none. */
    Unit unit(const QString &name) const;
    /** As unit(const QString &), for a name in a view, without a copy. */
    Unit unit(QStringView name) const;
    /** The unit with that id; a null unit if none. */
    Unit unit(UnitId id) const;
    /**
     * Every valid unit registered under exactly @p name (case-sensitive), one
     * per category, in ascending category id: all the candidates that unit()
     * chooses the first of, for example degrees Newton, newtons of mass and
     * newtons of force for "N". Empty when no unit has the name.
     */
    QList<Unit> unitsForName(const QString &name) const;
    /** As unitsForName(const QString &), for a name in a view, without a copy. */
    QList<Unit> unitsForName(QStringView name) const;

    /** Converts to the unit of that name in the value's own category; null on failure. */
    Value convert(const Value &value, const QString &toUnit) const;
    /** Converts to the unit of that id in the value's own category; null on failure. */
    Value convert(const Value &value, UnitId toUnit) const;
    /** Converts to the unit, which must belong to the value's own category; null on failure. */
    Value convert(const Value &value, const Unit &toUnit) const;

private:
    ConverterPrivate *d;
};

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::Converter)
