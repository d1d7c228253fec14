#include "messages.h"

#include <libintl.h>

namespace Command
{

const char CommandDomain[] = "tesmara";

QString tr(const char *text)
{
    return QString::fromUtf8(dgettext(CommandDomain, text));
}

QString trn(const char *singular, const char *plural, unsigned long count)
{
    return QString::fromUtf8(dngettext(CommandDomain, singular, plural, count));
}

QString listOf(const QStringList &names)
{
    // TRANSLATORS: what stands between the names of a list, such as "mi", "mile", "miles".
    return names.join(tr(", "));
}

} // namespace Command
