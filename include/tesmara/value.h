// An amount together with its unit.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>

#include <QChar>
#include <QSharedDataPointer>
#include <QString>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QDebug;
class QLocale;
QT_END_NAMESPACE

namespace Tesmara
{
class ValuePrivate;

/**
 * @brief A number with a unit: what a client converts and formats.
 *
 * A default-constructed value is null. A value is valid when its unit is valid
 * and its number is not NaN; infinities are valid. Copies share their data until
 * round() changes one of them.
 */
class TESMARA_EXPORT Value
{
public:
    /** Creates a null value. */
    Value();
    /** A value in the given unit; the unit may be null or invalid. */
    Value(double number, const Unit &unit);
    /** A value in the unit of that name, searched in every category; invalid if no unit has the name. */
    Value(double number, const QString &unitName);
    /** A value in the unit of that id; invalid if no unit has the id. */
    Value(double number, UnitId unitId);
    /** As the constructor from a double; a variant that is not a number gives an invalid value. */
    Value(const QVariant &number, const QString &unitName);
    /** Shares the data of @p other until one of the two is rounded. */
    Value(const Value &other);
    /** Takes the data of @p other, which is left null. */
    Value(Value &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~Value();
    /** Shares the data of @p other from now on, until one of the two is rounded. */
    Value &operator=(const Value &other);
    /** Swaps the data of the two values. */
    Value &operator=(Value &&other) noexcept;
    /** Swaps the data of the two values. */
    void swap(Value &other) noexcept;

    /** Both null, or both non-null with equal numbers and equal units. NaN never equals. */
    bool operator==(const Value &other) const;
    /** The opposite of operator==(). */
    bool operator!=(const Value &other) const;

    /** True when there is no data. */
    bool isNull() const;
    /** True when the unit is valid and the number is not NaN. */
    bool isValid() const;
    /** The number; 0.0 for a null value. */
    double number() const;
    /** The unit; a null unit for a null value. */
    Unit unit() const;

    /** The amount with the unit's name (see Unit::toString); null for an invalid value. */
    QString toString(int fieldWidth = 0, char format = 'g', int precision = -1,
                     QChar fillChar = QLatin1Char(' ')) const;
    /** The same in the languages and with the digits of @p locale (see Unit::toString). */
    QString toString(const QLocale &locale, int fieldWidth = 0, char format = 'g', int precision = -1,
                     QChar fillChar = QLatin1Char(' ')) const;
    /** The amount with the unit's symbol (see Unit::toSymbolString); null for an invalid value. */
    QString toSymbolString(int fieldWidth = 0, char format = 'g', int precision = -1,
                           QChar fillChar = QLatin1Char(' ')) const;
    /** The same in the languages and with the digits of @p locale (see Unit::toString). */
    QString toSymbolString(const QLocale &locale, int fieldWidth = 0, char format = 'g', int precision = -1,
                           QChar fillChar = QLatin1Char(' ')) const;

    /**
     * Rounds the number half up to @p decimals decimals (negative amounts
     * round like positive ones) and returns this value. Invalid values, and
     * numbers too large to round exactly, are left as they are.
     */
    Value &round(unsigned int decimals);

    /** The value converted to the unit; null for a null value or a unit of another category. */
    Value convertTo(const Unit &unit) const;
    /** The value converted to the unit of that id in its own category; null if there is none. */
    Value convertTo(UnitId unitId) const;
    /** The value converted to the unit of that name in its own category (empty: default unit). */
    Value convertTo(const QString &unitName) const;

private:
    friend class ValuePrivate;
    QSharedDataPointer<ValuePrivate> d;
};

/**
 * @relates Value
 * A hash of the number and the unit, so that equal values hash alike (0.0 as
 * -0.0); all null values hash alike.
 */
TESMARA_EXPORT size_t qHash(const Value &value, size_t seed = 0) noexcept;

#ifndef QT_NO_DEBUG_STREAM
/**
 * @relates Value
 * Writes the number, in the shortest form that reads back to it, and the
 * unit's symbol, such as Tesmara::Value(2.5, "km").
 */
TESMARA_EXPORT QDebug operator<<(QDebug debug, const Value &value);
#endif

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::Value)
