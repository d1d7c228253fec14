// Finds the command's catalogues from where its binary is, as the library
// finds its own: below the install's prefix wherever it was moved, or in the
// build tree for a binary run from there. The prefix compiled in is the last
// resort, where the binary's location cannot be found. Both ways are relative
// to the binary's folder, so that no path of the build tree is compiled in.
#include "localedir.h"

#include <QFile>

#include <unistd.h>

namespace Command
{

namespace
{

// The folder of the running binary; empty where the system does not say.
QByteArray binaryFolder()
{
    const QByteArray binary = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const qsizetype slash = binary.lastIndexOf('/');
    return slash > 0 ? binary.left(slash) : QByteArray();
}

bool exists(const QByteArray &folder)
{
    return ::access(folder.constData(), F_OK) == 0;
}

} // namespace

QByteArray localeDirectory()
{
    const QByteArray folder = binaryFolder();
    if (folder.isEmpty())
        return TESMARA_COMMAND_LOCALEDIR;
    for (const char *relative : {TESMARA_COMMAND_LOCALEDIR_FROM_BINDIR, TESMARA_COMMAND_BUILD_LOCALEDIR_FROM_BINARY}) {
        const QByteArray candidate = folder + '/' + relative;
        if (exists(candidate))
            return candidate;
    }
    return TESMARA_COMMAND_LOCALEDIR;
}

} // namespace Command
