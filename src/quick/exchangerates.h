// The QML singleton ExchangeRates: the date of the cached exchange-rate table
// and its update, with the update's state and errors as properties.
#pragma once

#include <tesmara/updatejob.h>

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

namespace Tesmara::Quick
{

/**
 * @brief QML singleton `ExchangeRates`: the state of the currency category's
 * exchange-rate table, and its update.
 *
 * @code{.qml}
 * Button {
 *     text: ExchangeRates.running ? "Updating…" : "Update rates"
 *     enabled: !ExchangeRates.running
 *     onClicked: ExchangeRates.update()
 * }
 * Label { text: ExchangeRates.error === UpdateJob.NoError ? "Rates of " + ExchangeRates.date.toLocaleDateString()
 *                                                        : ExchangeRates.errorString }
 * @endcode
 *
 * The errors are those of Tesmara::UpdateJob, whose enumeration QML reaches as
 * `UpdateJob` (`UpdateJob.NetworkError`, ...). The thread that runs QML runs
 * the download.
 */
class ExchangeRates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /**
     * The reference date that the cached rate document states; invalid without one (see
     * Currency::conversionTableDate()). Follows every new table that the library reads
     * (Tesmara::ExchangeRateNotifier), also one that another process downloaded.
     */
    Q_PROPERTY(QDate date READ date NOTIFY ratesChanged)
    /** The time of the last successful download; invalid without one (see Currency::lastConversionTableUpdate()). */
    Q_PROPERTY(QDateTime lastUpdate READ lastUpdate NOTIFY ratesChanged)
    /** True from an update() that started a download until it ends. */
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    /**
     * How the last update() went, an UpdateJob.Error: UpdateJob.NoError while
     * a download runs and when it brought new rates or none were due, and the
     * reason why it failed or could not start otherwise.
     */
    Q_PROPERTY(Tesmara::UpdateJob::Error error READ error NOTIFY errorChanged)
    /** The text for error, in English, as UpdateJob::errorString() gives it; empty for UpdateJob.NoError. */
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)

public:
    /** The singleton; QML makes it. */
    explicit ExchangeRates(QObject *parent = nullptr);

    /** See the property date. */
    QDate date() const;
    /** See the property lastUpdate. */
    QDateTime lastUpdate() const;
    /** See the property running. */
    bool isRunning() const;
    /** See the property error. */
    UpdateJob::Error error() const;
    /** See the property errorString. */
    QString errorString() const;

    /**
     * Downloads the rates when the cached table is older than @p maxAgeSeconds
     * (a day unless given; 0 downloads in any case). True when a download
     * started: running is true until it ends, then error and errorString tell
     * how it went and finished() is emitted. False when none started, because
     * one is running already (nothing changes), or because the table was
     * young enough or the download could not start: error and errorString
     * say which at once.
     */
    Q_INVOKABLE bool update(int maxAgeSeconds = 24 * 60 * 60);

Q_SIGNALS:
    /** The date or the time of the last update changed, after an update or a new table read otherwise. */
    void ratesChanged();
    /** running changed. */
    void runningChanged();
    /** error and errorString changed. */
    void errorChanged();
    /** A download that update() started has ended; error tells how. */
    void finished();

private:
    void setError(UpdateJob::Error error, const QString &errorString);
    void readTableState();

    QDate m_date;
    QDateTime m_lastUpdate;
    QPointer<UpdateJob> m_job;
    UpdateJob::Error m_error = UpdateJob::NoError;
    QString m_errorString;
};

/**
 * @brief QML type `UpdateJob`, which QML cannot create: the enumeration
 * UpdateJob.Error of ExchangeRates.error, such as `UpdateJob.HttpError`.
 */
struct UpdateJobForeign {
    Q_GADGET
    QML_FOREIGN(Tesmara::UpdateJob)
    QML_NAMED_ELEMENT(UpdateJob)
    QML_UNCREATABLE("ExchangeRates.update() starts the updates")
};

} // namespace Tesmara::Quick
