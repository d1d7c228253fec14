// A minimal HTTPS server on loopback for the download tests: a certificate made
// for the run and trusted through the default TLS configuration, and one
// canned answer per request, which a fault may spoil. It can also pose as an
// HTTP proxy that ends every tunnel itself, so that a client bound for another
// host talks to this server only.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class LocalHttpsServer
{
public:
    struct Answer {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray contentType = "text/xml";
        QByteArray body;
    };
    // Ways for the answers to go wrong; the default is none.
    struct Fault {
        // Further header lines, each ending in "\r\n".
        QByteArray headers;
        // The Content-Length announced; -1 announces the body's own size
        // (then there must be no pieces), -2 none, so that the body ends with
        // the connection.
        qint64 declaredLength = -1;
        // Reads the request and never answers.
        bool silent = false;
        // Leaves the connection open after the answer, as a server that stalls.
        bool keepOpen = false;
        // When set, the body goes on after the answer's: piece(0), piece(1)
        // and so on until an empty one, each made once the connection has sent
        // most of the one before, so that a body of any size costs the server
        // little memory.
        std::function<QByteArray(qint64 index)> piece;
        // When above 0, the pieces go out one per interval instead, as from a
        // server that trickles.
        int pieceIntervalMs = 0;
    };

    // Creates a self-signed certificate for the host (an address or a name)
    // in folder with the openssl command; the error text is empty on success.
    QString createCertificate(const QString &folder, const QString &host = QStringLiteral("127.0.0.1"))
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            return QStringLiteral("the openssl command is not installed");
        const QString keyPath = folder + QStringLiteral("/key.pem");
        const QString certificatePath = folder + QStringLiteral("/certificate.pem");
        QProcess process;
        process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + host,
                                QStringLiteral("-addext"),
                                (QHostAddress(host).isNull() ? QStringLiteral("subjectAltName=DNS:")
                                                             : QStringLiteral("subjectAltName=IP:")) + host,
                                QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(process.readAllStandardError());

        QFile keyFile(keyPath);
        QFile certificateFile(certificatePath);
        if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read the certificate files");
        m_key = QSslKey(&keyFile, QSsl::Rsa);
        m_certificate = QSslCertificate(&certificateFile);
        if (m_key.isNull() || m_certificate.isNull())
            return QStringLiteral("cannot load the certificate");
        return QString();
    }

    // Lets every client of the process trust the certificate.
    void trustCertificate()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(m_certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    bool listen()
    {
        m_server.setSslConfiguration(serverConfiguration());
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        return m_server.listen(QHostAddress::LocalHost);
    }

    // Listens as an HTTP proxy instead. The request line of each CONNECT is
    // recorded among the requests; the tunnel then ends here, in the TLS
    // handshake, with this server's certificate (which should be made for the
    // host the client asks for), and the request inside gets the answer.
    bool listenAsProxy()
    {
        m_proxy.accept = [this](qintptr descriptor) {
            auto *socket = new QSslSocket(&m_proxy);
            socket->setSocketDescriptor(descriptor);
            socket->setSslConfiguration(serverConfiguration());
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            auto tunnelRequest = std::make_shared<QMetaObject::Connection>();
            *tunnelRequest = QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n"))
                    return;
                QObject::disconnect(*tunnelRequest);
                m_requests.append(request->left(request->indexOf("\r\n")));
                socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
                socket->startServerEncryption();
                serve(socket);
            });
        };
        return m_proxy.listen(QHostAddress::LocalHost);
    }
    quint16 proxyPort() const { return m_proxy.serverPort(); }

    // The address of path on this server, under the host name its certificate is for.
    QUrl url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        QUrl result;
        result.setScheme(QStringLiteral("https"));
        result.setHost(host);
        result.setPort(m_server.serverPort());
        result.setPath(path);
        return result;
    }

    void setAnswer(const Answer &answer) { m_answer = answer; }
    void setFault(const Fault &fault) { m_fault = fault; }
    const QList<QByteArray> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    // Hands each connection to accept() before anything is read from it.
    class RawServer : public QTcpServer
    {
    public:
        std::function<void(qintptr)> accept;

    protected:
        void incomingConnection(qintptr descriptor) override { accept(descriptor); }
    };

    QSslConfiguration serverConfiguration() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(m_key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        return configuration;
    }

    void serve(QTcpSocket *socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto *buffer = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        auto answer = [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            m_requests.append(buffer->left(buffer->indexOf("\r\n")));
            buffer->clear();
            if (m_fault.silent)
                return;
            const qint64 length = m_fault.declaredLength == -1 ? m_answer.body.size() : m_fault.declaredLength;
            socket->write("HTTP/1.1 " + QByteArray::number(m_answer.status) + ' ' + m_answer.reason + "\r\n"
                          + "Content-Type: " + m_answer.contentType + "\r\n"
                          + (length >= 0 ? "Content-Length: " + QByteArray::number(length) + "\r\n" : QByteArray())
                          + m_fault.headers + "Connection: close\r\n\r\n" + m_answer.body);
            if (m_fault.piece && m_fault.pieceIntervalMs > 0)
                tricklePieces(socket, m_fault.piece, m_fault.pieceIntervalMs);
            else if (m_fault.piece)
                sendPieces(socket, m_fault.piece, m_fault.keepOpen);
            else if (!m_fault.keepOpen)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, answer);
        // The request may have arrived with the end of the handshake.
        if (socket->bytesAvailable() > 0)
            answer();
    }

    // Writes one piece per interval until an empty one, then closes.
    static void tricklePieces(QTcpSocket *socket, const std::function<QByteArray(qint64)> &piece, int intervalMs)
    {
        auto *timer = new QTimer(socket);
        auto next = std::make_shared<qint64>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, piece, next] {
            const QByteArray bytes = piece((*next)++);
            if (bytes.isEmpty()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(bytes);
        });
        timer->start(intervalMs);
    }

    // Writes the pieces while less than a few of them wait to be sent, before
    // encryption or after it.
    static void sendPieces(QTcpSocket *socket, const std::function<QByteArray(qint64)> &piece, bool keepOpen)
    {
        auto *tls = qobject_cast<QSslSocket *>(socket);
        auto next = std::make_shared<qint64>(0);
        const auto send = [socket, tls, piece, keepOpen, next] {
            while (*next >= 0 && socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0) < 256 * 1024) {
                const QByteArray bytes = piece((*next)++);
                if (bytes.isEmpty()) {
                    *next = -1;
                    if (!keepOpen)
                        socket->disconnectFromHost();
                    return;
                }
                socket->write(bytes);
            }
        };
        QObject::connect(socket, &QIODevice::bytesWritten, socket, send);
        if (tls)
            QObject::connect(tls, &QSslSocket::encryptedBytesWritten, tls, send);
        send();
    }

    QSslServer m_server;
    RawServer m_proxy;
    QSslKey m_key;
    QSslCertificate m_certificate;
    Answer m_answer;
    Fault m_fault;
    QList<QByteArray> m_requests;
};
