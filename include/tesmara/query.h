// Reads what people type ("5 km in mi", "3 ft 2 in", "€100") into an amount,
// a unit and a target, for search boxes, launchers and command lines.
#pragma once

#include <tesmara/tesmara_export.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/unitexpression.h>
#include <tesmara/value.h>

#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Tesmara
{
class QueryNotePrivate;
class QueryPrivate;
class QueryResultPrivate;

/**
 * @brief A remark on how the reader read a name of a query: a name that means
 * different units in different countries ("pint", "ton", "hp"), or that the
 * catalogue reads by a convention a user may not expect ("year" is 365 days,
 * "calorie" the kilocalorie, "point" a thousandth of an inch).
 *
 * The note says which unit the name was read as, and which other units it may
 * mean, each with a name that reads as that unit alone. Interfaces word their
 * own, translated, remark from these; toString() gives one in English for
 * logs. A default-constructed note is empty. Copies share one set of data.
 */
class TESMARA_EXPORT QueryNote
{
public:
    /** An empty note: no name and null units. */
    QueryNote();
    /** Shares the data of @p other. */
    QueryNote(const QueryNote &other);
    /** Takes the data of @p other, which is left empty. */
    QueryNote(QueryNote &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~QueryNote();
    /** Shares the data of @p other from now on. */
    QueryNote &operator=(const QueryNote &other);
    /** Swaps the data of the two notes. */
    QueryNote &operator=(QueryNote &&other) noexcept;
    /** Swaps the data of the two notes. */
    void swap(QueryNote &other) noexcept;

    /** The name as written in the query, such as "pints". */
    QString name() const;
    /** The unit that the name was read as. */
    Unit unit() const;
    /** The other units that the name may mean, such as the imperial pint for the US one. */
    QList<Unit> alternatives() const;
    /**
     * For each of alternatives(), in the same order, a name that the query
     * reads as that unit alone, such as "pint (imperial)"; empty where it has none.
     */
    QStringList alternativeNames() const;
    /**
     * The note in English, such as: "pints" is read as pint (U.S. liquid);
     * write "pint (imperial)" for pint (imperial).
     */
    QString toString() const;

private:
    friend class QueryNotePrivate;
    QExplicitlySharedDataPointer<QueryNotePrivate> d;
};

/**
 * @brief What Query::read() made of a text: the amount, its unit and the
 * target, or what went wrong.
 *
 * A result never throws and never changes; copies share one set of data. A
 * default-constructed result is that of an empty query. When the query could
 * not be read, error() says why, errorString() says it in English for logs,
 * and unmatchedText() and suggestions() tell what to show the user. The
 * amount and its unit (value(), amount(), unit(), category(), unitName())
 * are then still given for the errors found after reading them
 * (IncompatibleUnits, MixedCompound and UnitsNotAdditive: the first part of
 * the amount; BelowAbsoluteZero); every other accessor gives a null handle,
 * 0.0, an empty text or an empty list.
 */
class TESMARA_EXPORT QueryResult
{
    Q_GADGET

public:
    /** Why a query could not be read. */
    enum Error {
        NoError, ///< The query was read.
        EmptyQuery, ///< The text holds nothing but white space.
        NoAmount, ///< Where an amount belongs stands no number (unmatchedText() holds it), or a time before a unit not of time, such as "five km" or "1:30 km".
        NoUnit, ///< An amount or a separator is followed by no unit, such as "5" or "5 km to".
        UnknownUnit, ///< No unit has the name unmatchedText(), such as "5 zorkmid"; suggestions() offers close names.
        IncompatibleUnits, ///< The target unmatchedText() is not a unit of the amount's category, such as "5 km in kg".
        MixedCompound, ///< A compound amount such as "3 ft 2 kg" adds units of different categories.
        UnitsNotAdditive, ///< A compound amount adds units on scales that do not add up, such as "5 °C 3 K".
        BelowAbsoluteZero ///< A temperature below absolute zero, such as "-300 °C".
    };
    Q_ENUM(Error)

    /** What the query converts to. */
    enum TargetKind {
        NoTarget, ///< No target was named: the category's default unit.
        UnitTarget, ///< One unit was named: target().
        CommonUnitsTarget, ///< The target "all": every common unit of the category.
        /**
         * Several units of the category, for an amount split into parts
         * (see MixedValue): "ft+in", "ft;in", "feet and inches", "h+min+s",
         * "°+′+″"; targets() lists them as written.
         */
        MixedUnitsTarget
    };

    /** The result of an empty query. */
    QueryResult();
    /** Shares the data of @p other. */
    QueryResult(const QueryResult &other);
    /** Takes the data of @p other, which is left as the result of an empty query. */
    QueryResult(QueryResult &&other) noexcept;
    /** Releases this handle's reference on the data. */
    ~QueryResult();
    /** Shares the data of @p other from now on. */
    QueryResult &operator=(const QueryResult &other);
    /** Swaps the data of the two results. */
    QueryResult &operator=(QueryResult &&other) noexcept;
    /** Swaps the data of the two results. */
    void swap(QueryResult &other) noexcept;

    /** True when the query was read: error() is NoError. */
    bool isValid() const;
    /** Why the query could not be read; NoError when it was. */
    Error error() const;
    /**
     * The error in one English sentence for logs and developers, such as
     * "unknown unit: zorkmid"; empty when the query was read. Interfaces
     * write their own, translated, text from error(), unmatchedText() and
     * suggestions().
     */
    QString errorString() const;
    /**
     * The part of the query that the error is about, as written: the text
     * that is no amount, the unknown name, the target of another category,
     * the compound part that does not fit, or the amount or separator that
     * lacks its unit. Empty when the query was read.
     */
    QString unmatchedText() const;
    /**
     * Where the reading stopped: the position in the query's text (in UTF-16
     * code units) at which unmatchedText() begins, or for an error without
     * one (EmptyQuery) 0; -1 when the query was read.
     */
    qsizetype unmatchedPosition() const;
    /**
     * For an unknown unit, up to three names of units that the query may have
     * meant, the closest first: those within two edits of the name, letter
     * case aside (one edit for names of up to four characters), and the unit
     * whose names alone begin with it. Among names as close, those of units
     * of the categories that the rest of the query allows come first, then
     * those of common units. Empty for every other result.
     */
    QStringList suggestions() const;

    /**
     * The amount in its unit: for a compound amount such as "3 ft 2 in", the
     * sum of its parts in the unit of the first part (3.16667 feet). A null
     * value when no amount was read (see the class description).
     */
    Value value() const;
    /** value().number(): the amount; 0.0 when none was read. */
    double amount() const;
    /** value().unit(): the unit that the amount was read in. */
    Unit unit() const;
    /** The unit's category, which also holds the target; null when no amount was read. */
    UnitCategory category() const;
    /**
     * The name of the amount's unit as written, such as "km" in "5km to mi";
     * for a compound amount, that of its first part. Empty when no amount was read.
     */
    QString unitName() const;
    /**
     * The parts of a compound amount in their own units, in the order
     * written; the one value for a plain amount; empty when the query was not read.
     */
    QList<Value> parts() const;

    /**
     * Every unit that the name of the amount's unit stands for, the chosen
     * one among them, in ascending category id: the units that
     * Converter::unitsForName() gives for it, each followed by the other units
     * of its category that have the name, such as degrees Newton, newtons of
     * mass and newtons of force for "N". Empty when the query was not read.
     */
    QList<Unit> readings() const;
    /**
     * True when the amount's unit was chosen among several readings that the
     * rest of the query left open: without a target, the reading of
     * Converter::unit() ("5 ms" is meters per second, although "ms" also names
     * the millisecond); with a target held by several of the categories, the
     * one in which the units are common ones (as in "10 N in kN", force)
     * could not decide.
     */
    bool isAmbiguous() const;

    /** What the query converts to; NoTarget when the query was not read. */
    TargetKind targetKind() const;
    /** The target unit for UnitTarget; a null unit otherwise (for MixedUnitsTarget, see targets()). */
    Unit target() const;
    /** The target's name as written, such as "mi" or "all"; empty without a target. */
    QString targetName() const;
    /**
     * The units that the amount converts to: the target, every common unit of
     * the category for "all", the units of a mixed target in the order
     * written, or the category's default unit when no target was named (none
     * when the category has no default unit). Empty when the query was not
     * read.
     */
    QList<Unit> targets() const;

    /**
     * The remarks on how names of the amount and the target were read, in the
     * order written: the names that mean different units in different
     * countries, read by the measurement system of the reader's locale (see
     * Query), and those that the catalogue reads by a convention. Empty when
     * the query was not read.
     */
    QList<QueryNote> notes() const;
    /**
     * The amount converted to @p target, as convert() gives it: the answer
     * that every client shows. A null value when the query was not read.
     */
    Value convertedTo(const Unit &target) const;
    /**
     * @p value converted to @p target as Value::convertTo() converts it,
     * except that an answer that is zero within the rounding of the
     * conversion's steps is 0: 491.67 °R in °C gives 0 °C, not 5.68434e-14.
     * An answer is rounding when it lies below four units in the last place
     * of the largest amount on the way, in the target's unit: the amount on
     * the reference scale and the target's offset from it. A unit converted
     * to itself keeps its number. The command and the QML module show
     * answers by this rule.
     */
    static Value convert(const Value &value, const Unit &target);
    /**
     * True when the query was read as unit expressions: where the names of
     * the amount's unit or of the target are no catalogued units of one
     * category but products, quotients and powers of them ("1 N*m in J",
     * "1 kWh/100 km in Wh/km", "2 A*h"). The amount's unit is then the
     * catalogued unit that expression() amounts to, or a null unit, and the
     * target the one that targetExpression() amounts to, or a null unit;
     * convertedAmount() holds the amount in the target. Where the target is
     * a catalogued unit, Value(convertedAmount(), target()) is the result as
     * for any other query; otherwise the number goes with
     * targetExpression().symbolText(), such as "10 Wh/km".
     */
    bool isExpression() const;
    /** The amount's unit as an expression, for a query read as expressions; invalid otherwise. */
    UnitExpression expression() const;
    /**
     * The target as an expression, for a query read as expressions: the one
     * written, or without one, the category's default unit, or the coherent
     * unit of the dimension where no category has it. Invalid otherwise.
     */
    UnitExpression targetExpression() const;
    /** The amount in targetExpression(), for a query read as expressions; NaN otherwise. */
    double convertedAmount() const;

private:
    friend class QueryResultPrivate;
    QExplicitlySharedDataPointer<QueryResultPrivate> d;
};

/**
 * @brief Reads queries as people type them, in the way every client of the
 * library should read them.
 *
 * read() takes one text: an amount with its unit, with or without a space
 * ("5 km", "5km", "-40°C", "1.5e3 m", ".5 l"), and an optional target after
 * "in", "to", "as", "=" or nothing ("5 km mi"). The target may be "all", for
 * every common unit of the category, or several units of one category to
 * split the amount into ("1.8 m ft+in", "1.8 m in feet and inches", "ft;in",
 * "h+min+s", "st+lb", "°+′+″"): a unit of another category among them is
 * refused as IncompatibleUnits, one whose scale does not add up as
 * UnitsNotAdditive, each naming it in unmatchedText(). Names of several words need no quotes
 * ("1 nautical mile in km"). A compound amount adds parts of one category
 * ("3 ft 2 in", "5 lb 3 oz", "1 h 30 min", and 3'2" for feet and inches). A
 * currency's code or sign may also stand before the amount ("€100",
 * "USD 100").
 *
 * Amounts are read in the C form first ("1.5", "1e3") and, when that fails,
 * in the form of the reader's locale ("1,5" in German). So in German "1.500"
 * is one and a half, while "1.500,5" is fifteen hundred and a half.
 *
 * A name is matched in four steps, each taken only when the one before finds
 * no unit:
 * 1. exactly, as Converter::unit() and UnitCategory::unit() find it;
 * 2. after Unicode compatibility folding (NFKC) of both sides, which makes
 *    the micro sign and the Greek mu, "℃" and "°C", the ohm sign and the
 *    omega, and fullwidth letters and digits the same;
 * 3. folded and without regard to letter case, but only when exactly one unit
 *    of the categories that the rest of the query allows has the name ("MM"
 *    could be millimeters or megameters and is refused);
 * 4. as the library prints units: their symbols ("W/m·K"), their names in
 *    lists and the names in their formatted amounts ("degrees Celsius"),
 *    exactly, folded, then without regard to case as in step 3.
 * A reading in which every name is found exactly is preferred to one that
 * needs the later steps. Converter::unit() and UnitCategory::unit() keep
 * their exact matching; only the reader forgives.
 *
 * A name that several categories share is read in the category that holds
 * the target ("1000 N in dyn" is force); when several categories hold it,
 * in the one in which the units are common ones, then in the lowest. Without
 * a target, the name is read as Converter::unit() reads it, and the result
 * says that it was ambiguous. A reading that puts a temperature below
 * absolute zero is taken only when no other remains.
 *
 * Some names mean different units in different countries: pint, quart,
 * gallon, ton, hp and horsepower. The reader reads them by the measurement
 * system of its locale: in one of the US (en_US), as the US units, the short
 * ton and the mechanical horsepower; in one of the UK (en_GB), as the
 * imperial units, the long ton and the mechanical horsepower; elsewhere as
 * Converter::unit() reads them (the metric ton and horsepower). All such
 * names of one query are read in one system, so "2 quarts in pints" is 4 in
 * every locale: in a metric locale, the system in which Converter::unit()
 * reads the first of them. Each such name, and each that the catalogue reads
 * by a convention ("year" is 365 days, "calorie" the kilocalorie, "point" a
 * thousandth of an inch), gives the result a note (QueryResult::notes()).
 * Converter::unit() and UnitCategory::unit() keep their readings.
 *
 * The names of units are those of the language that was current when the
 * registry was built, and those of the language of the reader's locale
 * (QLocale::uiLanguages()) with English beside them: a reader for es_ES
 * reads "5 kilómetros in millas" in any process. The names in formatted
 * amounts (step 4) are those of the language current when the reader first
 * needed them. A reader is cheap to copy and may be used from any thread.
 */
class TESMARA_EXPORT Query
{
public:
    /**
     * A reader of amounts in the C form and in the form of @p locale, and of
     * the names that differ between countries by its measurement system.
     */
    explicit Query(const QLocale &locale = QLocale());
    /** Shares the settings of @p other. */
    Query(const Query &other);
    /** Takes the settings of @p other, which then reads with the default locale. */
    Query(Query &&other) noexcept;
    /** Releases this handle's reference on the settings. */
    ~Query();
    /** Shares the settings of @p other from now on. */
    Query &operator=(const Query &other);
    /** Swaps the settings of the two readers. */
    Query &operator=(Query &&other) noexcept;
    /** Swaps the settings of the two readers. */
    void swap(Query &other) noexcept;

    /** The locale whose form of numbers is read after the C form, and whose measurement system reads names. */
    QLocale locale() const;

    /** Reads one query; see the class description. */
    QueryResult read(const QString &text) const;

    /**
     * For search boxes: the units whose lookup names begin with @p prefix,
     * without regard to letter case and after compatibility folding, each
     * once by the name that matched (one that begins as written before one
     * that does aside from letter case, then the shortest), at most @p limit
     * of them. Common and default units come first, then the others, each
     * group in ascending category id and then by name; a name that several
     * units share is listed once. An empty prefix lists every unit; a limit
     * of 0 or less gives an empty list.
     */
    QStringList completions(const QString &prefix, qsizetype limit = 10) const;

    /**
     * The category named by @p text: its id ("3"), its name as listed
     * (translated, such as "Temperatur" in German), its name in the
     * language of the reader's locale, its untranslated name
     * ("Temperature"), or its name in any shipped language ("Longitud",
     * "длина"), the names also without regard to letter case. A null
     * category when none has that name or id.
     */
    UnitCategory category(const QString &text) const;

private:
    QExplicitlySharedDataPointer<QueryPrivate> d;
};

} // namespace Tesmara

Q_DECLARE_SHARED(Tesmara::QueryNote)
Q_DECLARE_SHARED(Tesmara::QueryResult)
Q_DECLARE_SHARED(Tesmara::Query)
