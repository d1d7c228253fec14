/*
 * Holds a copy of the rate table's date and last update for QML, and runs at most one download at
 * a time. A download goes from update() to the handler of UpdateJob::finished, which drops the job
 * before it publishes the outcome. That handler and the notifier's tableRead signal both lead to
 * readTableState(), so ratesChanged() is emitted only when one of the two values differs.
 */
#include "exchangerates.h"

#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/exchangeratenotifier.h>
#include <tesmara/unitcategory.h>

#include <chrono>

namespace Tesmara::Quick
{

ExchangeRates::ExchangeRates(QObject *parent)
    : QObject(parent)
{
    readTableState();
    // A table read after a download, or after another process replaced the
    // cache file, in whichever thread read it.
    connect(ExchangeRateNotifier::instance(), &ExchangeRateNotifier::tableRead, this, &ExchangeRates::readTableState);
}

QDate ExchangeRates::date() const
{
    return m_date;
}

QDateTime ExchangeRates::lastUpdate() const
{
    return m_lastUpdate;
}

bool ExchangeRates::isRunning() const
{
    // A QPointer turns null when its job is destroyed, so a deleted job counts as not running too.
    return !m_job.isNull();
}

UpdateJob::Error ExchangeRates::error() const
{
    return m_error;
}

QString ExchangeRates::errorString() const
{
    return m_errorString;
}

bool ExchangeRates::update(int maxAgeSeconds)
{
    if (isRunning())
        return false;
    UnitCategory currency = Tesmara::Converter().category(CurrencyCategory);
    m_job = currency.syncConversionTable(std::chrono::seconds(maxAgeSeconds));
    if (!m_job) {
        setError(UpdateJob::lastError(), UpdateJob::lastErrorString());
        return false;
    }
    connect(m_job, &UpdateJob::finished, this, [this] {
        // Both are copied while m_job still points to the job. The table is read again before
        // finished() is emitted, so a handler of that signal finds the new date and the error in
        // place.
        const UpdateJob::Error error = m_job->error();
        const QString errorString = m_job->errorString();
        // The job deletes itself after this signal; running ends now.
        m_job = nullptr;
        readTableState();
        setError(error, errorString);
        Q_EMIT runningChanged();
        Q_EMIT finished();
    });
    setError(UpdateJob::NoError, QString());
    Q_EMIT runningChanged();
    return true;
}

void ExchangeRates::setError(UpdateJob::Error error, const QString &errorString)
{
    if (error == m_error && errorString == m_errorString)
        return;
    m_error = error;
    m_errorString = errorString;
    Q_EMIT errorChanged();
}

void ExchangeRates::readTableState()
{
    const QDate date = Currency::conversionTableDate();
    const QDateTime lastUpdate = Currency::lastConversionTableUpdate();
    if (date == m_date && lastUpdate == m_lastUpdate)
        return;
    m_date = date;
    m_lastUpdate = lastUpdate;
    Q_EMIT ratesChanged();
}

} // namespace Tesmara::Quick
