/*
 * Reads a query as an amount, a unit expression and an optional target expression, and yields a
 * finished result or nullptr. The text is cut into tokens, the first separator after the amount
 * divides source from target, and both sides are parsed from the original text. Each check that
 * can reject the query comes before the result is allocated, so a rejected query leaves nothing to
 * free.
 */
#include "expressionquery_p.h"

#include "queryresult_p.h"
#include "querytokens_p.h"

#include <tesmara/conversion.h>

namespace Tesmara
{
namespace
{

// Where no target is named: the category's default unit, or the coherent
// unit of the dimension.
UnitExpression defaultTarget(const UnitExpression &expression)
{
    const Unit unit = expression.category().defaultUnit();
    return UnitExpression(unit.isValid() ? unit.untranslatedSymbol() : expression.dimensionText());
}

QString between(const QString &text, const QueryTokens &tokens, qsizetype first, qsizetype end)
{
    // Cuts by token positions rather than joining tokens, so the user's own spelling and spacing
    // inside the expression survive. `first` must be a valid token index; `end` may equal the
    // token count, which means up to the end of the text.
    const qsizetype begin = tokens.at(first).begin;
    const qsizetype stop = end < tokens.size() ? tokens.at(end).begin : text.size();
    return text.mid(begin, stop - begin).trimmed();
}

} // namespace

QueryResultPrivate *readExpressionQuery(const QString &text, const QLocale &locale)
{
    const QueryTokens tokens(text, locale);
    double amount = 0.0;
    if (tokens.size() < 2 || !tokens.isAmount(0) || !tokens.amount(0, &amount))
        return nullptr;
    qsizetype separator = 1;
    while (separator < tokens.size() && !tokens.isSeparator(separator))
        ++separator;
    const QString source = between(text, tokens, 1, separator);
    const UnitExpression from(source, locale);
    if (!from.isValid() || from.isFormulaUnit())
        return nullptr;
    QString targetName;
    UnitExpression to;
    if (separator < tokens.size()) {
        // A separator with nothing after it, as in "1 N*m in", is refused rather than read as
        // having no target.
        if (separator + 1 == tokens.size())
            return nullptr;
        targetName = between(text, tokens, separator + 1, tokens.size());
        to = UnitExpression(targetName, locale);
    } else {
        to = defaultTarget(from);
    }
    if (!to.isValid() || to.isFormulaUnit() || !from.hasDimensionOf(to))
        return nullptr;

    auto *result = new QueryResultPrivate;
    result->error = QueryResult::NoError;
    result->value = Value(amount, from.unit());
    result->parts = {result->value};
    result->unitName = source;
    // An expression may match no single unit; the readings then stay empty and the expression
    // fields carry the meaning.
    if (from.unit().isValid())
        result->readings = {from.unit()};
    // Only a target that the user wrote counts as one; the default is still stored below and used
    // for the conversion.
    result->targetKind = targetName.isEmpty() ? QueryResult::NoTarget : QueryResult::UnitTarget;
    result->target = to.unit();
    result->targetName = targetName;
    result->expression = from;
    result->targetExpression = to;
    result->convertedAmount = Conversion(from, to).convert(amount);
    return result;
}

} // namespace Tesmara
