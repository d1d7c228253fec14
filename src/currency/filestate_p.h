// A file's identity and state (device, inode, size, modification time), to
// tell whether it has changed since it was last looked at without reading it.
#pragma once

#include <QString>

#include <cstdint>

struct stat;

namespace Tesmara
{

struct FileState {
    // False also when the path names nothing that stat() can reach.
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    static FileState of(const QString &path);
    // The state that stat() or fstat() gave.
    static FileState of(const struct stat &status);

    friend bool operator==(const FileState &a, const FileState &b)
    {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size
            && a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
    }
    friend bool operator!=(const FileState &a, const FileState &b) { return !(a == b); }
};

} // namespace Tesmara
