// The command's own messages, in the gettext domain "tesmara" beside the
// library's; xgettext collects them from the calls of tr() and trn() in the
// command's sources.
#pragma once

#include <QString>
#include <QStringList>

namespace Command
{

extern const char CommandDomain[];

QString tr(const char *text);
QString trn(const char *singular, const char *plural, unsigned long count);
// The names joined as the user's language lists them.
QString listOf(const QStringList &names);

} // namespace Command
