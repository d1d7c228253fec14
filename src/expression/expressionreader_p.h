// The reader of unit expressions: one pass over the text by recursive
// descent, the grammar that UnitExpression documents, with bounds on the
// text's length and on the nesting so that no input costs unbounded work.
#pragma once

#include "dimension_p.h"
#include "expressionnames_p.h"

#include <tesmara/unitexpression.h>

#include <QString>
#include <QStringView>

#include <vector>

namespace Tesmara
{

struct ExpressionReading {
    // Texts longer than any unit that people write are refused unread.
    static constexpr qsizetype MaxLength = 256;
    static constexpr int MaxDepth = 16;

    UnitExpression::Error error = UnitExpression::NoError;
    QString errorPart;
    QString errorString;

    Dimension dimension;
    // The factor to the coherent unit is numerator / denominator.
    double numerator = 1.0;
    double denominator = 1.0;
    // The symbols of the text in symbols, with their exponents.
    SymbolTerms terms;
    // The catalogued unit that the whole text names; nullptr for any other text.
    const ExpressionUnit *single = nullptr;
};

ExpressionReading readExpression(QStringView text, const ExpressionNames &names);
// The text in symbols of what was read, such as "kg·m/s²".
QString symbolTextOf(const ExpressionReading &reading, const ExpressionNames &names);
// A catalogued symbol read by the names without operators in them, for the
// terms it is made of.
ExpressionReading readSymbolTerms(QStringView symbol, const ExpressionNames &names);

} // namespace Tesmara
