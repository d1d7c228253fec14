// The online update of the exchange-rate table: one download at a time through
// a process-wide access manager, saved over the cache file only when the body
// is a usable rate document, then applied at once.
#include "currencycategory_p.h"
#include "onlineupdate_p.h"

#include "../core/logging_p.h"

#include <tesmara/currency.h>
#include <tesmara/updatejob.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace Tesmara
{

namespace
{
const char NoNetworkMessage[] = "currency conversion table update has no network connection, abort update";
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

bool hasUsableNetworkInterface()
{
    const CurrencyTestHooks &hooks = currencyTestHooks();
    if (hooks.skipInterfaceWalk)
        return true;
    const QList<QNetworkInterface> interfaces =
        hooks.networkInterfaces ? hooks.networkInterfaces() : QNetworkInterface::allInterfaces();
    return std::any_of(interfaces.cbegin(), interfaces.cend(), [](const QNetworkInterface &interface) {
        return interface.flags().testFlag(QNetworkInterface::IsUp)
            && !interface.flags().testFlag(QNetworkInterface::IsLoopBack);
    });
}

namespace
{
std::unique_ptr<QNetworkAccessManager> &managerOwner()
{
    static std::unique_ptr<QNetworkAccessManager> owner;
    return owner;
}

// Runs while the application object is still alive: a manager released by
// static destruction would close its TLS connections when Qt can no longer
// find its TLS backend.
void releaseNetworkAccessManager()
{
    managerOwner().reset();
}
} // namespace

QNetworkAccessManager *sharedNetworkAccessManager()
{
    std::unique_ptr<QNetworkAccessManager> &owner = managerOwner();
    if (!owner) {
        owner = std::make_unique<QNetworkAccessManager>();
        owner->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        owner->setStrictTransportSecurityEnabled(true);
        owner->enableStrictTransportSecurityStore(
            true, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                + QLatin1String("/org.tesmara.libtesmara/hsts/"));
        qAddPostRoutine(releaseNetworkAccessManager);
    }
    return owner.get();
}

UpdateJob *CurrencyCategoryPrivate::syncConversionTable(std::chrono::seconds updateSkipPeriod)
{
    const QFileInfo cacheFile(cacheFilePath());
    if (cacheFile.exists()) {
        const qint64 age =
            cacheFile.fileTime(QFileDevice::FileModificationTime).secsTo(QDateTime::currentDateTime());
        if (age <= updateSkipPeriod.count())
            return nullptr;
    }

    if (qEnvironmentVariableIsSet("FENRO5TESMARA_NO_DOWNLOAD") || !hasUsableNetworkInterface()) {
        qCInfo(logCategory, "%s", NoNetworkMessage);
        return nullptr;
    }

    if (!pendingReply) {
        qCDebug(logCategory, "currency conversion table sync started");
        QNetworkRequest request(rateTableUrl());
        // A server that accepts and then stops sending would otherwise keep
        // pendingReply set for ever, and no later synchronisation could start.
        request.setTransferTimeout(int(currencyTestHooks().transferTimeout.count()));
        pendingReply = sharedNetworkAccessManager()->get(request);
        // Connected before any job and directly, so that the rates are applied
        // before any job reports the end of the download.
        m_downloadConnection = QObject::connect(pendingReply, &QNetworkReply::finished, pendingReply,
                                                [this] { onRatesDownloaded(); }, Qt::DirectConnection);
    }
    return new UpdateJob(pendingReply);
}

void CurrencyCategoryPrivate::onRatesDownloaded()
{
    QNetworkReply *reply = pendingReply;
    pendingReply = nullptr;
    reply->deleteLater();

    if (reply->error() != QNetworkReply::NoError) {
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

UpdateJob::UpdateJob(QNetworkReply *reply)
    : m_reply(reply)
{
    connect(reply, &QNetworkReply::finished, this, &UpdateJob::finished);
    connect(reply, &QNetworkReply::finished, this, &QObject::deleteLater);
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
