// The online update of the exchange-rate table: one download at a time through
// the network module, with a bounded body, saved over the cache file only when
// the body is a usable rate document that is no older and no poorer than the
// cached one, then applied at once; every job waiting for it then reports how
// it went.
#include "cachefile_p.h"
#include "currencycategory_p.h"
#include "onlineupdate_p.h"
#include "ratedocument_p.h"
#include "updatejob_p.h"

#include "../core/installlocation_p.h"
#include "../core/logging_p.h"
#include "../network/networkbackend_p.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace Tesmara
{

namespace
{
const char NoNetworkMessage[] = "currency conversion table update has no network connection, abort update";
const char NoModuleMessage[] = "currency conversion table update cannot load its network module:";
const char NoDownloadVariable[] = "FENRO5TESMARA_NO_DOWNLOAD";
const char RefusedMessage[] = "currency conversion table download refused:";
// Rates are not published on weekends and the bank's holidays: a table may be
// this much older than the cache file's age allows and still be the newest.
constexpr qint64 HolidayDays = 4;
constexpr qint64 SecondsPerDay = 24 * 60 * 60;

QString secondsText(std::chrono::milliseconds duration)
{
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}
} // namespace

CurrencyTestHooks &currencyTestHooks()
{
    static CurrencyTestHooks hooks;
    return hooks;
}

QUrl rateTableUrl()
{
    const QUrl &replacement = currencyTestHooks().rateTableUrl;
    if (replacement.isValid())
        return replacement;
    return QUrl(QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml"), QUrl::TolerantMode);
}

namespace
{
// Loads the module at path unless it is of another interface version, which
// the plugin loader tells from the module's metadata without loading it.
NetworkBackend *loadNetworkBackend(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path)) {
        *error = QStringLiteral("there is no file %1").arg(path);
        return nullptr;
    }
    QPluginLoader module(path);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    const QString iid = module.metaData().value(QLatin1String("IID")).toString();
    // A file without plugin metadata is refused by load() too, unopened, with
    // the loader's reason.
    if (iid.isEmpty() && !module.load()) {
        *error = module.errorString();
        return nullptr;
    }
    if (iid != QLatin1String(TESMARA_NETWORK_BACKEND_IID)) {
        *error = QStringLiteral("%1 is a module of another version (%2, expected %3)")
                     .arg(path, iid.isEmpty() ? QStringLiteral("no interface id") : iid,
                          QLatin1String(TESMARA_NETWORK_BACKEND_IID));
        return nullptr;
    }
    auto *backend = qobject_cast<NetworkBackend *>(module.instance());
    if (!backend)
        *error = module.errorString();
    return backend;
}

// The network module, loaded on first use and never unloaded; nullptr, after a
// critical message, while it cannot be loaded (a later call tries again).
NetworkBackend *networkBackend(QString *error)
{
    static NetworkBackend *backend = nullptr;
    if (backend)
        return backend;
    const QString &replacement = currencyTestHooks().networkModulePath;
    backend = loadNetworkBackend(replacement.isEmpty() ? networkModulePath() : replacement, error);
    if (!backend)
        qCCritical(logCategory).noquote() << NoModuleMessage << *error;
    return backend;
}

UpdateJob *startedNone(UpdateJob::Error error, const QString &errorString)
{
    UpdateJobPrivate::setLastResult({error, errorString});
    return nullptr;
}

UpdateResult failureOf(const DownloadResult &download)
{
    switch (download.failure) {
    case DownloadResult::NoFailure:
        break;
    case DownloadResult::HttpFailure:
        return {UpdateJob::HttpError, QStringLiteral("the download failed: ") + download.errorText};
    case DownloadResult::TransferTimeout:
        return {UpdateJob::TimedOut,
                QStringLiteral("nothing arrived for ") + secondsText(currencyTestHooks().transferTimeout)};
    case DownloadResult::DeadlinePassed:
        return {UpdateJob::TimedOut,
                QStringLiteral("the download did not end within ") + secondsText(currencyTestHooks().downloadDeadline)};
    case DownloadResult::BodyTooLarge:
        return {UpdateJob::AnswerTooLarge, QStringLiteral("the answer is too large: more than 1 MiB")};
    case DownloadResult::NetworkFailure:
        return {UpdateJob::NetworkError, QStringLiteral("the download failed: ") + download.errorText};
    }
    return {};
}

UpdateResult networkFailure(const DownloadResult &download)
{
    const UpdateResult result = failureOf(download);
    qCWarning(logCategory).noquote() << "currency conversion table network error:" << result.errorString;
    return result;
}

// Writes the document over the file at path; the error text, empty on success.
QString saveDocument(const QString &path, const QByteArray &document)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    QSaveFile file(path);
    // Unbuffered, so that each write reaches the system and the one that
    // fails leaves its reason; a buffer would fail only when flushed, a short
    // write with no reason at all ("Unknown error").
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // The new file takes the old one's permissions; one that had lost its read
    // permission would stay unreadable after every download.
    file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // commit() would put a truncated file in place of the good one.
    const QString error = writeWhole(file, document);
    if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
} // namespace

