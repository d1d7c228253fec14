// The shared data behind a UnitExpression: what the reader made of its text,
// and the category and unit it amounts to.
#pragma once

#include "expressionreader_p.h"

#include <tesmara/unitexpression.h>

#include <QSharedData>

namespace Tesmara
{

class UnitExpressionPrivate : public QSharedData
{
public:
    UnitExpressionPrivate(const QString &text, const ExpressionNames &names);

    static const UnitExpressionPrivate *get(const UnitExpression &expression) { return expression.d.data(); }
    bool isValid() const { return reading.error == UnitExpression::NoError; }
    // The factor to the coherent unit; 0.0 for a unit with a formula.
    double factor() const { return linear ? reading.numerator / reading.denominator : 0.0; }
    // The unit's data for a unit with a formula alone, else nullptr.
    UnitPrivate *formulaUnit() const;

    const QString text;
    const ExpressionReading reading;
    bool linear = false;
    UnitCategory category;
    Unit unit;
};

} // namespace Tesmara
