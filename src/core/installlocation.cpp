// Finds the catalogues and the network module from where the library's own
// binary is, so that an install under any prefix, or one moved after
// installing, finds its files: the layout below the libdir is the same in
// every install. A binary inside the build tree (the library, or a test that
// links the internal one) falls back to the build tree's layout, where the
// catalogues sit elsewhere. The prefix compiled in is the last resort, and the
// only way where the binary's location cannot be found.
#include "installlocation_p.h"

#include <QFile>

#include <cstdlib>
#include <memory>

#if TESMARA_HAVE_DLADDR
#include <dlfcn.h>
#endif

namespace Tesmara
{

namespace
{

// The path with every symbolic link and ".." resolved; empty when it does not exist.
QByteArray resolved(const QByteArray &path)
{
    const std::unique_ptr<char, decltype(&std::free)> result(::realpath(path.constData(), nullptr), &std::free);
    return result ? QByteArray(result.get()) : QByteArray();
}

// The resolved folder of the binary that holds this code; empty when unknown.
QByteArray ownFolder()
{
#if TESMARA_HAVE_DLADDR
    static const char inThisBinary = 0;
    Dl_info info;
    if (::dladdr(&inThisBinary, &info) && info.dli_fname) {
        const QByteArray binary = resolved(info.dli_fname);
        return binary.left(binary.lastIndexOf('/'));
    }
#endif
    return QByteArray();
}

struct OwnLocation {
    QByteArray folder;
    bool inBuildTree = false;
};

const OwnLocation &ownLocation()
{
    static const OwnLocation location = [] {
        OwnLocation own;
        own.folder = ownFolder();
        const QByteArray buildTree = resolved(TESMARA_BUILD_DIR);
        own.inBuildTree = !own.folder.isEmpty() && !buildTree.isEmpty()
            && (own.folder + '/').startsWith(buildTree + '/');
        return own;
    }();
    return location;
}

// The first of: the path below the library's folder that exists, the build
// tree's path for a binary in the build tree, the compiled-in one.
QByteArray locate(const char *belowLibraryFolder, const char *inBuildTree, const char *compiledIn)
{
    const OwnLocation &own = ownLocation();
    if (!own.folder.isEmpty()) {
        const QByteArray installed = resolved(own.folder + '/' + belowLibraryFolder);
        if (!installed.isEmpty())
            return installed;
    }
    return own.inBuildTree ? inBuildTree : compiledIn;
}

} // namespace

QByteArray translationDirectory()
{
    return locate(TESMARA_LOCALEDIR_FROM_LIBDIR, TESMARA_BUILD_LOCALEDIR, TESMARA_LOCALEDIR);
}

QString networkModulePath()
{
    return QFile::decodeName(
        locate(TESMARA_NETWORK_MODULE_FROM_LIBDIR, TESMARA_BUILD_NETWORK_MODULE, TESMARA_NETWORK_MODULE));
}

} // namespace Tesmara
