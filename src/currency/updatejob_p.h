// The private side of UpdateJob: its result, how the library creates and ends
// jobs, and the reason the last synchronisation of a thread started none.
#pragma once

#include <tesmara/updatejob.h>

#include <QString>

namespace Tesmara
{

struct UpdateResult {
    UpdateJob::Error error = UpdateJob::NoError;
    QString errorString;
};

class UpdateJobPrivate
{
public:
    static UpdateJob *create();
    // Sets the job's result, emits finished() and deletes the job later.
    static void finish(UpdateJob *job, const UpdateResult &result);
    // What UpdateJob::lastError() and lastErrorString() give in this thread.
    static void setLastResult(const UpdateResult &result);

    UpdateResult result;
};

} // namespace Tesmara
