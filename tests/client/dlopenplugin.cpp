// The plugin that tst_dlopen loads: a module linked to the shared library, as
// a plugin of some host application would be, which converts and formats a
// value for the host.
#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <libintl.h>

#include <cstring>

// Writes 5 km in miles, as the library formats it, into text as UTF-8; the
// length written, or -1 when text is too small.
extern "C" Q_DECL_EXPORT int tesmaraTestConvert(const char *localeDir, char *text, int size)
{
    using namespace Tesmara;
    const Converter converter;
    // The library binds its catalogues, the installed ones, when it builds its
    // registry; the test's from the build tree are bound over them.
    bindtextdomain("tesmara6", localeDir);
    const QByteArray converted =
        Value(5, QStringLiteral("km")).convertTo(QStringLiteral("mi")).toString().toUtf8();
    if (converted.size() >= size)
        return -1;
    std::memcpy(text, converted.constData(), size_t(converted.size()) + 1);
    return int(converted.size());
}
