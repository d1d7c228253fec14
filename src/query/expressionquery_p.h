// The reading of a query whose units are expressions ("1 N*m in J"), which
// the reader tries where the catalogued names do not fit: an unknown unit, or
// units of two categories.
#pragma once

#include <tesmara/query.h>

#include <QLocale>
#include <QString>

namespace Tesmara
{

// An amount, an expression and an optional target expression after "in",
// "to", "as" or "="; the result of that reading, or nullptr when the query
// is not of that form, an expression does not read, or the two are not of
// one dimension. Units with formulas are left to the reader by names.
QueryResultPrivate *readExpressionQuery(const QString &text, const QLocale &locale);

} // namespace Tesmara
