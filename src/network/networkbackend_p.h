// The interface between the library and its network module, the one part of
// the currency update that needs Qt Network. The module is a Qt plugin that the
// library loads the first time a synchronisation has to download, so that a
// process that only converts never loads Qt Network and the libraries behind
// it. Only plain data crosses: the library handles no object of Qt Network.
//
// The interface id carries the version. Any change to this file that a module
// built from the old one would get wrong (a new virtual function, a changed
// struct) needs a new id, so that the library refuses a module of another
// version before running any of its code.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QtPlugin>

#include <chrono>
#include <functional>

class QNetworkInterface;
class QUrl;

#define TESMARA_NETWORK_BACKEND_IID "org.tesmara.Network/6.2"

namespace Tesmara
{

// How a download ended.
struct DownloadResult {
    enum Failure {
        NoFailure,
        // No answer from the server: no connection, a failed TLS handshake, a
        // redirect that is not followed (to plain HTTP, or to another scheme,
        // host or port than the request's), too many redirects, a cut-off body.
        NetworkFailure,
        // The server answered with an HTTP error status.
        HttpFailure,
        // Nothing arrived for the transfer timeout.
        TransferTimeout,
        // The download had not ended by its deadline.
        DeadlinePassed,
        // The body grew past the bound of the download, counted after
        // decompression; the download stopped there.
        BodyTooLarge,
    };

    Failure failure = NoFailure;
    // The status of the server's last answer; 0 when none came.
    int httpStatus = 0;
    // The network's or the server's description of the failure, in English.
    QString errorText;
    // The body of a download without failure; never longer than the bound.
    QByteArray body;
};

// The bounds of one download.
struct DownloadLimits {
    // How long the download may go without receiving anything.
    std::chrono::milliseconds transferTimeout;
    // How long it may take in all, from the request on.
    std::chrono::milliseconds deadline;
    // The most the body may hold, counted after decompression.
    qint64 maxBodySize;
};

class NetworkBackend
{
public:
    // Lists the machine's network interfaces; tests put a list of their own
    // in place of QNetworkInterface::allInterfaces().
    using InterfaceLister = std::function<QList<QNetworkInterface>()>;
    using FinishedHandler = std::function<void(const DownloadResult &result)>;

    virtual ~NetworkBackend() = default;

    // True when an interface is up and is not a loopback; an empty lister
    // walks the machine's own interfaces.
    virtual bool hasUsableInterface(const InterfaceLister &interfaces) const = 0;
    // Starts a GET through the module's access manager. Redirects are
    // followed only to the request's own scheme, host and port. The body is
    // read as it arrives, and the download stops with BodyTooLarge as soon as
    // it passes the limit's size, so that memory stays bounded whatever the
    // server sends, and with DeadlinePassed at the deadline, however slowly
    // it trickles. The handler runs once, in the calling thread, when the
    // download has ended; disconnecting the connection returned keeps it from
    // running.
    virtual QMetaObject::Connection get(const QUrl &url, const DownloadLimits &limits,
                                        FinishedHandler onFinished) = 0;
};

} // namespace Tesmara

Q_DECLARE_INTERFACE(Tesmara::NetworkBackend, TESMARA_NETWORK_BACKEND_IID)
