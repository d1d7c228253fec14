// An amount split into parts of several units of one category, such as
// 5 feet 11 inches.
#pragma once

#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>
#include <tesmara/value.h>

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QDebug;
QT_END_NAMESPACE

namespace Tesmara
{
class MixedValuePrivate;

/**
 * @brief An amount written as a sum of parts in units of one category,
 * largest first: 5 feet 11 inches, 1 hour 30 minutes 15 seconds, 11 stone 2
 * pounds.
 *
 * Every part but the last is whole. The last is rounded half up to the
 * decimals asked for, and a last part that rounds up to a whole unit above
 * it carries: 71.99999999 inches split into feet and inches is 6 feet 0
 * inches, never 5 feet 12 inches. The sign goes on the first part, so
 * -1.8 m is -5 feet 11 inches; an amount that rounds to zero in every part
 * has no sign.
 *
 * @code
 * const Tesmara::Converter converter;
 * const Tesmara::MixedValue height(Tesmara::Value(1.8, "m"),
 *                                  {converter.unit(Tesmara::Foot), converter.unit(Tesmara::Inch)});
 * height.toString();       // "5 feet 11 inches"
 * height.toSymbolString(); // "5 ft 11 in"
 * @endcode
 *
 * A default-constructed split is null. A split is invalid, with no parts,
 * when the value is invalid or infinite, when no unit is given, when a unit
 * is invalid, belongs to another category than the value's or is given
 * twice, when one of several units has a scale that does not add up (one
 * with an offset, such as degrees Celsius, or a formula, such as decibels;
 * a single unit may have any scale), or when the first part
 * would not be finite. Units whose parts the amount cannot fill give zeros.
 * Copies share one set of data, which never changes.
 */
class TESMARA_EXPORT MixedValue
{
public:
    /** Creates a null split. */
    MixedValue();
    /**
     * Splits @p value into @p units, which are sorted largest first, and
     * rounds the last part to @p decimals decimals; a negative count leaves
     * it as it is, but for a carry.
     */
    MixedValue(const Value &value, const QList<Unit> &units, int decimals = 0);
    /** Shares the data of @p other. */
    MixedValue(const MixedValue &other);
    /** Takes the data of @p other, which is left null. */
    MixedValue(MixedValue &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~MixedValue();
    /** Shares the data of @p other from now on. */
    MixedValue &operator=(const MixedValue &other);
    /** Swaps the data of the two splits. */
    MixedValue &operator=(MixedValue &&other) noexcept;
    /** Swaps the data of the two splits. */
    void swap(MixedValue &other) noexcept;

    /** Both null, or both with equal parts (and so both invalid when neither has parts). */
    bool operator==(const MixedValue &other) const;
    /** The opposite of operator==(). */
    bool operator!=(const MixedValue &other) const;

    /** True for a default-constructed split. */
    bool isNull() const;
    /** True when the value could be split: parts() is not empty. */
    bool isValid() const;
    /** The amount that was split, as it was given; a null value for a null split. */
    Value value() const;
    /** The units of the parts, largest first; empty when the split is invalid. */
    QList<Unit> units() const;
    /** The parts, one per unit, largest first; empty when the split is invalid. */
    QList<Value> parts() const;
    /** The decimals of the last part, as given; 0 for a null split. */
    int decimals() const;

    /**
     * The parts with the units' names, joined by the translatable pattern of
     * the current language, such as "5 feet 11 inches" or "5 Fuß 11 Zoll";
     * null for an invalid split.
     */
    QString toString() const;
    /**
     * As toString(), in the language of @p locale (its QLocale::uiLanguages(),
     * then English) and with its number format: "5 Fuß 11 Zoll" for de_DE,
     * whatever the process's language.
     */
    QString toString(const QLocale &locale) const;
    /** The parts with the units' symbols, such as "5 ft 11 in"; null for an invalid split. */
    QString toSymbolString() const;
    /** As toSymbolString(), in the language and number format of @p locale. */
    QString toSymbolString(const QLocale &locale) const;

private:
    QExplicitlySharedDataPointer<MixedValuePrivate> d;
};

#ifndef QT_NO_DEBUG_STREAM
/** @relates MixedValue Writes the parts, such as Tesmara::MixedValue(5 ft, 11 in). */
TESMARA_EXPORT QDebug operator<<(QDebug debug, const MixedValue &value);
#endif

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::MixedValue)
