// The online update of the exchange-rate table: one download at a time through
// the network module, saved over the cache file only when the body is a usable
// rate document, then applied at once.
#include "currencycategory_p.h"
#include "networkbackend_p.h"
#include "onlineupdate_p.h"

#include "../core/logging_p.h"

#include <tesmara/currency.h>
#include <tesmara/updatejob.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QNetworkReply>
#include <QSaveFile>

namespace Tesmara
{

namespace
{
const char NoNetworkMessage[] = "currency conversion table update has no network connection, abort update";
const char NoModuleMessage[] = "currency conversion table update cannot load its network module:";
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
// The network module, loaded on first use and never unloaded; nullptr, after a
// critical message, while it cannot be loaded (a later call tries again).
NetworkBackend *networkBackend()
{
    static NetworkBackend *backend = nullptr;
    if (backend)
        return backend;
    const QString &replacement = currencyTestHooks().networkModulePath;
    QLibrary module(replacement.isEmpty() ? networkModulePath() : replacement);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    if (!module.load()) {
        qCCritical(logCategory).noquote() << NoModuleMessage << module.errorString();
        return nullptr;
    }
    const auto entry = reinterpret_cast<NetworkBackendEntry>(module.resolve(NetworkBackendEntryName));
    if (!entry) {
        qCCritical(logCategory).noquote() << NoModuleMessage << module.fileName() << "has no function"
                                          << NetworkBackendEntryName;
        return nullptr;
    }
    backend = entry();
    return backend;
}
} // namespace

UpdateJob *CurrencyCategoryPrivate::syncConversionTable(std::chrono::seconds updateSkipPeriod)
{
    const QFileInfo cacheFile(cacheFilePath());
    if (cacheFile.exists()) {
        const qint64 age =
            cacheFile.fileTime(QFileDevice::FileModificationTime).secsTo(QDateTime::currentDateTime());
        if (age <= updateSkipPeriod.count())
            return nullptr;
    }

    NetworkBackend *backend = nullptr;
    if (!qEnvironmentVariableIsSet("FENRO5TESMARA_NO_DOWNLOAD")) {
        backend = networkBackend();
        if (!backend)
            return nullptr;
    }
    if (!backend || !backend->hasUsableInterface(currencyTestHooks())) {
        qCInfo(logCategory, "%s", NoNetworkMessage);
        return nullptr;
    }

    if (!pendingReply) {
        qCDebug(logCategory, "currency conversion table sync started");
        // Connected before any job and directly, so that the rates are applied
        // before any job reports the end of the download.
        const NetworkBackend::Download download =
            backend->get(rateTableUrl(), currencyTestHooks().transferTimeout,
                         [this](QNetworkReply *reply, bool failed) { onRatesDownloaded(reply, failed); });
        pendingReply = download.reply;
        m_downloadConnection = download.finishedConnection;
    }
    return new UpdateJob(pendingReply);
}

void CurrencyCategoryPrivate::onRatesDownloaded(QNetworkReply *reply, bool failed)
{
    pendingReply = nullptr;
    reply->deleteLater();

    if (failed) {
        qCWarning(logCategory).noquote() << "currency conversion table network error" << reply->errorString();
        return;
    }

    // A captive portal answers 200 with a page of its own, and a body can end
    // early: neither may replace a good cache file.
    const QByteArray document = reply->readAll();
    if (!holdsRateEntries(document)) {
        qCCritical(logCategory, "%s", ParseErrorMessage);
        return;
    }

    const QString path = cacheFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCCritical(logCategory).noquote() << file.errorString();
        return;
    }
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
        qCCritical(logCategory).noquote() << error;
        return;
    }
    if (!file.commit()) {
        qCCritical(logCategory).noquote() << file.errorString();
        return;
    }

    qCInfo(logCategory, "currency conversion table data obtained via network");
    reloadRateTable(path);
}

// By the signal's name: the library does not link Qt Network, where the
// reply's signal is defined.
UpdateJob::UpdateJob(QNetworkReply *reply)
    : m_reply(reply)
{
    connect(reply, SIGNAL(finished()), this, SIGNAL(finished()));
    connect(reply, SIGNAL(finished()), this, SLOT(deleteLater()));
}

UpdateJob::~UpdateJob() = default;

QDateTime Currency::lastConversionTableUpdate()
{
    const QString path = cacheFilePath();
    const QFileInfo cacheFile(path);
    if (!cacheFile.exists()) {
        qCDebug(logCategory).noquote() << "No cache file available:" << path;
        return {};
    }
    return cacheFile.fileTime(QFileDevice::FileModificationTime);
}

} // namespace Tesmara
