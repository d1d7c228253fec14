// Downloading the day's exchange rates unless the cached ones are recent enough.
#include "commands.h"

#include "arguments.h"
#include "messages.h"
#include "output.h"

#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/ids.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/updatejob.h>

#include <QDateTime>
#include <QEventLoop>
#include <QMetaEnum>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <unistd.h>

using namespace Tesmara;

namespace Command
{
namespace
{

constexpr qint64 DefaultMaxAge = 24 * 60 * 60;
// The library ends a download only after 60 s without progress, not one that
// trickles; a slow connection must not hang a script.
constexpr int DownloadLimitSeconds = 120;

// What the user sees while the download runs: a spinner on a terminal, one
// plain line anywhere else, so that logs stay readable.
class StatusLine
{
public:
    explicit StatusLine(const QString &text)
        : m_text(text.toLocal8Bit())
        , m_terminal(::isatty(STDERR_FILENO))
    {
        if (!m_terminal) {
            std::fprintf(stderr, "%s\n", m_text.constData());
            return;
        }
        QObject::connect(&m_timer, &QTimer::timeout, [this] { draw(); });
        m_timer.start(100);
        draw();
    }
    ~StatusLine()
    {
        if (m_terminal)
            std::fputs("\r\033[K", stderr);
    }
    StatusLine(const StatusLine &) = delete;
    StatusLine &operator=(const StatusLine &) = delete;

private:
    void draw()
    {
        static const char frames[] = "|/-\\";
        std::fprintf(stderr, "\r%c %s", frames[m_frame++ % 4], m_text.constData());
        std::fflush(stderr);
    }

    QByteArray m_text;
    bool m_terminal;
    QTimer m_timer;
    unsigned m_frame = 0;
};

// The state of the table as --json gives it, after an update or a failed one.
QJsonObject ratesJson(const UnitCategory &currency, bool downloaded)
{
    const QDateTime lastUpdate = Currency::lastConversionTableUpdate();
    const QDate ratesDate = Currency::conversionTableDate();
    const QList<Unit> units = currency.units();
    const QString lastUpdateText = lastUpdate.toOffsetFromUtc(lastUpdate.offsetFromUtc()).toString(Qt::ISODate);
    return {{QStringLiteral("downloaded"), downloaded},
            {QStringLiteral("lastUpdate"), lastUpdate.isValid() ? QJsonValue(lastUpdateText) : QJsonValue()},
            {QStringLiteral("ratesDate"), ratesDate.isValid() ? QJsonValue(ratesDate.toString(Qt::ISODate)) : QJsonValue()},
            {QStringLiteral("currenciesWithRates"), int(std::count_if(units.cbegin(), units.cend(), hasFactor))},
            {QStringLiteral("currencies"), int(units.size())}};
}

// A failed update: the reason on standard error, and with --json the cached
// table's state beside the error's name and the reason.
int cannotUpdate(const Options &options, const UnitCategory &currency, UpdateJob::Error error, const QString &reason)
{
    if (options.json) {
        QJsonObject json = ratesJson(currency, false);
        json.insert(QStringLiteral("error"), QLatin1String(QMetaEnum::fromType<UpdateJob::Error>().valueToKey(error)));
        json.insert(QStringLiteral("reason"), reason);
        printJson(json);
        // That object is the error's, with the table's state beside it.
        setJsonErrors(false);
    }
    return fail(NoResult, tr("cannot update the exchange rates: %1").arg(reason));
}

} // namespace

int updateRatesCommand(const Options &options)
{
    const Converter converter;
    UnitCategory currency = converter.category(CurrencyCategory);
    if (!currency.hasOnlineConversionTable())
        return fail(NoResult, tr("the catalogue has no currency category with online rates"));

    UpdateJob *job = currency.syncConversionTable(std::chrono::seconds(options.maxAge.value_or(DefaultMaxAge)));
    if (!job && UpdateJob::lastError() != UpdateJob::NoError)
        return cannotUpdate(options, currency, UpdateJob::lastError(), UpdateJob::lastErrorString());
    const bool downloaded = job != nullptr;
    if (job) {
        bool timedOut = false;
        UpdateJob::Error error = UpdateJob::NoError;
        QString failure;
        {
            const StatusLine status(tr("Downloading the exchange rates..."));
            QEventLoop loop;
            QObject::connect(job, &UpdateJob::finished, &loop, [&] {
                error = job->error();
                failure = job->errorString();
                loop.quit();
            });
            QTimer::singleShot(std::chrono::seconds(DownloadLimitSeconds), &loop, [&] {
                timedOut = true;
                loop.quit();
            });
            loop.exec();
        }
        if (timedOut)
            return cannotUpdate(options, currency, UpdateJob::TimedOut,
                                tr("no answer within %1 seconds").arg(DownloadLimitSeconds));
        if (error != UpdateJob::NoError)
            return cannotUpdate(options, currency, error, failure);
    }

    if (options.json) {
        printJson(ratesJson(currency, downloaded));
        return Done;
    }
    const QDateTime lastUpdate = Currency::lastConversionTableUpdate();
    const QDate ratesDate = Currency::conversionTableDate();
    const QList<Unit> units = currency.units();
    const auto withRates = std::count_if(units.cbegin(), units.cend(), hasFactor);
    out() << (downloaded ? tr("Exchange rates downloaded.") : tr("Exchange rates are up to date.")) << '\n'
          << tr("Last update: %1").arg(lastUpdate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) << '\n'
          << tr("Rates of: %1").arg(ratesDate.isValid() ? ratesDate.toString(Qt::ISODate) : tr("unknown")) << '\n'
          << tr("Currencies with rates: %1 of %2").arg(QString::number(withRates), QString::number(units.size()))
          << '\n';
    out().flush();
    return Done;
}

} // namespace Command
