// QmlQuery, the QML singleton Query, which reads what people type ("5 km in
// mi") with the library's query reader, and QmlQueryResult, the value type
// queryResult that its read() returns.
#pragma once

#include "qmlconverter.h"

#include <tesmara/query.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Tesmara::Quick
{
class QmlQueryResult;

/**
 * @brief QML singleton `Query`: Tesmara::Query for QML, the reader of typed
 * queries such as "5 km in mi", "3 ft 2 in" or "€100", and its completions
 * for search boxes.
 *
 * @code{.qml}
 * TextField { id: search }
 * Text {
 *     readonly property var result: Query.read(search.text)
 *     text: result.valid ? result.results.map(r => r.text).join(", ")
 *                        : result.suggestions.length ? "Did you mean " + result.suggestions[0] + "?" : ""
 * }
 * @endcode
 *
 * Each read() takes amounts in the C form and in the form of the default
 * QLocale of the moment. The results' texts are formatted when they are read,
 * in the language current then.
 */
class QmlQuery : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Query)
    QML_SINGLETON

public:
    /** Why a query could not be read; the values of Tesmara::QueryResult::Error. */
    enum Error {
        NoError = Tesmara::QueryResult::NoError, ///< The query was read.
        EmptyQuery = Tesmara::QueryResult::EmptyQuery, ///< Nothing but white space.
        NoAmount = Tesmara::QueryResult::NoAmount, ///< No number where the amount belongs, such as "five km".
        NoUnit = Tesmara::QueryResult::NoUnit, ///< An amount or separator without unit, such as "5 km in".
        UnknownUnit = Tesmara::QueryResult::UnknownUnit, ///< No unit has the name unmatchedText.
        IncompatibleUnits = Tesmara::QueryResult::IncompatibleUnits, ///< The target is of another category.
        MixedCompound = Tesmara::QueryResult::MixedCompound, ///< A compound of categories, such as "3 ft 2 kg".
        UnitsNotAdditive = Tesmara::QueryResult::UnitsNotAdditive, ///< A compound that does not add, such as "5 °C 3 K".
        BelowAbsoluteZero = Tesmara::QueryResult::BelowAbsoluteZero, ///< A temperature such as "-300 °C".
    };
    Q_ENUM(Error)

    /** What a query converts to; the values of Tesmara::QueryResult::TargetKind. */
    enum TargetKind {
        NoTarget = Tesmara::QueryResult::NoTarget, ///< No target: the category's default unit.
        UnitTarget = Tesmara::QueryResult::UnitTarget, ///< One unit was named.
        CommonUnitsTarget = Tesmara::QueryResult::CommonUnitsTarget, ///< "all": every common unit.
    };
    Q_ENUM(TargetKind)

    /** The singleton; QML makes it. */
    explicit QmlQuery(QObject *parent = nullptr);

    /** Reads one query, as Tesmara::Query::read() does. */
    Q_INVOKABLE Tesmara::Quick::QmlQueryResult read(const QString &text) const;

    /**
     * Up to @p limit lookup names of units that begin with @p prefix, without
     * regard to letter case, the names of common units first, as
     * Tesmara::Query::completions() gives them.
     */
    Q_INVOKABLE QStringList completions(const QString &prefix, int limit = 10) const;
};

/**
 * @brief QML value type `queryResult`: what Query.read() made of a text.
 *
 * A unit in `readings` and `targets` is an object with the properties of a
 * UnitModel row: `unitId`, `symbol`, `description`, `categoryId`,
 * `categoryName` and `common`.
 */
class QmlQueryResult
{
    Q_GADGET
    QML_VALUE_TYPE(queryResult)
    /** True when the query was read. */
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    /** Why the query could not be read, a Query.Error; Query.NoError when it was. */
    Q_PROPERTY(int error READ error CONSTANT)
    /** The error in English for logs, such as "unknown unit: wibble"; empty when the query was read. */
    Q_PROPERTY(QString errorString READ errorString CONSTANT)
    /** The part of the text that the error is about, as written; empty when the query was read. */
    Q_PROPERTY(QString unmatchedText READ unmatchedText CONSTANT)
    /** For an unknown unit, up to three names that the text may have meant, the closest first. */
    Q_PROPERTY(QStringList suggestions READ suggestions CONSTANT)
    /** The amount, in the unit of unitId; 0 when none was read. */
    Q_PROPERTY(double amount READ amount CONSTANT)
    /** The id of the amount's unit; -1 when none was read. */
    Q_PROPERTY(int unitId READ unitId CONSTANT)
    /** The name of the amount's unit as written, such as "km"; empty when none was read. */
    Q_PROPERTY(QString unitName READ unitName CONSTANT)
    /** The id of the amount's category; -1 when no amount was read. */
    Q_PROPERTY(int categoryId READ categoryId CONSTANT)
    /** Every unit that the amount's unit name stands for, the chosen one among them, in ascending category id. */
    Q_PROPERTY(QVariantList readings READ readings CONSTANT)
    /** True when the amount's unit was chosen among several readings that the rest of the text left open. */
    Q_PROPERTY(bool ambiguous READ isAmbiguous CONSTANT)
    /** What the query converts to, a Query.TargetKind. */
    Q_PROPERTY(int targetKind READ targetKind CONSTANT)
    /** The target's name as written, such as "mi" or "all"; empty without a target. */
    Q_PROPERTY(QString targetName READ targetName CONSTANT)
    /** The units that the amount converts to: the target, the common units for "all", or the default unit. */
    Q_PROPERTY(QVariantList targets READ targets CONSTANT)
    /**
     * The amount converted to each of the targets, each a conversionResult;
     * for a query read as unit expressions, the one result in the target
     * expression.
     */
    Q_PROPERTY(QVariantList results READ results CONSTANT)
    /**
     * The amount's unit in symbols, such as "kWh/(100·km)", for a query read
     * as unit expressions ("1 kWh/100 km in Wh/km"); empty for any other.
     */
    Q_PROPERTY(QString expression READ expression CONSTANT)

public:
    /** The result of an empty query. */
    QmlQueryResult() = default;
    /** Wraps a result of the library's reader. */
    explicit QmlQueryResult(const Tesmara::QueryResult &result);

    /** See the property valid. */
    bool isValid() const;
    /** See the property error. */
    int error() const;
    /** See the property errorString. */
    QString errorString() const;
    /** See the property unmatchedText. */
    QString unmatchedText() const;
    /** See the property suggestions. */
    QStringList suggestions() const;
    /** See the property amount. */
    double amount() const;
    /** See the property unitId. */
    int unitId() const;
    /** See the property unitName. */
    QString unitName() const;
    /** See the property categoryId. */
    int categoryId() const;
    /** See the property readings. */
    QVariantList readings() const;
    /** See the property ambiguous. */
    bool isAmbiguous() const;
    /** See the property targetKind. */
    int targetKind() const;
    /** See the property targetName. */
    QString targetName() const;
    /** See the property targets. */
    QVariantList targets() const;
    /** See the property results. */
    QVariantList results() const;
    /** See the property expression. */
    QString expression() const;

private:
    Tesmara::QueryResult m_result;
};

} // namespace Tesmara::Quick
