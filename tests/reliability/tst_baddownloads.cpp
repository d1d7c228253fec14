// Downloads that go wrong against local servers: each ends like any failed
// download, with one message, the cache file and the rates as they were, every
// job reporting its end, and the next synchronisation starting afresh.
#include "../currency/currencytestsupport.h"
#include "../currency/localhttpsserver.h"

#include "currency/onlineupdate_p.h"

#include <tesmara/updatejob.h>
#include <tesmara/value.h>

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace Tesmara;
using namespace CurrencyTest;
using namespace std::chrono_literals;

namespace
{
const char RatePath[] = "/stats/eurofxref/eurofxref-daily.xml";
const QString NetworkError = QStringLiteral("currency conversion table network error");
const QString ParseError = QString::fromLatin1(ParseErrorMessage);

enum class Server { Trusted, Untrusted };
} // namespace

Q_DECLARE_METATYPE(LocalHttpsServer::Answer)
Q_DECLARE_METATYPE(LocalHttpsServer::Fault)
Q_DECLARE_METATYPE(Server)

class TestBadDownloads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void failedDownload_data();
    void failedDownload();
    void cacheFaults_data();
    void cacheFaults();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_certificates;
    QTemporaryDir m_untrustedCertificates;
    LocalHttpsServer m_server;
    LocalHttpsServer m_untrusted;
    QTcpServer m_plainServer; // where the insecure redirect points; nothing may reach it
    int m_plainConnections = 0;
    QByteArray m_dailyDocument;
    UnitCategory m_category;
    QTimer m_watchdog;
    QString m_mountPoint;
};

void TestBadDownloads::initTestCase()
{
    QVERIFY(useTemporaryHome(m_home));
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    QVERIFY(m_certificates.isValid() && m_untrustedCertificates.isValid());
    QString error = m_server.createCertificate(m_certificates.path());
    if (error.isEmpty())
        error = m_untrusted.createCertificate(m_untrustedCertificates.path());
    if (!error.isEmpty())
        QSKIP(qPrintable(error));
    m_server.trustCertificate(); // the other server's certificate stays unknown
    QVERIFY(m_server.listen());
    QVERIFY(m_untrusted.listen());
    QVERIFY(m_plainServer.listen(QHostAddress::LocalHost));
    connect(&m_plainServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_plainServer.nextPendingConnection()) {
            ++m_plainConnections;
            socket->close();
            socket->deleteLater();
        }
    });
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    m_dailyDocument = readFile(QFINDTESTDATA("../currency/data/eurofxref-daily.xml"));
    QVERIFY(!m_dailyDocument.isEmpty());

    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(90s);
    connect(&m_watchdog, &QTimer::timeout, this, [] { qFatal("a download test hangs"); });
}

void TestBadDownloads::init()
{
    qunsetenv("FENRO5TESMARA_NO_DOWNLOAD"); // only ever to the local servers
    CurrencyTestHooks &hooks = currencyTestHooks();
    hooks.skipInterfaceWalk = true;
    // Short, so that a stalled server fails the download within the test.
    hooks.transferTimeout = 1s;
    removeCacheFolder();
    m_server.clearRequests();
    m_untrusted.clearRequests();
    m_plainConnections = 0;
    m_category = createCurrencyCategory();
    m_watchdog.start();
}

void TestBadDownloads::cleanup()
{
    // Let a download that a failed test left behind end before the next test.
    QVERIFY(QTest::qWaitFor([this] { return !currencyData(m_category)->downloadPending(); }, 15000));
    m_category = UnitCategory();
    if (!m_mountPoint.isEmpty()) {
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
        m_mountPoint.clear();
    }
    const QString folder = QFileInfo(cacheFilePath()).absolutePath();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    removeCacheFolder();
    m_watchdog.stop();
}

void TestBadDownloads::cleanupTestCase()
{
    currencyTestHooks() = CurrencyTestHooks();
    qputenv("FENRO5TESMARA_NO_DOWNLOAD", "1");
}

