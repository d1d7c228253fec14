// The unit, or the units, in which people of a territory read an amount for
// a given use: miles on US roads, stone and pounds for body weight in the UK.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/mixedvalue.h>
#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>
#include <tesmara/value.h>

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDebug;
QT_END_NAMESPACE

namespace Tesmara
{
class PreferredValuePrivate;

/**
 * @brief An amount in the unit, or the mixed units, that Unicode CLDR
 * prefers for a usage in the territory of a locale.
 *
 * CLDR, as the ICU library on the system serves it, chooses the unit by the
 * usage, the territory and the size of the amount: road distances in the
 * United States are in miles from a tenth of a mile on and in feet below,
 * a person's height there is in feet and inches. ICU only chooses; the
 * numbers come from the catalogue's own factors.
 *
 * @code
 * const Tesmara::PreferredValue height(Tesmara::Value(1.8, "m"), QStringLiteral("person-height"),
 *                                      QLocale(QLocale::English, QLocale::UnitedStates));
 * height.isMixed();  // true: feet and inches
 * height.toString(); // "5 feet 11 inches"
 *
 * const Tesmara::PreferredValue fuel(Tesmara::Value(6, "l/100 km"), QStringLiteral("vehicle-fuel"),
 *                                    QLocale(QLocale::English, QLocale::UnitedStates));
 * fuel.value();      // 39.2 miles per US gallon
 * @endcode
 *
 * The usages are CLDR's, listed by usages(): "default" for every category
 * that CLDR covers, and others such as "road", "person-height", "person",
 * "weather", "vehicle-fuel" or "fluid". An empty usage is "default".
 *
 * Where CLDR has nothing for the category (angles, data sizes), or names a
 * unit that the catalogue does not hold, the result is the amount as it was
 * given and isPreferred() is false. An unknown usage, a usage of another
 * category and an invalid or infinite amount give an invalid result with
 * error() and errorString() saying why.
 *
 * The first choice for a category, usage and territory asks ICU for its
 * thresholds, which takes a few milliseconds; later ones are looked up,
 * from any thread.
 */
class TESMARA_EXPORT PreferredValue
{
public:
    /** Why no preferred unit could be given. */
    enum Error {
        NoError, ///< A unit was chosen, or CLDR has none and the amount stays as it is.
        InvalidValue, ///< The amount is null, NaN or infinite.
        UnknownUsage, ///< No category of CLDR has the usage.
        UsageOfOtherCategory ///< The usage belongs to other categories than the amount's.
    };

    /** Creates a null result. */
    PreferredValue();
    /**
     * The amount @p value in the units that CLDR prefers for @p usage in the
     * territory of @p locale (the world's preferences for a locale without
     * one, such as the C locale).
     */
    explicit PreferredValue(const Value &value, const QString &usage = QString(), const QLocale &locale = QLocale());
    /** Shares the data of @p other. */
    PreferredValue(const PreferredValue &other);
    /** Takes the data of @p other, which is left null. */
    PreferredValue(PreferredValue &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~PreferredValue();
    /** Shares the data of @p other from now on. */
    PreferredValue &operator=(const PreferredValue &other);
    /** Swaps the data of the two results. */
    PreferredValue &operator=(PreferredValue &&other) noexcept;
    /** Swaps the data of the two results. */
    void swap(PreferredValue &other) noexcept;

    /** True for a default-constructed result. */
    bool isNull() const;
    /** True when error() is NoError. */
    bool isValid() const;
    /** Why the result is invalid; NoError when it is valid. */
    Error error() const;
    /**
     * The error in one English sentence for logs, naming the usage, such as
     * "unknown usage: roads"; empty for a valid result.
     */
    QString errorString() const;
    /**
     * True when CLDR chose the units; false when it has nothing for the
     * category, the usage or the unit it would choose, and value() is the
     * amount as it was given, or when the result is invalid.
     */
    bool isPreferred() const;

    /** The usage as applied, such as "default" for an empty one; empty for a null result. */
    QString usage() const;
    /** The territory whose preferences apply; QLocale::AnyTerritory for the world's. */
    QLocale::Territory territory() const;

    /**
     * The amount in the first of the units, not rounded: for feet and inches,
     * 5.905 feet. A null value for an invalid result.
     */
    Value value() const;
    /** The chosen units, largest first: one, or several for mixed units; empty when invalid. */
    QList<Unit> units() const;
    /** True when several units were chosen, such as feet and inches. */
    bool isMixed() const;
    /**
     * value() split into units(), the last part rounded to @p decimals
     * decimals (see MixedValue); for one unit, its one part.
     */
    MixedValue split(int decimals = 0) const;

    /**
     * The amount with the units' names: mixed units split with whole parts,
     * such as "5 feet 11 inches", one unit as Value::toString() writes it.
     * Null for an invalid result.
     */
    QString toString() const;
    /**
     * As toString(), in the language and number format of @p locale, such as
     * the locale the preferred units were chosen for.
     */
    QString toString(const QLocale &locale) const;
    /** As toString(), with the units' symbols, such as "5 ft 11 in". */
    QString toSymbolString() const;
    /** As toSymbolString(), in the language and number format of @p locale. */
    QString toSymbolString(const QLocale &locale) const;

    /**
     * The usages that CLDR has for the category, "default" first and the
     * others in alphabetical order; empty for a category it does not cover.
     */
    static QStringList usages(CategoryId category);

private:
    QExplicitlySharedDataPointer<PreferredValuePrivate> d;
};

#ifndef QT_NO_DEBUG_STREAM
/** @relates PreferredValue Writes the usage, the territory and the units chosen. */
TESMARA_EXPORT QDebug operator<<(QDebug debug, const PreferredValue &value);
#endif

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::PreferredValue)
