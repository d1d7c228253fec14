// The online update of the exchange-rate table: one download at a time through
// the network module, saved over the cache file only when the body is a usable
// rate document, then applied at once; every job waiting for it then reports
// how it went.
#include "currencycategory_p.h"
#include "onlineupdate_p.h"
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

#include <utility>

namespace Tesmara
{

namespace
{
const char NoNetworkMessage[] = "currency conversion table update has no network connection, abort update";
const char NoModuleMessage[] = "currency conversion table update cannot load its network module:";
const char NoDownloadVariable[] = "FENRO5TESMARA_NO_DOWNLOAD";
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

UpdateResult networkFailure(const DownloadResult &download)
{
    qCWarning(logCategory).noquote() << "currency conversion table network error" << download.errorText;
    switch (download.failure) {
    case DownloadResult::HttpFailure:
        return {UpdateJob::HttpError, QStringLiteral("the download failed: ") + download.errorText};
    case DownloadResult::TransferTimeout: {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(currencyTestHooks().transferTimeout);
        return {UpdateJob::TimedOut,
                QStringLiteral("the download failed: nothing arrived for %1 s").arg(seconds.count())};
    }
    default:
        return {UpdateJob::NetworkError, QStringLiteral("the download failed: ") + download.errorText};
    }
}

// Writes the document over the file at path; the error text, empty on success.
QString saveDocument(const QString &path, const QByteArray &document)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The new file takes the old one's permissions; one that had lost its read
    // permission would stay unreadable after every download.
    file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // On a full disk a large write can stop part way without an error, and a
    // small one fails only when flushed; commit() would report neither and
    // put a truncated file in place of the good one.
    if (file.write(document) != document.size() || !file.flush()) {
        const QString error =
            file.error() == QFileDevice::NoError ? QStringLiteral("short write") : file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
} // namespace

UpdateJob *CurrencyCategoryPrivate::syncConversionTable(std::chrono::seconds updateSkipPeriod)
{
    UpdateJobPrivate::setLastResult({});
    const QFileInfo cacheFile(cacheFilePath());
    if (cacheFile.exists()) {
        const qint64 age =
            cacheFile.fileTime(QFileDevice::FileModificationTime).secsTo(QDateTime::currentDateTime());
        if (age <= updateSkipPeriod.count())
            return nullptr;
    }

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
        m_downloadConnection = backend->get(rateTableUrl(), hooks.transferTimeout,
                                            [this](const DownloadResult &download) { onRatesDownloaded(download); });
    }
    UpdateJob *job = UpdateJobPrivate::create();
    m_waitingJobs.append(job);
    return job;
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

    // A captive portal answers 200 with a page of its own, and a body can end
    // early: neither may replace a good cache file.
    if (!holdsRateEntries(download.body)) {
        qCCritical(logCategory, "%s", ParseErrorMessage);
        return {UpdateJob::NotRateDocument, QStringLiteral("the server's answer is not an exchange-rate document")};
    }

    const QString path = cacheFilePath();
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