void TestBadDownloads::failedDownload_data()
{
    using Answer = LocalHttpsServer::Answer;
    using Fault = LocalHttpsServer::Fault;
    QTest::addColumn<Server>("server");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    QTest::addColumn<UpdateJob::Error>("error");

    const Answer good{200, "OK", "text/xml", m_dailyDocument};
    const Answer redirect{302, "Found", "text/html", QByteArray()};
    const Fault none;

    QTest::newRow("server error") << Server::Trusted << Answer{500, "Internal Server Error", "text/html", "oops"}
                                  << none << 1 << int(QtWarningMsg) << NetworkError << UpdateJob::HttpError;

    Fault insecure;
    insecure.headers = "Location: http://127.0.0.1:" + QByteArray::number(m_plainServer.serverPort()) + RatePath + "\r\n";
    QTest::newRow("redirect from HTTPS to HTTP, not followed") << Server::Trusted << redirect << insecure << 1
                                                               << int(QtWarningMsg) << NetworkError
                                                               << UpdateJob::NetworkError;

    Fault loop;
    loop.headers = "Location: " + m_server.url(QString::fromLatin1(RatePath)).toEncoded() + "\r\n";
    // The first request and the 50 redirects that Qt follows at most.
    QTest::newRow("redirect loop") << Server::Trusted << redirect << loop << 51 << int(QtWarningMsg) << NetworkError
                                   << UpdateJob::NetworkError;

    // The handshake fails, so the server never sees a request.
    QTest::newRow("certificate not trusted") << Server::Untrusted << good << none << 0 << int(QtWarningMsg)
                                             << NetworkError << UpdateJob::NetworkError;

    const Answer half{200, "OK", "text/xml", m_dailyDocument.left(m_dailyDocument.size() / 2)};
    Fault cutOff;
    cutOff.declaredLength = m_dailyDocument.size();
    QTest::newRow("body cut off mid-stream") << Server::Trusted << half << cutOff << 1 << int(QtWarningMsg)
                                             << NetworkError << UpdateJob::NetworkError;

    // The two stalls end through the transfer timeout.
    Fault stalled = cutOff;
    stalled.keepOpen = true;
    QTest::newRow("body stops mid-stream, connection kept") << Server::Trusted << half << stalled << 1
                                                            << int(QtWarningMsg) << NetworkError
                                                            << UpdateJob::TimedOut;

    Fault silent;
    silent.silent = true;
    QTest::newRow("accepts and never answers") << Server::Trusted << good << silent << 1 << int(QtWarningMsg)
                                               << NetworkError << UpdateJob::TimedOut;
}

void TestBadDownloads::failedDownload()
{
    QFETCH(Server, server);
    QFETCH(LocalHttpsServer::Answer, answer);
    QFETCH(LocalHttpsServer::Fault, fault);
    QFETCH(int, requests);
    QFETCH(int, level);
    QFETCH(QString, message);
    QFETCH(UpdateJob::Error, error);

    // A stale cache file whose rates are in use.
    QVERIFY(installCacheFile(QFINDTESTDATA("../currency/data/usd-only.xml")));
    const QDateTime modified = QDateTime::currentDateTime().addDays(-2);
    QVERIFY(setModificationTime(cacheFilePath(), modified));
    m_category.convert(Value(1, m_category.defaultUnit()), m_category.defaultUnit());
    QCOMPARE(factorOf(m_category, QStringLiteral("USD")), 0.8);
    const QByteArray previous = readFile(cacheFilePath());

    LocalHttpsServer &faulty = server == Server::Trusted ? m_server : m_untrusted;
    faulty.setAnswer(answer);
    faulty.setFault(fault);
    currencyTestHooks().rateTableUrl = faulty.url(QString::fromLatin1(RatePath));

    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}, error));
    QVERIFY(!currencyData(m_category)->downloadPending());

    QCOMPARE(faulty.requests().size(), requests);
    QCOMPARE(m_plainConnections, 0);
    const QStringList logged = log.texts(QtMsgType(level));
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().startsWith(message), qPrintable(logged.first()));
    QVERIFY(log.texts(QtInfoMsg).isEmpty()); // nothing was saved
    QCOMPARE(readFile(cacheFilePath()), previous);
    QCOMPARE(modificationTime(cacheFilePath()), modified);
    QCOMPARE(factorOf(m_category, QStringLiteral("USD")), 0.8);
    QVERIFY(currencyData(m_category)->tableLoaded);

    // The next synchronisation downloads afresh, and this time it works.
    m_server.setAnswer({200, "OK", "text/xml", m_dailyDocument});
    m_server.setFault({});
    currencyTestHooks().rateTableUrl = m_server.url(QString::fromLatin1(RatePath));
    job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}));
    QCOMPARE(readFile(cacheFilePath()), m_dailyDocument);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), 1.0 / 1.0887);
}

