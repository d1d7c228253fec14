// The data behind a QueryResult, which the reader fills once.
#pragma once

#include <tesmara/query.h>

#include <QSharedData>

namespace Tesmara
{

class QueryResultPrivate : public QSharedData
{
public:
    // The result takes ownership, so data must come from new.
    static QueryResult make(QueryResultPrivate *data)
    {
        QueryResult result;
        result.d = data;
        return result;
    }

    QueryResult::Error error = QueryResult::EmptyQuery;
    QString unmatchedText;
    qsizetype position = 0;
    QStringList suggestions;

    Value value;
    QList<Value> parts;
    QString unitName;
    QList<Unit> readings;
    bool ambiguous = false;

    QueryResult::TargetKind targetKind = QueryResult::NoTarget;
    Unit target;
    QString targetName;
    QList<QueryNote> notes;
    // The units of a MixedUnitsTarget, largest first as written.
    QList<Unit> mixedUnits;

    // A query read as unit expressions.
    UnitExpression expression;
    UnitExpression targetExpression;
    double convertedAmount = 0.0;
};

} // namespace Tesmara
