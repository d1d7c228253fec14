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
         * off the request's scheme, host and port (never followed; the text
         * names where it pointed), too many redirects, a body cut off, or a
         * compressed body that does not decompress.
         */
        NetworkError,
        /** The server answered with an HTTP error status, such as 404. */
        HttpError,
        /**
         * The server's answer is not a rate document that names a known
         * currency: not XML, cut short, with a document type declaration
         * (which the bank never sends), or dated after tomorrow. The checks
         * of a rate document that follow are made on the entries of its
         * newest day.
         */
        NotRateDocument,
        /** The cache file cannot be written; the previous one is kept. */
        CacheNotWritable,
        /**
         * Nothing arrived for 60 seconds, or the download had not ended
         * after 120 seconds however steadily data came; the text says which.
         */
        TimedOut,
        /** The network module cannot be loaded, or is of another version. */
        ModuleMissing,
        /**
         * An entry of the document names a known currency with a rate that is
         * not a finite, positive number with a finite reciprocal, names the
         * euro (the base of the rates), or names a currency that an earlier
         * entry gave another rate.
         */
        UnusableRate,
        /** The document's date is older than the cached document's. */
        OlderRates,
        /**
         * The document has rates for fewer than 80 % of the currencies that
         * the cached document has rates for.
         */
        TooFewRates,
        /**
         * The answer passed 1 MiB (counted after decompression), where the
         * bank's daily document is some 2 KB; the download stopped there.
         */
        AnswerTooLarge,
    };
    Q_ENUM(Error)

    ~UpdateJob() override;

    /** How the download went; NoError until finished() is emitted. */
    Error error() const;
    /**
     * Why the download failed, in English, as a clause such as "no network
     * interface is up", "nothing arrived for 60 seconds", "the download did
     * not end within 120 seconds" or "the download failed: " followed by the network's or the server's text; a refused
     * document names the check it failed, such as "the answer's rates of
     * 2004-01-02 are older than the cached rates of 2024-03-15". An empty
     * string for NoError.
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
    // Hidden: only the library creates jobs, so no client may bind to it.
    TESMARA_NO_EXPORT UpdateJob();
    Q_DISABLE_COPY_MOVE(UpdateJob)

    const std::unique_ptr<UpdateJobPrivate> d;
};

} // namespace Tesmara
