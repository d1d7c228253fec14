// The job that reports one download of the exchange-rate table.
#include "updatejob_p.h"

namespace Tesmara
{

namespace
{
// Per thread: the reason belongs to the call that the thread made last.
thread_local UpdateResult lastResult;
} // namespace

UpdateJob::UpdateJob()
    : d(new UpdateJobPrivate)
{
}

UpdateJob::~UpdateJob() = default;

UpdateJob::Error UpdateJob::error() const
{
    return d->result.error;
}

QString UpdateJob::errorString() const
{
    return d->result.errorString;
}

UpdateJob::Error UpdateJob::lastError()
{
    return lastResult.error;
}

QString UpdateJob::lastErrorString()
{
    return lastResult.errorString;
}

UpdateJob *UpdateJobPrivate::create()
{
    return new UpdateJob;
}

void UpdateJobPrivate::finish(UpdateJob *job, const UpdateResult &result)
{
    job->d->result = result;
    // Posted first, so that a slot may delete the job itself.
    job->deleteLater();
    Q_EMIT job->finished();
}

void UpdateJobPrivate::setLastResult(const UpdateResult &result)
{
    lastResult = result;
}

} // namespace Tesmara
