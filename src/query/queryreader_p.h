// The reader behind Query::read(): finds where a query's amounts, unit names
// and target are, and which units the names stand for.
#pragma once

#include <tesmara/query.h>

#include <QLocale>
#include <QString>

namespace Tesmara
{

// Reads one query as Query's documentation describes.
QueryResult readQuery(const QString &text, const QLocale &locale);

} // namespace Tesmara