QString writeWhole(QFileDevice &file, const QByteArray &bytes)
{
    // A write that stops part way is carried on: on a full disk the next one
    // fails with the system's reason, "No space left on device".
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return file.error() == QFileDevice::NoError ? QStringLiteral("nothing written") : file.errorString();
        written += count;
    }
    return QString();
}

UpdateResult downloadRefusal(const RateDocument &download, const RateDocument &cached)
{
    // A captive portal answers 200 with a page of its own, and a body can end
    // early.
    if (!download.complete() || download.entries.isEmpty())
        return {UpdateJob::NotRateDocument, QStringLiteral("the server's answer is not an exchange-rate document")};
    if (!download.euroCurrency.isEmpty())
        return {UpdateJob::UnusableRate,
                QStringLiteral("the answer has a rate for the euro (\"%1\"), which is the base of the rates")
                    .arg(download.euroCurrency)};
    if (!download.unusableCurrency.isEmpty())
        return {UpdateJob::UnusableRate, QStringLiteral("the answer's rate for %1 is not usable: \"%2\"")
                                             .arg(download.unusableCurrency, download.unusableRate)};
    if (!download.conflictingCurrency.isEmpty())
        return {UpdateJob::UnusableRate,
                QStringLiteral("the answer lists %1 twice, with different rates").arg(download.conflictingCurrency)};
    // A cached document that does not read to its end holds nothing to keep.
    if (!cached.complete())
        return {};
    if (cached.date.isValid() && !(download.date.isValid() && download.date >= cached.date)) {
        const QString cachedDate = cached.date.toString(Qt::ISODate);
        return {UpdateJob::OlderRates,
                download.date.isValid()
                    ? QStringLiteral("the answer's rates of %1 are older than the cached rates of %2")
                          .arg(download.date.toString(Qt::ISODate), cachedDate)
                    : QStringLiteral("the answer's rates have no date, the cached rates are of %1").arg(cachedDate)};
    }
    const qsizetype cachedCount = cached.usableCount();
    const qsizetype kept = std::count_if(cached.entries.cbegin(), cached.entries.cend(), [&](const RateEntry &entry) {
        return isUsableRate(entry.rate) && download.hasUsableRate(entry.unit);
    });
    // At least 80 %, in whole currencies.
    const qsizetype needed = (4 * cachedCount + 4) / 5;
    if (kept < needed)
        return {UpdateJob::TooFewRates,
                QStringLiteral("the answer has rates for %1 of the %2 currencies of the cached rates, %3 are needed")
                    .arg(kept)
                    .arg(cachedCount)
                    .arg(needed)};
    return {};
}

