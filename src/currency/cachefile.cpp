// The read of the cache file with the system's calls, which can refuse what
// is not a regular file before reading a byte of it.
#include "cachefile_p.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tesmara
{

namespace
{

// Closes the descriptor however the read ends.
struct Descriptor {
    const int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

CacheFile damaged(const FileState &state, const QString &damage)
{
    CacheFile file;
    file.status = CacheFile::Damaged;
    file.state = state;
    file.damage = damage;
    return file;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

CacheFile readCacheFile(const QString &path, const UnitIndex<QString> &unitsByName)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        return CacheFile();
    struct stat status;
    if (::fstat(file.fd, &status) != 0)
        return damaged(FileState(), QStringLiteral("it cannot be examined: ") + systemError());
    const FileState state = FileState::of(status);
    if (!S_ISREG(status.st_mode))
        return damaged(state, QStringLiteral("it is not a regular file"));
    if (status.st_size > MaxDocumentSize)
        return damaged(state, QStringLiteral("it is larger than 1 MiB"));

    // Room for one byte more than fstat() gave, which tells a file that grew
    // since; such a file gets room up to one byte past the bound.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t count = ::read(file.fd, bytes.data() + size, size_t(bytes.size() - size));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return damaged(state, QStringLiteral("it cannot be read: ") + systemError());
        if (count == 0)
            break;
        size += count;
        if (size == bytes.size() && size <= MaxDocumentSize)
            bytes.resize(MaxDocumentSize + 1);
    }
    if (size > MaxDocumentSize)
        return damaged(state, QStringLiteral("it is larger than 1 MiB"));
    bytes.truncate(size);

    CacheFile result;
    result.state = state;
    result.document = readRateDocument(bytes, unitsByName);
    result.status = result.document.complete() ? CacheFile::Read : CacheFile::Damaged;
    result.damage = result.document.error;
    return result;
}

} // namespace Tesmara
