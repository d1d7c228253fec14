// A network module built for another version of the interface, as one left
// behind by an older install would be. The library must refuse it without
// running any of its code: loading it ends the process with status 4.
#include <QObject>
#include <QtPlugin>

#include <cstdio>
#include <cstdlib>

namespace
{
struct EndsProcessWhenLoaded {
    EndsProcessWhenLoaded()
    {
        std::fputs("tesmara: the module of another version was loaded\n", stderr);
        std::_Exit(4);
    }
} endsProcessWhenLoaded;
} // namespace

class OtherVersionBackend : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tesmara.Network/5.0")
};

#include "otherversionmodule.moc"
