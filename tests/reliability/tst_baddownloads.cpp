// Downloads that go wrong against local servers: each ends like any failed
// download, with one message, the cache file and the rates as they were, every
// job reporting its end, and the next synchronisation starting afresh.
#include "../currency/currencytestsupport.h"
#include "../currency/localhttpsserver.h"

#include "currency/onlineupdate_p.h"

#include <tesmara/updatejob.h>
#include <tesmara/value.h>

#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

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
    m_watchdog.setInterval(60s);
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
    QVERIFY(QTest::qWaitFor([this] { return !currencyData(m_category)->pendingReply; }, 15000));
    m_category = UnitCategory();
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

    const Answer good{200, "OK", "text/xml", m_dailyDocument};
    const Answer redirect{302, "Found", "text/html", QByteArray()};
    const Fault none;

    QTest::newRow("server error") << Server::Trusted << Answer{500, "Internal Server Error", "text/html", "oops"}
                                  << none << 1 << int(QtWarningMsg) << NetworkError;

    Fault insecure;
    insecure.headers = "Location: http://127.0.0.1:" + QByteArray::number(m_plainServer.serverPort()) + RatePath + "\r\n";
    QTest::newRow("redirect from HTTPS to HTTP, not followed") << Server::Trusted << redirect << insecure << 1
                                                               << int(QtWarningMsg) << NetworkError;

    Fault loop;
    loop.headers = "Location: " + m_server.url(QString::fromLatin1(RatePath)).toEncoded() + "\r\n";
    // The first request and the 50 redirects that Qt follows at most.
    QTest::newRow("redirect loop") << Server::Trusted << redirect << loop << 51 << int(QtWarningMsg) << NetworkError;

    // The handshake fails, so the server never sees a request.
    QTest::newRow("certificate not trusted") << Server::Untrusted << good << none << 0 << int(QtWarningMsg)
                                             << NetworkError;

    const Answer half{200, "OK", "text/xml", m_dailyDocument.left(m_dailyDocument.size() / 2)};
    Fault cutOff;
    cutOff.declaredLength = m_dailyDocument.size();
    QTest::newRow("body cut off mid-stream") << Server::Trusted << half << cutOff << 1 << int(QtWarningMsg)
                                             << NetworkError;

    // The two stalls end through the transfer timeout.
    Fault stalled = cutOff;
    stalled.keepOpen = true;
    QTest::newRow("body stops mid-stream, connection kept") << Server::Trusted << half << stalled << 1
                                                            << int(QtWarningMsg) << NetworkError;

    Fault silent;
    silent.silent = true;
    QTest::newRow("accepts and never answers") << Server::Trusted << good << silent << 1 << int(QtWarningMsg)
                                               << NetworkError;
}

void TestBadDownloads::failedDownload()
{
    QFETCH(Server, server);
    QFETCH(LocalHttpsServer::Answer, answer);
    QFETCH(LocalHttpsServer::Fault, fault);
    QFETCH(int, requests);
    QFETCH(int, level);
    QFETCH(QString, message);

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
    QPointer<UpdateJob> job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QSignalSpy finished(job.data(), &UpdateJob::finished);
    QVERIFY(QTest::qWaitFor([&job] { return job.isNull(); }, 15000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!currencyData(m_category)->pendingReply);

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
    QVERIFY(QTest::qWaitFor([&job] { return job.isNull(); }, 15000));
    QCOMPARE(readFile(cacheFilePath()), m_dailyDocument);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), 1.0 / 1.0887);
}

QTEST_GUILESS_MAIN(TestBadDownloads)
#include "tst_baddownloads.moc"
