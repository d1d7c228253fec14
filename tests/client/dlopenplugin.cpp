// The plugin that tst_dlopen loads: a module linked to the shared library, as
// a plugin of some host application would be, which converts and formats a
// value for the host. The library finds its catalogues itself, from its own
// folder, as it does in any install.
#include <tesmara/converter.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <cstring>

// Writes 5 km in miles as the library formats it, then the name of the
// category, into text as UTF-8; the length written, or -1 when text is too small.
extern "C" Q_DECL_EXPORT int tesmaraTestConvert(char *text, int size)
{
    using namespace Tesmara;
    const Value miles = Value(5, QStringLiteral("km")).convertTo(QStringLiteral("mi"));
    const QByteArray converted = (miles.toString() + QLatin1String(", ") + miles.unit().category().name()).toUtf8();
    if (converted.size() >= size)
        return -1;
    std::memcpy(text, converted.constData(), size_t(converted.size()) + 1);
    return int(converted.size());
}