void TestBadDownloads::cacheFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("replaced"); // else the previous file stays and a critical message says why

    QTest::newRow("cache folder not writable") << "read-only folder" << false;
    QTest::newRow("cache file a symbolic link to itself") << "link loop" << true;
    QTest::newRow("cache file without read permission") << "no read permission" << true;
}

// A stale cache file that the library cannot use, or a folder it cannot
// write: a download either replaces the file or leaves it as it was.
void TestBadDownloads::cacheFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, replaced);

    const QString path = cacheFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    const bool root = ::geteuid() == 0;
    QVERIFY(QDir().mkpath(folder));
    if (fault == u"read-only folder" && root) {
        // Permissions do not stop root; a read-only file system does.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(u"cannot mount a file system: "_qs + QString::fromLocal8Bit(std::strerror(errno))));
        m_mountPoint = folder;
    }
    if (fault == u"link loop") {
        QVERIFY(QFile::link(path, path));
    } else {
        QVERIFY(installCacheFile(QFINDTESTDATA("../currency/data/usd-only.xml")));
        QVERIFY(setModificationTime(path, QDateTime::currentDateTime().addDays(-2)));
    }
    if (fault == u"read-only folder") {
        if (root)
            QCOMPARE(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    if (fault == u"no read permission") {
        if (root)
            QSKIP("root reads any file");
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    }
    const QByteArray previous = QFileInfo(path).isSymLink() ? QByteArray() : readFile(path);
    const QDateTime modified = modificationTime(path);

    // An unreadable file reads as no file, without a message: the online
    // currencies have no rate.
    MessageLog log;
    const Value dollars = m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd));
    QCOMPARE(dollars.isValid(), !replaced);
    QVERIFY(log.texts(QtWarningMsg).isEmpty() && log.texts(QtCriticalMsg).isEmpty());

    m_server.setAnswer({200, "OK", "text/xml", m_dailyDocument});
    m_server.setFault({});
    currencyTestHooks().rateTableUrl = m_server.url(QString::fromLatin1(RatePath));
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}, replaced ? UpdateJob::NoError : UpdateJob::CacheNotWritable));

    if (replaced) {
        QCOMPARE(log.texts(QtInfoMsg), QStringList{u"currency conversion table data obtained via network"_qs});
        QCOMPARE(readFile(path), m_dailyDocument);
        CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), 1.0 / 1.0887);
    } else {
        const QStringList critical = log.texts(QtCriticalMsg);
        QCOMPARE(critical.size(), 1);
        QVERIFY(!critical.first().isEmpty() && critical.first() != ParseError);
        QCOMPARE(readFile(path), previous);
        QCOMPARE(modificationTime(path), modified);
        QCOMPARE(factorOf(m_category, QStringLiteral("USD")), 0.8);
    }
}

QTEST_GUILESS_MAIN(TestBadDownloads)
#include "tst_baddownloads.moc"
