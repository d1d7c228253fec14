// The cache file read as a download is checked: only a regular file, opened
// without blocking (a FIFO at its path would block every conversion), at most
// the bound of a download, read whole and then given to the same reader.
#pragma once

#include "filestate_p.h"
#include "ratedocument_p.h"

#include <QString>

namespace Tesmara
{

struct CacheFile {
    enum Status {
        // Nothing that can be opened for reading: no file, a dangling link, no
        // permission. Not a fault of the file's, so nothing is logged.
        Missing,
        // Not a regular file, larger than the bound, unreadable part way, or
        // a document that does not read to its end (see damage).
        Damaged,
        Read,
    };
    Status status = Missing;
    // The state of what was opened; exists is false for Missing.
    FileState state;
    // The document as far as it was read; empty unless the file was read.
    RateDocument document;
    // What is wrong with a damaged file, as a clause: "it is not a regular file".
    QString damage;
};

CacheFile readCacheFile(const QString &path, const UnitIndex<QString> &unitsByName);

} // namespace Tesmara
