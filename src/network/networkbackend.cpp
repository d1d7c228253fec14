// The network module of the currency update: the process-wide access manager,
// the download of the rate document and the walk for a usable interface. The
// library loads it on the first download; it keeps no state of the library's.
#include "currency/networkbackend_p.h"
#include "currency/onlineupdate_p.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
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

class QtNetworkBackend final : public NetworkBackend
{
public:
    bool hasUsableInterface(const CurrencyTestHooks &hooks) const override
    {
        if (hooks.skipInterfaceWalk)
            return true;
        const QList<QNetworkInterface> interfaces =
            hooks.networkInterfaces ? hooks.networkInterfaces() : QNetworkInterface::allInterfaces();
        return std::any_of(interfaces.cbegin(), interfaces.cend(), [](const QNetworkInterface &interface) {
            return interface.flags().testFlag(QNetworkInterface::IsUp)
                && !interface.flags().testFlag(QNetworkInterface::IsLoopBack);
        });
    }

    Download get(const QUrl &url, std::chrono::milliseconds transferTimeout, FinishedHandler onFinished) override
    {
        QNetworkRequest request(url);
        // A server that accepts and then stops sending would otherwise keep
        // the download pending for ever, and no later one could start.
        request.setTransferTimeout(int(transferTimeout.count()));
        QNetworkReply *reply = sharedNetworkAccessManager()->get(request);
        const QMetaObject::Connection connection = QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [reply, onFinished = std::move(onFinished)] { onFinished(reply, reply->error() != QNetworkReply::NoError); },
            Qt::DirectConnection);
        return {reply, connection};
    }
};

} // namespace

} // namespace Tesmara

extern "C" Q_DECL_EXPORT Tesmara::NetworkBackend *tesmara6NetworkBackend()
{
    static Tesmara::QtNetworkBackend backend;
    return &backend;
}
