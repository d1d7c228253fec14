// The network module of the currency update: the process-wide access manager,
// the download of the rate document and the walk for a usable interface, as a
// Qt plugin. It keeps no state of the library's and hands back plain data.
#include "networkbackend_p.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace Tesmara
{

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

// Created on first use in the calling thread; released at exit.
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

DownloadResult resultOf(QNetworkReply *reply)
{
    DownloadResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        result.body = reply->readAll();
        return result;
    // Nothing but the transfer timeout aborts a download of this module.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        result.failure = DownloadResult::TransferTimeout;
        break;
    default:
        result.failure = result.httpStatus >= 400 ? DownloadResult::HttpFailure : DownloadResult::NetworkFailure;
        break;
    }
    result.errorText = reply->errorString();
    return result;
}

} // namespace

class QtNetworkBackend final : public QObject, public NetworkBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESMARA_NETWORK_BACKEND_IID)
    Q_INTERFACES(Tesmara::NetworkBackend)

public:
    bool hasUsableInterface(const InterfaceLister &interfaces) const override
    {
        const QList<QNetworkInterface> all = interfaces ? interfaces() : QNetworkInterface::allInterfaces();
        return std::any_of(all.cbegin(), all.cend(), [](const QNetworkInterface &interface) {
            return interface.flags().testFlag(QNetworkInterface::IsUp)
                && !interface.flags().testFlag(QNetworkInterface::IsLoopBack);
        });
    }

    QMetaObject::Connection get(const QUrl &url, std::chrono::milliseconds transferTimeout,
                                FinishedHandler onFinished) override
    {
        QNetworkRequest request(url);
        // A server that accepts and then stops sending would otherwise keep
        // the download pending for ever, and no later one could start.
        request.setTransferTimeout(int(transferTimeout.count()));
        QNetworkReply *reply = sharedNetworkAccessManager()->get(request);
        return QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [reply, onFinished = std::move(onFinished)] {
                reply->deleteLater();
                onFinished(resultOf(reply));
            },
            Qt::DirectConnection);
    }
};

} // namespace Tesmara

#include "qtnetworkbackend.moc"
