// QmlConverter, the QML singleton Converter, which converts amounts as the
// user types them, and ConversionResult, the value type conversionResult that
// its conversions return.
#pragma once

#include <tesmara/converter.h>
#include <tesmara/mixedvalue.h>
#include <tesmara/value.h>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Tesmara::Quick
{
class ConversionResult;

/**
 * @brief QML singleton `Converter`: converts an amount from a unit to another.
 *
 * @code{.qml}
 * Text { text: Converter.convert(amountField.text, "km", "mi").text } // "3.10686 miles"
 * @endcode
 *
 * The results' texts are formatted in the language current when they are
 * read. Bindings do not run again by themselves when the language changes;
 * the singleton emits languageChanged() then, after which a handler converts
 * anew.
 */
class QmlConverter : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Converter)
    QML_SINGLETON

public:
    /** Why a conversion gave no result; `conversionResult.error` holds one of these. */
    enum Error {
        NoError = 0, ///< The amount was converted.
        InvalidAmount, ///< The amount is no number: empty, text that is no number, or NaN.
        UnknownUnit, ///< No unit has the name or id of the amount's unit.
        UnknownTarget, ///< No unit has the target's name or id, or the category has no default unit.
        IncompatibleUnits, ///< The target is no unit of the category of the amount's unit.
        NoResult, ///< The units did not convert, such as currencies without exchange rates.
        UnknownUsage, ///< preferred() was given a usage that the amount's category does not have.
    };
    Q_ENUM(Error)

    /** The singleton; QML makes it. */
    explicit QmlConverter(QObject *parent = nullptr);

    /**
     * Converts @p amount in the unit @p unit to @p target.
     *
     * The amount is a number, or a text read in the C form ("1.5", "1e3") and,
     * when that fails, in the form of the default QLocale ("1,5" in German);
     * white space around it does not count. The unit and the target are
     * names (any symbol, name or synonym) or ids; a name that several
     * categories share is read in the first category, in ascending id, that
     * also has the target. An empty or undefined target is the category's
     * default unit.
     */
    Q_INVOKABLE Tesmara::Quick::ConversionResult convert(const QVariant &amount, const QVariant &unit,
                                                         const QVariant &target = QVariant()) const;

    /**
     * @p amount in @p unit (as for convert()) in the unit, or the units,
     * that Unicode CLDR prefers for @p usage (such as "person-height" or
     * "road"; empty for "default") in the territory of the default QLocale:
     * "5 feet 11 inches" for 1.8 m and person-height in the United States.
     * Where CLDR has nothing for the category, the amount as it is, with
     * `preferred` false. See Tesmara::PreferredValue.
     *
     * @code{.qml}
     * Text { text: Converter.preferred(1.8, "m", "person-height").text }
     * @endcode
     */
    Q_INVOKABLE Tesmara::Quick::ConversionResult preferred(const QVariant &amount, const QVariant &unit,
                                                           const QString &usage = QString()) const;
    /**
     * @p amount in @p unit split into parts of the @p targets, units of one
     * category given as a list of names or ids, or as one text joined by "+"
     * ("ft+in"); the last part rounded to @p decimals decimals, with carry.
     * See Tesmara::MixedValue.
     *
     * @code{.qml}
     * Text { text: Converter.mixed(5415, "s", "h+min+s").text } // "1 hour 30 minutes 15 seconds"
     * @endcode
     */
    Q_INVOKABLE Tesmara::Quick::ConversionResult mixed(const QVariant &amount, const QVariant &unit,
                                                       const QVariant &targets, int decimals = 0) const;

Q_SIGNALS:
    /** The application's language changed (QEvent::LanguageChange): results read from now on use it. */
    void languageChanged();

private:
    Tesmara::Converter m_converter;
};

/**
 * @brief QML value type `conversionResult`: what Converter.convert() returns.
 *
 * Its texts are formatted when they are read, in the language current then.
 */
class ConversionResult
{
    Q_GADGET
    QML_VALUE_TYPE(conversionResult)
    /** True when the amount was converted. */
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    /** The converted amount; 0 without a result. */
    Q_PROPERTY(double number READ number CONSTANT)
    /** The converted amount with the target's name, such as "3.10686 miles"; empty without a result. */
    Q_PROPERTY(QString text READ text CONSTANT)
    /** The converted amount with the target's symbol, such as "3.10686 mi"; empty without a result. */
    Q_PROPERTY(QString symbolText READ symbolText CONSTANT)
    /** The id of the target unit; -1 without a result. */
    Q_PROPERTY(int unitId READ unitId CONSTANT)
    /** Why there is no result, a Converter.Error; Converter.NoError with one. */
    Q_PROPERTY(int error READ error CONSTANT)
    /**
     * The error in English for logs, such as "unknown unit: wibble"; empty
     * with a result. Interfaces write their own, translated, text from error.
     */
    Q_PROPERTY(QString errorString READ errorString CONSTANT)
    /**
     * The parts of the result, largest first, each an object with `number`,
     * `text`, `symbolText` and `unitId`: several for mixed units, the one
     * result otherwise; empty without a result.
     */
    Q_PROPERTY(QVariantList parts READ parts CONSTANT)
    /** For Converter.preferred(): true when CLDR chose the units, false when the amount stays as it is. */
    Q_PROPERTY(bool preferred READ isPreferred CONSTANT)

public:
    /** A result without a conversion: error is InvalidAmount. */
    ConversionResult();
    /** A result holding @p value. */
    explicit ConversionResult(const Value &value);
    /** A result without a value, for @p error with the text @p errorString. */
    ConversionResult(QmlConverter::Error error, const QString &errorString);
    /**
     * @p value converted to @p target, a unit of its category, by
     * QueryResult::convert(), so that an answer within rounding of zero is 0;
     * error is NoResult when the units do not convert (a currency without rate).
     */
    static ConversionResult converted(const Value &value, const Unit &target);
    /**
     * @p number in a unit expression that names no catalogued unit, written
     * in symbols as @p expression ("Wh/km"): text and symbolText are the
     * number and the expression, unitId is -1.
     */
    static ConversionResult inExpression(double number, const QString &expression);
    /** A result holding the parts of @p mixed, or NoResult when it is invalid. */
    static ConversionResult split(const MixedValue &mixed, bool preferred = false);

    /** See the property valid. */
    bool isValid() const;
    /** See the property number. */
    double number() const;
    /** See the property text. */
    QString text() const;
    /** See the property symbolText. */
    QString symbolText() const;
    /** See the property unitId. */
    int unitId() const;
    /** See the property error. */
    int error() const;
    /** See the property errorString. */
    QString errorString() const;
    /** See the property parts. */
    QVariantList parts() const;
    /** See the property preferred. */
    bool isPreferred() const;

    /** The converted value; a null value without a result. */
    Value value() const;

private:
    Value m_value;
    // The parts, for a result in several units.
    MixedValue m_mixed;
    QmlConverter::Error m_error;
    QString m_errorString;
    bool m_preferred = false;
    // A result in an expression: its number and its text in symbols.
    double m_number = 0.0;
    QString m_expression;
};

} // namespace Tesmara::Quick
