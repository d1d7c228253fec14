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
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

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
        // Never to plain HTTP; get() keeps every redirect on the request's origin.
        owner->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        owner->setStrictTransportSecurityEnabled(true);
        owner->enableStrictTransportSecurityStore(
            true, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                + QLatin1String("/org.tesmara.libtesmara/hsts/"));
        qAddPostRoutine(releaseNetworkAccessManager);
    }
    return owner.get();
}

// The body of one download, read as it arrives (decompressed, when the server
// compressed it) and dropped once past the bound, so that it never takes more
// memory than the bound and one piece.
class BoundedBody
{
public:
    explicit BoundedBody(qint64 maxSize)
        : m_maxSize(maxSize)
    {
    }

    // Reads what the reply holds; false once the body has passed the bound.
    bool readFrom(QNetworkReply *reply)
    {
        constexpr qint64 PieceSize = 64 * 1024;
        while (!m_tooLarge) {
            const qsizetype size = m_bytes.size();
            const qint64 piece = std::min(PieceSize, m_maxSize + 1 - size);
            m_bytes.resize(size + piece);
            const qint64 read = reply->read(m_bytes.data() + size, piece);
            m_bytes.resize(size + std::max<qint64>(read, 0));
            if (read <= 0)
                return true;
            if (m_bytes.size() > m_maxSize) {
                m_tooLarge = true;
                m_bytes = QByteArray();
            }
        }
        return false;
    }
    bool tooLarge() const { return m_tooLarge; }
    QByteArray take() { return std::exchange(m_bytes, QByteArray()); }

private:
    const qint64 m_maxSize;
    QByteArray m_bytes;
    bool m_tooLarge = false;
};

// One download: its address, its body, and why the module ended it early, if it did.
struct Download {
    Download(const QUrl &url, qint64 maxBodySize)
        : url(url)
        , body(maxBodySize)
    {
    }
    const QUrl url;
    BoundedBody body;
    bool pastDeadline = false;
    // Why a redirect was not followed; empty while none was refused.
    QString refusedRedirect;
};

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1);
}

// The same scheme, host and port: a redirect to anything else could hand the
// rates of another server to the cache.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && portOf(a) == portOf(b);
}

QString redirectRefusal(const QUrl &target)
{
    return QStringLiteral("the server redirected to %1, which is not followed: a download stays on the scheme, "
                          "host and port it asked")
        .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                    | QUrl::RemoveFragment));
}

DownloadResult resultOf(QNetworkReply *reply, Download &download)
{
    DownloadResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (download.pastDeadline) {
        result.failure = DownloadResult::DeadlinePassed;
        return result;
    }
    if (!download.refusedRedirect.isEmpty()) {
        result.failure = DownloadResult::NetworkFailure;
        result.errorText = download.refusedRedirect;
        return result;
    }
    BoundedBody &body = download.body;
    if (reply->error() == QNetworkReply::NoError && body.readFrom(reply)) {
        result.body = body.take();
        return result;
    }
    if (body.tooLarge()) {
        result.failure = DownloadResult::BodyTooLarge;
        return result;
    }
    switch (reply->error()) {
    // Only the transfer timeout aborts a download of this module that is not
    // too large, past its deadline or redirected elsewhere.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        result.failure = DownloadResult::TransferTimeout;
        break;
    default:
        result.failure = result.httpStatus >= 400 ? DownloadResult::HttpFailure : DownloadResult::NetworkFailure;
        break;
    }
    result.errorText = reply->errorString();
    // Qt's own text names no host: "Insecure redirect".
    if (reply->error() == QNetworkReply::InsecureRedirectError)
        result.errorText =
            redirectRefusal(download.url.resolved(QUrl::fromEncoded(reply->rawHeader("Location"))));
    // Qt's own text gives no reason: "Decompression failed: ".
    const QByteArray encoding = reply->rawHeader("Content-Encoding");
    if (reply->error() == QNetworkReply::UnknownContentError && !encoding.isEmpty())
        result.errorText = QStringLiteral("the answer is marked as compressed with %1, but its data does not "
                                          "decompress: it is damaged, or not compressed that way")
                               .arg(QString::fromLatin1(encoding));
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

    QMetaObject::Connection get(const QUrl &url, const DownloadLimits &limits, FinishedHandler onFinished) override
    {
        QNetworkRequest request(url);
        // A server that accepts and then stops sending would otherwise keep
        // the download pending for ever, and no later one could start.
        request.setTransferTimeout(int(limits.transferTimeout.count()));
        // The body's own bound, counted after decompression, is the stricter
        // check; Qt's check of the compression ratio would fail first, and
        // without saying why.
        request.setDecompressedSafetyCheckThreshold(-1);
        QNetworkReply *reply = sharedNetworkAccessManager()->get(request);
        // Qt decompresses what it holds to count it before the body is read:
        // a small buffer bounds what a compressed body can grow to meanwhile.
        reply->setReadBufferSize(64 * 1024);
        auto download = std::make_shared<Download>(url, limits.maxBodySize);
        // Aborting finishes the reply at once.
        QObject::connect(
            reply, &QIODevice::readyRead, reply,
            [reply, download] {
                if (!download->body.readFrom(reply))
                    reply->abort();
            },
            Qt::DirectConnection);
        QObject::connect(
            reply, &QNetworkReply::redirected, reply,
            [reply, download, url](const QUrl &target) {
                // Qt sends the next request from the event loop; aborting
                // now keeps it from going out.
                if (sameOrigin(target, url))
                    return;
                download->refusedRedirect = redirectRefusal(target);
                reply->abort();
            },
            Qt::DirectConnection);
        // A server that sends a byte now and then never stalls.
        QTimer::singleShot(limits.deadline, reply, [reply, download] {
            download->pastDeadline = true;
            reply->abort();
        });
        return QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [reply, download, onFinished = std::move(onFinished)] {
                reply->deleteLater();
                onFinished(resultOf(reply, *download));
            },
            Qt::DirectConnection);
    }
};

} // namespace Tesmara

#include "qtnetworkbackend.moc"
