// Reports the end of one download of the exchange-rate table, and how it went.
#pragma once

#include <tesmara/tesmara_export.h>

#include <QObject>
#include <QString>

#include <memory>

namespace Tesmara
{
class UpdateJobPrivate;

/**
 * @brief Emits finished() once when the download it reports on has ended, then
 * deletes itself.
 *
 * Returned by UnitCategory::syncConversionTable(); only the library creates
 * jobs. error() and errorString() tell how the download went; both are set
 * before finished() is emitted, so a slot connected to it reads them. New rates
 * are applied by then too, and show in Currency::lastConversionTableUpdate()
 * and in the conversions.
 *
 * When syncConversionTable() returns nullptr instead, lastError() and
 * lastErrorString() tell why: nothing was to be done, or the download could
 * not start.
 *
 * A job whose download never ends lives on; deleting a job early is allowed
 * and only means that no signal arrives.
 */
class TESMARA_EXPORT UpdateJob : public QObject
{
    Q_OBJECT
public:
    /** How an update went. More values may come in later versions. */
    enum Error {
        /** The new rates are saved and applied, or nothing was to be done. */
        NoError = 0,
        /** The environment variable FENRO5TESMARA_NO_DOWNLOAD is set. */
        DownloadsForbidden,
        /** No network interface but loopback is up. */
        NoNetwork,
        /**
         * No answer came: no connection, a failed TLS handshake, a redirect
         * to plain HTTP (never followed), too many redirects, or a body cut off.
         */
        NetworkError,
        /** The server answered with an HTTP error status, such as 404. */
        HttpError,
        /** The server's answer is not a rate document that names a known currency. */
        NotRateDocument,
        /** The cache file cannot be written; the previous one is kept. */
        CacheNotWritable,
        /** Nothing arrived for 60 seconds. */
        TimedOut,
        /** The network module cannot be loaded, or is of another version. */
        ModuleMissing,
    };
    Q_ENUM(Error)

    ~UpdateJob() override;

    /** How the download went; NoError until finished() is emitted. */
    Error error() const;
    /**
     * Why the download failed, in English, as a clause such as "no network
     * interface is up" or "the download failed: " followed by the network's
     * or the server's text; an empty string for NoError.
     */
    QString errorString() const;

    /**
     * Why the calling thread's last UnitCategory::syncConversionTable() on the
     * currency category returned nullptr: NoError when the cached table was
     * young enough, DownloadsForbidden, NoNetwork or ModuleMissing when a
     * download was due but could not start. NoError after a call that
     * returned a job. Calls on a category without online table leave it as
     * it is.
     */
    static Error lastError();
    /** The text for lastError(), as errorString() gives it for a job. */
    static QString lastErrorString();

Q_SIGNALS:
    /** The download has ended, successfully or not; error() tells which. */
    void finished();

private:
    friend class UpdateJobPrivate;
    UpdateJob();
    Q_DISABLE_COPY_MOVE(UpdateJob)

    const std::unique_ptr<UpdateJobPrivate> d;
};

} // namespace Tesmara
