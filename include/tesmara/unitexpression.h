// A unit made of the catalogue's units: products, quotients and powers.
#pragma once

#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>

#include <QExplicitlySharedDataPointer>
#include <QLocale>
#include <QString>

QT_BEGIN_NAMESPACE
class QDebug;
QT_END_NAMESPACE

namespace Tesmara
{
class UnitExpressionPrivate;

/**
 * @brief A unit written as an expression of the catalogue's units, such as
 * "kg*m/s^2", "kWh/100 km" or "Mbit/s": read once, then asked for its
 * dimension, its factor and the category and unit it amounts to, and
 * converted into any other expression of its dimension.
 *
 * @code
 * const Tesmara::UnitExpression torque(QStringLiteral("lbf*ft"));
 * const Tesmara::UnitExpression joules(QStringLiteral("J"));
 * double amount = torque.convert(10, joules); // 13.558...
 * @endcode
 *
 * An expression is made of:
 * - the names and symbols of the catalogue's units, in the language of the
 *   process and in English (the longest name wins: "nautical mile per hour"
 *   and "km/h" keep the meanings the catalogue gives them);
 * - products, written `*`, `·`, `⋅` or `×`;
 * - quotients, written `/` or `per`; products and quotients are read from
 *   left to right, so "J/kg·K" is (J/kg)·K and J/(kg·K) needs its parentheses;
 * - powers, written `^2`, `^-1`, `**2` or in superscript digits (`²`, `³`, `⁻¹`);
 * - parentheses;
 * - whole or decimal numbers, which scale the unit ("kWh/100 km", "1/s");
 * - SI prefixes on the coherent units that the catalogue does not hold
 *   prefixed ("Mm/ks", "kK").
 *
 * The dimension counts the SI base quantities, the plane angle, information
 * (bits) and currency, each a base of its own. The factor relates the
 * expression to the coherent unit of its dimension (kg·m/s² for a force, bit/s
 * for a data rate, the euro for currency); currencies take the exchange rates
 * of the moment the expression is read.
 *
 * The units with formulas rather than factors (the temperature scales with
 * offsets, decibels, the Beaufort scale, photon wavelengths, the reciprocal
 * fuel efficiencies such as mpg) stand only alone: "°C" is an expression,
 * "°C/s" is refused with a message that says what to write instead (K for
 * temperature differences).
 *
 * A text that cannot be read gives an invalid expression whose error() says
 * why and whose errorPart() names the part that failed. Copies share one set
 * of data; an expression may be used from any number of threads at once.
 */
class TESMARA_EXPORT UnitExpression
{
public:
    /** Why a text could not be read. */
    enum Error {
        NoError, ///< The expression was read.
        EmptyExpression, ///< The text holds no unit at all.
        UnknownName, ///< A part is no name of a unit of the catalogue.
        EmptyPart, ///< An operator without a unit on one of its sides, as in "m//s".
        MissingOperator, ///< Two units follow each other without an operator, as in "km h".
        UnbalancedParentheses, ///< A parenthesis is not closed or was not opened.
        BadExponent, ///< A power without a whole exponent, as in "m^x".
        ExponentOutOfRange, ///< A written or resulting exponent beyond ±20.
        TooComplex, ///< Parentheses nested too deeply, or a text too long to be a unit.
        FormulaUnitInProduct, ///< A unit with a formula, such as °C, in a product, quotient or power.
        FactorOutOfRange, ///< The factor overflows or underflows a double.
    };

    /** The base quantities that a dimension counts. */
    enum BaseQuantity {
        Length, ///< The meter.
        Mass, ///< The kilogram.
        Time, ///< The second.
        ElectricCurrent, ///< The ampere.
        Temperature, ///< The kelvin.
        AmountOfSubstance, ///< The mole.
        LuminousIntensity, ///< The candela.
        PlaneAngle, ///< The radian.
        Information, ///< The bit.
        Currency, ///< The euro.
    };

    /** Creates a null expression: invalid, with the error EmptyExpression. */
    UnitExpression();
    /** Reads @p text; see the class documentation for what it may hold. */
    explicit UnitExpression(const QString &text);
    /**
     * Reads @p text with the names of the language of @p locale
     * (QLocale::uiLanguages()) and English, whatever the process's language:
     * UnitExpression("Kilowattstunden/Kilometer", QLocale("de")).
     */
    UnitExpression(const QString &text, const QLocale &locale);
    /** Shares the data of @p other. */
    UnitExpression(const UnitExpression &other);
    /** Takes the data of @p other, which is left null. */
    UnitExpression(UnitExpression &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~UnitExpression();
    /** Shares the data of @p other from now on. */
    UnitExpression &operator=(const UnitExpression &other);
    /** Swaps the data of the two handles. */
    UnitExpression &operator=(UnitExpression &&other) noexcept;
    /** Swaps the data of the two handles. */
    void swap(UnitExpression &other) noexcept;

    /** True when the text was read. */
    bool isValid() const;
    /** Why the text could not be read; NoError for a valid expression. */
    Error error() const;
    /** The part of the text that failed, such as "furlongs" in "furlongs/s"; empty when none. */
    QString errorPart() const;
    /** A sentence for people that says what failed and, where it can, what to write instead. */
    QString errorString() const;

    /** The text as it was read, without surrounding spaces. */
    QString text() const;
    /** The expression in symbols, such as "kg·m/s²"; null for an invalid expression. */
    QString symbolText() const;

    /** The exponent of @p base in the dimension; 0 for an invalid expression. */
    int exponent(BaseQuantity base) const;
    /** The coherent unit of the dimension in base symbols, such as "kg·m/s²"; null when invalid. */
    QString dimensionText() const;
    /** True when both are valid and of one dimension, and so convert into each other. */
    bool hasDimensionOf(const UnitExpression &other) const;
    /**
     * The factor that takes an amount in this expression to the coherent unit
     * of its dimension (1000 for "km", 1/3.6 for "km/h"); 0.0 for an invalid
     * expression and for a unit with a formula.
     */
    double factor() const;

    /**
     * The category of the dimension: the category of the unit when the whole
     * expression is a catalogued unit ("N·m" is a torque), otherwise the
     * first category of that dimension that holds a unit of this factor, or
     * the first one of that dimension (energy before torque); null when no
     * category has the dimension.
     */
    UnitCategory category() const;
    /**
     * The catalogued unit that this expression amounts to: the unit itself
     * when the text names one, otherwise the unit of category() with this
     * factor, such as newton for "kg*m/s^2"; null when there is none.
     */
    Unit unit() const;
    /** True when the expression is a unit with a formula on its own, such as "°C". */
    bool isFormulaUnit() const;

    /**
     * The amount @p value of this expression in @p to; NaN when the two are
     * not of one dimension. For many numbers, make a Conversion once.
     */
    double convert(double value, const UnitExpression &to) const;

private:
    friend class UnitExpressionPrivate;

    QExplicitlySharedDataPointer<const UnitExpressionPrivate> d;
};

#ifndef QT_NO_DEBUG_STREAM
/** @relates UnitExpression Writes the expression's text, such as Tesmara::UnitExpression("kg*m/s^2"). */
TESMARA_EXPORT QDebug operator<<(QDebug debug, const UnitExpression &expression);
#endif

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::UnitExpression)
