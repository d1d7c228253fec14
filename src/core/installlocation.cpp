// Finds the catalogues and the network module from where the library's own
// binary is, so that an install under any prefix, or one moved after
// installing, finds its files: the layout below the libdir is the same in
// every install. A binary inside the build tree (the library, or a test that
// links the internal one) falls back to the build tree's layout, where the
// catalogues sit elsewhere. The prefix compiled in is the last resort, and the
// only way where the binary's location cannot be found.
//
// The shared library knows its build tree only as the way from its own
// folder to the tree's root, which holds a file that marks it, so that no
// path of the build tree is compiled into the library that is installed. The
// internal library, which the tests and tools link wherever they lie in the
// tree, has the root's path compiled in (TESMARA_BUILD_DIR).
//
// Paths are joined as they are, "..", symbolic links and all: the system
// resolves each ".." after the link before it, so "lib/../share" of a library
// loaded as /lib/<arch>/libtesmara6.so.6, where /lib links to usr/lib, is
// /usr/share. Resolving them here instead would cost a lookup per folder of
// the path, a good part of a first conversion.
#include "installlocation_p.h"

#include <QFile>

#include <cstdlib>
#include <memory>

#include <unistd.h>

#if TESMARA_HAVE_DLADDR
#include <dlfcn.h>
#endif

namespace Tesmara
{

namespace
{

// The folder of the binary that holds this code, as the dynamic loader found
// it; empty when unknown.
QByteArray findOwnFolder()
{
#if TESMARA_HAVE_DLADDR
    static const char inThisBinary = 0;
    Dl_info info;
    if (!::dladdr(&inThisBinary, &info) || !info.dli_fname)
        return QByteArray();
    const QByteArray binary(info.dli_fname);
    const qsizetype slash = binary.lastIndexOf('/');
    if (slash < 0) // a program started through PATH: its folder is unknown
        return QByteArray();
    if (binary.startsWith('/'))
        return binary.left(slash);
    // Found through a relative search path: relative to the working folder,
    // which the process may change later.
    const std::unique_ptr<char, decltype(&std::free)> workingFolder(::getcwd(nullptr, 0), &std::free);
    return workingFolder ? QByteArray(workingFolder.get()) + '/' + binary.left(slash) : QByteArray();
#else
    return QByteArray();
#endif
}

const QByteArray &ownFolder()
{
    static const QByteArray folder = findOwnFolder();
    return folder;
}

#ifdef TESMARA_BUILD_DIR
// The path with every symbolic link and ".." resolved; empty when it does not exist.
QByteArray resolved(const QByteArray &path)
{
    const std::unique_ptr<char, decltype(&std::free)> result(::realpath(path.constData(), nullptr), &std::free);
    return result ? QByteArray(result.get()) : QByteArray();
}

bool isWithin(const QByteArray &path, const QByteArray &folder)
{
    return !folder.isEmpty() && (path + '/').startsWith(folder + '/');
}
#endif

// The root of the build tree that holds the binary's folder; empty outside one.
QByteArray buildTreeOf(const QByteArray &folder)
{
#ifdef TESMARA_BUILD_DIR
    // Both paths usually come from CMake as they are; resolving them only
    // matters when a link leads into the build tree.
    if (isWithin(folder, TESMARA_BUILD_DIR) || isWithin(resolved(folder), resolved(TESMARA_BUILD_DIR)))
        return TESMARA_BUILD_DIR;
    return QByteArray();
#else
    const QByteArray root = folder + '/' + TESMARA_BUILD_DIR_FROM_LIBDIR;
    return ::access((root + '/' + TESMARA_BUILD_TREE_MARK).constData(), F_OK) == 0 ? root : QByteArray();
#endif
}

// The first of: the path below the library's folder when it exists, the build
// tree's path for a binary in the build tree, the compiled-in one.
QByteArray locate(const char *belowLibraryFolder, const char *belowBuildTree, const char *compiledIn)
{
    const QByteArray &folder = ownFolder();
    if (folder.isEmpty())
        return compiledIn;
    const QByteArray installed = folder + '/' + belowLibraryFolder;
    if (::access(installed.constData(), F_OK) == 0)
        return installed;
    const QByteArray buildTree = buildTreeOf(folder);
    return buildTree.isEmpty() ? QByteArray(compiledIn) : buildTree + '/' + belowBuildTree;
}

} // namespace

QByteArray translationDirectory()
{
    return locate(TESMARA_LOCALEDIR_FROM_LIBDIR, TESMARA_BUILD_TREE_LOCALEDIR, TESMARA_LOCALEDIR);
}

QString networkModulePath()
{
    return QFile::decodeName(
        locate(TESMARA_NETWORK_MODULE_FROM_LIBDIR, TESMARA_BUILD_TREE_NETWORK_MODULE, TESMARA_NETWORK_MODULE));
}

} // namespace Tesmara
