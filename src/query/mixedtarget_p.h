// Targets of several units of one category, largest first, as people write
// them: "ft+in", "ft;in", "feet and inches", "h+min+s", "°+′+″".
#pragma once

#include <tesmara/query.h>

#include <QLocale>
#include <QString>

#include <optional>

namespace Tesmara
{

// Reads a query whose target is such a list; nothing for a query without
// one, which the plain reader takes.
std::optional<QueryResult> readWithMixedTarget(const QString &text, const QLocale &locale);

} // namespace Tesmara
