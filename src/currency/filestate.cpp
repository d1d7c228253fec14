// The state of a file from stat(), which every POSIX system has; only the field
// of the modification time's nanoseconds has another name on Apple's systems.
#include "filestate_p.h"

#include <QFile>

#include <sys/stat.h>

namespace Tesmara
{

FileState FileState::of(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileState();
    return of(status);
}

FileState FileState::of(const struct stat &status)
{
#ifdef __APPLE__
    const struct timespec &modified = status.st_mtimespec;
#else
    const struct timespec &modified = status.st_mtim;
#endif
    return {true,
            std::uint64_t(status.st_dev),
            std::uint64_t(status.st_ino),
            std::int64_t(status.st_size),
            std::int64_t(modified.tv_sec),
            long(modified.tv_nsec)};
}

} // namespace Tesmara
