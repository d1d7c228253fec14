// The command's own messages, in the gettext domain "tesmara" beside the
// library's; xgettext collects them from the calls of tr() and trn() in the
// command's sources.
#pragma once

#include <QString>

namespace Command
{

extern const char CommandDomain[];

QString tr(const char *text);
QString trn(const char *singular, const char *plural, unsigned long count);

} // namespace Command