UpdateJob *CurrencyCategoryPrivate::syncConversionTable(std::chrono::seconds updateSkipPeriod)
{
    UpdateJobPrivate::setLastResult({});
    if (cacheIsFresh(updateSkipPeriod))
        return nullptr;

    if (qEnvironmentVariableIsSet(NoDownloadVariable)) {
        qCInfo(logCategory, "%s", NoNetworkMessage);
        return startedNone(UpdateJob::DownloadsForbidden,
                           QStringLiteral("downloads are forbidden by %1").arg(QLatin1String(NoDownloadVariable)));
    }
    QString moduleError;
    NetworkBackend *backend = networkBackend(&moduleError);
    if (!backend)
        return startedNone(UpdateJob::ModuleMissing, QStringLiteral("the network module cannot be loaded: ") + moduleError);
    const CurrencyTestHooks &hooks = currencyTestHooks();
    if (!hooks.skipInterfaceWalk && !backend->hasUsableInterface(hooks.networkInterfaces)) {
        qCInfo(logCategory, "%s", NoNetworkMessage);
        return startedNone(UpdateJob::NoNetwork, QStringLiteral("no network interface is up"));
    }

    if (!m_downloadPending) {
        qCDebug(logCategory, "currency conversion table sync started");
        m_downloadPending = true;
        m_downloadConnection =
            backend->get(rateTableUrl(), {hooks.transferTimeout, hooks.downloadDeadline, MaxDocumentSize},
                         [this](const DownloadResult &download) { onRatesDownloaded(download); });
    }
    UpdateJob *job = UpdateJobPrivate::create();
    m_waitingJobs.append(job);
    return job;
}

bool CurrencyCategoryPrivate::cacheIsFresh(std::chrono::seconds updateSkipPeriod)
{
    // Read first if it changed, so that what it holds is known.
    const CacheState cache = lookAtCacheNow();
    if (!cache.file.exists || !cache.complete || !cache.date.isValid())
        return false;
    // Whole seconds, rounded toward zero as QDateTime::secsTo() rounds them.
    const qint64 ageMs = QDateTime::currentMSecsSinceEpoch()
        - (cache.file.modifiedSeconds * 1000 + cache.file.modifiedNanoseconds / 1000000);
    if (ageMs / 1000 > updateSkipPeriod.count())
        return false;
    // Old content in a new file: the rates' date counts too.
    return cache.date.daysTo(QDate::currentDate()) - HolidayDays <= updateSkipPeriod.count() / SecondsPerDay;
}

void CurrencyCategoryPrivate::onRatesDownloaded(const DownloadResult &download)
{
    m_downloadPending = false;
    const UpdateResult result = takeRates(download);
    // The jobs report last, from a list of their own: a slot may start the
    // next download, or release the category.
    const QList<QPointer<UpdateJob>> jobs = std::exchange(m_waitingJobs, {});
    for (const QPointer<UpdateJob> &job : jobs) {
        if (job)
            UpdateJobPrivate::finish(job, result);
    }
}

UpdateResult CurrencyCategoryPrivate::takeRates(const DownloadResult &download)
{
    if (download.failure != DownloadResult::NoFailure)
        return networkFailure(download);

    const QString path = cacheFilePath();
    const RateDocument document = readRateDocument(download.body, unitsByName);
    const UpdateResult refusal = downloadRefusal(document, readCacheFile(path, unitsByName).document);
    if (refusal.error == UpdateJob::NotRateDocument && document.complete())
        qCCritical(logCategory, "%s", ParseErrorMessage);
    else if (refusal.error == UpdateJob::NotRateDocument)
        qCCritical(logCategory).noquote() << QLatin1String(ParseErrorMessage) + QStringLiteral(": ") + document.error;
    else if (refusal.error != UpdateJob::NoError)
        qCCritical(logCategory).noquote() << RefusedMessage << refusal.errorString;
    if (refusal.error != UpdateJob::NoError)
        return refusal;

    const QString error = saveDocument(path, download.body);
    if (!error.isEmpty()) {
        qCCritical(logCategory).noquote() << error;
        return {UpdateJob::CacheNotWritable, QStringLiteral("the rates cannot be saved: ") + error};
    }

    qCInfo(logCategory, "currency conversion table data obtained via network");
    reloadRateTable(path);
    return {};
}

} // namespace Tesmara
