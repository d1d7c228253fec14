// A handle on one unit of measure of the built-in catalogue.
#pragma once

#include <tesmara/ids.h>
#include <tesmara/tesmara_export.h>

#include <QChar>
#include <QExplicitlySharedDataPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QDebug;
class QLocale;
QT_END_NAMESPACE

namespace Tesmara
{
class UnitCategory;
class UnitPrivate;

/**
 * @brief A unit of measure: its id, symbol, names, conversion to its category's
 * reference scale and the translated texts that format an amount in it.
 *
 * Units come from a UnitCategory or a Converter; a default-constructed Unit is
 * null and answers every query with a neutral result (InvalidUnit, a null
 * string, 0.0, a null category). Copies share one set of data.
 */
class TESMARA_EXPORT Unit
{
public:
    /** Creates a null unit. */
    Unit();
    /** Shares the data of @p other; a copy of a null unit is null. */
    Unit(const Unit &other);
    /** Takes the data of @p other, which is left null. */
    Unit(Unit &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~Unit();
    /** Shares the data of @p other from now on. */
    Unit &operator=(const Unit &other);
    /** Swaps the data of the two handles. */
    Unit &operator=(Unit &&other) noexcept;
    /** Swaps the data of the two handles. */
    void swap(Unit &other) noexcept;

    /** Both null, or both non-null with the same id and symbol. */
    bool operator==(const Unit &other) const;
    /** The opposite of operator==(). */
    bool operator!=(const Unit &other) const;

    /** True when the handle has no data. */
    bool isNull() const;
    /** True when the handle has data and a non-empty symbol. */
    bool isValid() const;

    /** The unit's id; InvalidUnit for a null unit. */
    UnitId id() const;
    /** The id of the unit's category; InvalidCategory for a null unit. */
    CategoryId categoryId() const;
    /** The category that holds the unit; a null category for a null unit. */
    UnitCategory category() const;
    /**
     * The translated name for lists, such as "kilometers", in the process's
     * language at the time of the call; null for a null unit.
     */
    QString description() const;
    /** The name for lists in the languages of @p locale (see toString()); null for a null unit. */
    QString description(const QLocale &locale) const;
    /** The translated symbol, such as "km", in the process's language at the time of the call; null for a null unit. */
    QString symbol() const;
    /** The symbol in the languages of @p locale, such as "PS" for German; null for a null unit. */
    QString symbol(const QLocale &locale) const;
    /**
     * The symbol as the catalogue writes it, before translation: the same in
     * every language, such as "hp" where German writes "PS". For a unit that
     * was not built from the catalogue, symbol(); null for a null unit.
     */
    QString untranslatedSymbol() const;

    /** Maps an amount in this unit onto the category's reference scale; 0.0 for a null unit. */
    double toDefault(double value) const;
    /** Maps an amount on the category's reference scale to this unit; 0.0 for a null unit. */
    double fromDefault(double value) const;

    /**
     * Formats an amount with the unit's name, for example "2 kilometers", in
     * the process's language (as gettext resolves it at the time of the call)
     * with the digits and signs of the default QLocale.
     *
     * A whole amount within 32 bits and a precision of 0 or less uses the
     * singular or plural form and ignores the field width, format and fill
     * character. Any other amount is printed with the field width, format,
     * precision and fill character, and takes the singular or plural form of
     * the number printed when that is a whole number within 32 bits (0.9999999
     * printed as "1" is "1 mile"), the real form otherwise.
     *
     * A precision above 1074 (the most decimals a double's exact value has)
     * is taken as 1074, and a field width beyond 65536 either way as 65536, so
     * that no call can ask Qt's formatter for more than it takes. Null for a
     * null unit.
     */
    QString toString(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                     QChar fillChar = QLatin1Char(' ')) const;
    /**
     * The same in the languages of @p locale: those of its uiLanguages() in
     * their order (de-CH, then de), then English, with the locale's digits,
     * decimal point and signs. The process's language and default locale
     * play no part, so any thread may format in any language at once.
     */
    QString toString(const QLocale &locale, double value, int fieldWidth = 0, char format = 'g',
                     int precision = -1, QChar fillChar = QLatin1Char(' ')) const;
    /** Formats an amount with the unit's symbol, for example "2 km"; null for a null unit. */
    QString toSymbolString(double value, int fieldWidth = 0, char format = 'g', int precision = -1,
                           QChar fillChar = QLatin1Char(' ')) const;
    /** The same in the languages and with the digits of @p locale (see toString()). */
    QString toSymbolString(const QLocale &locale, double value, int fieldWidth = 0, char format = 'g',
                           int precision = -1, QChar fillChar = QLatin1Char(' ')) const;

private:
    friend class UnitPrivate;
    // Wraps unit data that the library made (UnitPrivate::handle()).
    TESMARA_NO_EXPORT explicit Unit(UnitPrivate *data);

    QExplicitlySharedDataPointer<UnitPrivate> d;
};

/**
 * @relates Unit
 * A hash of the unit's id and symbol, so that equal units hash alike; all null
 * units hash alike.
 */
TESMARA_EXPORT size_t qHash(const Unit &unit, size_t seed = 0) noexcept;

#ifndef QT_NO_DEBUG_STREAM
/** @relates Unit Writes the unit's id and symbol, such as Tesmara::Unit(2007, "km"). */
TESMARA_EXPORT QDebug operator<<(QDebug debug, const Unit &unit);
#endif

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::Unit)
