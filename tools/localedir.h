// Where the command's translation catalogues are at run time.
#pragma once

#include <QByteArray>

namespace Command
{

// The folder of the catalogues, <dir>/<language>/LC_MESSAGES/tesmara.mo.
QByteArray localeDirectory();

} // namespace Command
