// Where the files that ship beside the library are at run time: the
// translation catalogues and the network module.
#pragma once

#include <QByteArray>
#include <QString>

namespace Tesmara
{

// The folder of the translation catalogues, <dir>/<language>/LC_MESSAGES/.
QByteArray translationDirectory();
// The file of the network module.
QString networkModulePath();

} // namespace Tesmara
