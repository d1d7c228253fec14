// Compiled once into each library with the path of the network module that it
// loads: the shared library the installed module, the internal library that
// tests link the build tree's. Never a path from the environment.
#include "currency/onlineupdate_p.h"

namespace Tesmara
{

QString networkModulePath()
{
    return QStringLiteral(TESMARA_NETWORK_MODULE);
}

} // namespace Tesmara
