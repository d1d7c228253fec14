// The online update against a local HTTPS server: when a synchronisation
// downloads, how the jobs report, and that nothing but a usable rate document
// that was written whole replaces the cache file.
#include "currencytestsupport.h"
#include "localhttpsserver.h"

#include "currency/onlineupdate_p.h"

#include <tesmara/currency.h>
#include <tesmara/exchangeratenotifier.h>
#include <tesmara/updatejob.h>
#include <tesmara/value.h>

#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace Tesmara;
using namespace CurrencyTest;
using namespace std::chrono_literals;

using InterfaceList = QList<QNetworkInterface>;

namespace
{
const char RatePath[] = "/stats/eurofxref/eurofxref-daily.xml";
const char NoNetworkMessage[] = "currency conversion table update has no network connection, abort update";
constexpr int WaitMs = 15000;

// The daily document with a comment that makes it larger.
QByteArray paddedDocument(const QByteArray &document, int padding)
{
    QByteArray result = document;
    // The comment goes behind the first line because an XML declaration must stand at the very
    // start. It adds 10 bytes besides the padding, so a padding of 10240 makes the document 10250
    // bytes longer.
    result.insert(result.indexOf('\n') + 1, "<!-- " + QByteArray(padding, 'x') + " -->\n");
    return result;
}
} // namespace

// Every test starts with no cache file, a new category and a server that answers with the daily
// document. init() sets this up, and cleanup() waits for a pending download before it takes the
// category and the folder away.
class TestOnlineUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void skipPeriod_data();
    void skipPeriod();
    void oldRates_data();
    void oldRates();
    void downloadsForbidden_data();
    void downloadsForbidden();
    void interfaceWalk_data();
    void interfaceWalk();
    void twoSyncsShareOneDownload();
    void slotsThatDeleteJobsOrSyncAgain();
    void syncWithoutInterfaceDuringDownload();
    void clientSeesNewRates();
    void lastConversionTableUpdate();
    void unusableAnswerKeepsCache_data();
    void unusableAnswerKeepsCache();
    void cacheFolderFaults_data();
    void cacheFolderFaults();
    void fullDisk_data();
    void fullDisk();

private:
    void loadRatesOf(const QString &fixture, const QDateTime &modified);
    // The factor is euros per dollar, the inverse of the rate in the document: 1.25 dollars per
    // euro give 0.8.
    double dollarFactor() const { return factorOf(m_category, QStringLiteral("USD")); }
    bool tableLoaded() const { return currencyData(m_category)->tableLoaded; }

    QTemporaryDir m_certificates;
    LocalHttpsServer m_server;
    QByteArray m_dailyDocument;
    UnitCategory m_category;
    QTimer m_watchdog;
    QString m_mountPoint;
};

void TestOnlineUpdate::initTestCase()
{
    // Outlives the application object, when the network access manager goes
    // and saves its transport-security store into it.
    static QTemporaryDir home;
    QVERIFY(useTemporaryHome(home));
    // A QSKIP in initTestCase() skips the tests of the whole class, which need a server that
    // speaks HTTPS.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    QVERIFY(m_certificates.isValid());
    const QString error = m_server.createCertificate(m_certificates.path());
    if (!error.isEmpty())
        QSKIP(qPrintable(error));
    // The certificate has to exist by now, and has to be trusted before the first download, or the
    // handshake with the local server would fail.
    m_server.trustCertificate();
    QVERIFY(m_server.listen());
    // Nothing may leave the machine, not even through a proxy of the environment.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    m_dailyDocument = readFile(QFINDTESTDATA("data/eurofxref-daily.xml"));
    QVERIFY(!m_dailyDocument.isEmpty());

    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(90s);
    // init() starts the timer and cleanup() stops it, so the 90 seconds hold for one data row, not
    // for the whole run. qFatal() ends the process, which gets out of a nested event loop that no
    // failed check could leave.
    connect(&m_watchdog, &QTimer::timeout, this, [] { qFatal("a download test hangs"); });
}

void TestOnlineUpdate::init()
{
    // The variable may come from the environment or be left over from downloadsForbidden(), and it
    // would stop the downloads here even with an empty value.
    qunsetenv("FENRO5TESMARA_NO_DOWNLOAD");
    CurrencyTestHooks &hooks = currencyTestHooks();
    hooks.rateTableUrl = m_server.url(QString::fromLatin1(RatePath));
    hooks.skipInterfaceWalk = true; // the sandbox may have nothing up but loopback
    hooks.networkInterfaces = nullptr;

    removeCacheFolder();
    m_server.setAnswer({200, "OK", "text/xml", m_dailyDocument});
    m_server.clearRequests();
    m_category = createCurrencyCategory();
    m_watchdog.start();
}

void TestOnlineUpdate::cleanup()
{
    // Let a download that a failed test left behind end before the next test.
    QVERIFY(QTest::qWaitFor([this] { return !currencyData(m_category)->downloadPending(); }, WaitMs));
    m_category = UnitCategory();
    // The folder is the mount point, so it has to be unmounted before removeCacheFolder() can
    // delete it. MNT_DETACH succeeds even while a file in it is still open.
    if (!m_mountPoint.isEmpty()) {
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
        m_mountPoint.clear();
    }
    removeCacheFolder();
    m_watchdog.stop();
}

void TestOnlineUpdate::cleanupTestCase()
{
    currencyTestHooks() = CurrencyTestHooks();
    // With the hooks reset, the address is no longer that of the local server. Forbidding
    // downloads keeps whatever still runs after the tests off the network.
    qputenv("FENRO5TESMARA_NO_DOWNLOAD", "1");
}

// Installs a cache file with the given time and applies it as a first
// conversion would.
void TestOnlineUpdate::loadRatesOf(const QString &fixture, const QDateTime &modified)
{
    QVERIFY(installCacheFile(QFINDTESTDATA(fixture)));
    // Set after the copy, because writing the file gives it the current time.
    QVERIFY(setModificationTime(cacheFilePath(), modified));
    // The result is of no interest. Converting is what makes the category read the cache file.
    m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd));
    QVERIFY(tableLoaded());
}

void TestOnlineUpdate::skipPeriod_data()
{
    QTest::addColumn<bool>("cacheFile");
    QTest::addColumn<qint64>("age");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("downloads");

    // At the limit the cache still counts as fresh: 100 seconds with a period of 100 skip the
    // download, with a period of 99 they do not.
    QTest::newRow("100 s old, 100 s period") << true << qint64(100) << qint64(100) << false;
    QTest::newRow("100 s old, 99 s period") << true << qint64(100) << qint64(99) << true;
    // A negative age puts the file's time an hour ahead. Such a file counts as fresh even with a
    // period of 0.
    QTest::newRow("modified in the future") << true << qint64(-3600) << qint64(0) << false;
    // Without a file there is no age to compare, so even a period of ten years does not hold the
    // download back.
    QTest::newRow("no cache file, long period") << false << qint64(0) << qint64(10LL * 365 * 24 * 3600) << true;
}

void TestOnlineUpdate::oldRates_data()
{
    QTest::addColumn<int>("ratesAge"); // days
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("downloads");

    // The period and 4 days for weekends and holidays.
    QTest::newRow("rates of 5 days ago, a day's period") << 5 << qint64(24 * 3600) << false;
    // A day's period allows 1 + 4 = 5 days, so 5 passes above and 6 asks for a download.
    QTest::newRow("rates of 6 days ago, a day's period") << 6 << qint64(24 * 3600) << true;
    QTest::newRow("rates of 4 days ago, an hour's period") << 4 << qint64(3600) << false;
    QTest::newRow("rates of 5 days ago, an hour's period") << 5 << qint64(3600) << true;
    QTest::newRow("rates of 45 days ago, a day's period") << 45 << qint64(24 * 3600) << true;
}

// A file saved a minute ago that holds old rates asks for new ones.
void TestOnlineUpdate::oldRates()
{
    QFETCH(int, ratesAge);
    QFETCH(qint64, period);
    QFETCH(bool, downloads);

    const QDate ratesDate = QDate::currentDate().addDays(-ratesAge);
    // The file is 60 seconds old, less than both periods used, 3600 and 86400 seconds. By its age
    // alone no row would download, so the date in the document decides.
    QVERIFY(installCache(redated(m_dailyDocument, ratesDate), QDateTime::currentDateTime().addSecs(-60)));
    m_server.setAnswer({200, "OK", "text/xml", redated(m_dailyDocument, QDate::currentDate())});
    UpdateJob *job = m_category.syncConversionTable(std::chrono::seconds(period));
    QCOMPARE(job != nullptr, downloads);
    QCOMPARE(UpdateJob::lastError(), UpdateJob::NoError);
    if (job)
        QVERIFY(jobsReported({job}));
    QCOMPARE(currencyData(m_category)->tableDate(), downloads ? QDate::currentDate() : ratesDate);
}

// The cached fixture has 1.25 dollars to the euro and the server's document 1.0887, so the rate
// and the log tell which of them is in use.
void TestOnlineUpdate::skipPeriod()
{
    QFETCH(bool, cacheFile);
    QFETCH(qint64, age);
    QFETCH(qint64, period);
    QFETCH(bool, downloads);

    // Today's rates, in the cache and in the answer: only the file's age counts.
    const QByteArray today = redated(m_dailyDocument, QDate::currentDate());
    m_server.setAnswer({200, "OK", "text/xml", today});
    if (cacheFile)
        QVERIFY(installCache(redated(readFile(QFINDTESTDATA("data/usd-only.xml")), QDate::currentDate()),
                             QDateTime::currentDateTime().addSecs(-age)));
    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(std::chrono::seconds(period));

    QCOMPARE(job != nullptr, downloads);
    QCOMPARE(UpdateJob::lastError(), UpdateJob::NoError);
    if (!downloads) {
        // The synchronisation read the table, and said nothing else.
        QCOMPARE(log.texts(QtDebugMsg), QStringList{QStringLiteral("currency updated: United States Dollar 1.25")});
        QCOMPARE(log.messages().size(), 1);
        QVERIFY(m_server.requests().isEmpty());
        return;
    }
    QVERIFY(jobsReported({job}));
    QCOMPARE(m_server.requests(), QList<QByteArray>{QByteArray("GET ") + RatePath + " HTTP/1.1"});
    // The cache holds the answer byte for byte, not a rewritten form of it.
    QCOMPARE(readFile(cacheFilePath()), today);
    QVERIFY(log.texts(QtDebugMsg).contains(QStringLiteral("currency conversion table sync started")));
    QCOMPARE(log.texts(QtInfoMsg), QStringList{QStringLiteral("currency conversion table data obtained via network")});
    QVERIFY(tableLoaded());
    QCOMPARE(m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd)).number(), 1.0887);
}

void TestOnlineUpdate::downloadsForbidden_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("stale");

    // The variable counts as soon as it is set, whatever its value, so an empty one forbids
    // downloads as well.
    QTest::newRow("empty value, stale cache") << QByteArray() << true;
    QTest::newRow("set, stale cache") << QByteArray("1") << true;
    // A fresh cache needs no download, so there is nothing to forbid and no error.
    QTest::newRow("empty value, fresh cache") << QByteArray() << false;
}

void TestOnlineUpdate::downloadsForbidden()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, stale);

    // Two days are past the period of 24 hours used below, and the rates are of today, so the
    // file's time alone makes the cache stale.
    QVERIFY(installCache(redated(readFile(QFINDTESTDATA("data/usd-only.xml")), QDate::currentDate()),
                         QDateTime::currentDateTime().addDays(stale ? -2 : 0)));
    m_server.setAnswer({200, "OK", "text/xml", redated(m_dailyDocument, QDate::currentDate())});
    qputenv("FENRO5TESMARA_NO_DOWNLOAD", value);
    // Some platforms remove a variable that is set to an empty value. Then the rows with an empty
    // value would test nothing.
    QVERIFY(qEnvironmentVariableIsSet("FENRO5TESMARA_NO_DOWNLOAD"));

    MessageLog log;
    QVERIFY(!m_category.syncConversionTable(24h));
    QCOMPARE(UpdateJob::lastError(), stale ? UpdateJob::DownloadsForbidden : UpdateJob::NoError);
    QCOMPARE(UpdateJob::lastErrorString(),
             stale ? QStringLiteral("downloads are forbidden by FENRO5TESMARA_NO_DOWNLOAD") : QString());
    // The log has the same message as for a missing network. The error code and its text tell the
    // two apart.
    QCOMPARE(log.texts(QtInfoMsg), stale ? QStringList{QString::fromLatin1(NoNetworkMessage)} : QStringList());
    QVERIFY(log.texts(QtWarningMsg).isEmpty() && log.texts(QtCriticalMsg).isEmpty());

    // Read anew by every synchronisation.
    qunsetenv("FENRO5TESMARA_NO_DOWNLOAD");
    UpdateJob *job = m_category.syncConversionTable(24h);
    QCOMPARE(job != nullptr, stale);
    QCOMPARE(UpdateJob::lastError(), UpdateJob::NoError);
    if (job)
        QVERIFY(jobsReported({job}));
    QCOMPARE(m_server.requests().size(), stale ? 1 : 0);
}

void TestOnlineUpdate::interfaceWalk_data()
{
    QTest::addColumn<InterfaceList>("interfaces");
    QTest::addColumn<bool>("downloads");

    InterfaceList loopback;
    InterfaceList down;
    InterfaceList usable;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // Loopback is tested first, so a loopback interface that is down still lands in its own
        // list. What remains for usable is up and not loopback.
        if (flags.testFlag(QNetworkInterface::IsLoopBack))
            loopback.append(interface);
        else if (!flags.testFlag(QNetworkInterface::IsUp))
            down.append(interface);
        else
            usable.append(interface);
    }

    QTest::newRow("no interface") << InterfaceList() << false;
    QTest::newRow("loopback only") << loopback << false;
    // A default-constructed QNetworkInterface is invalid and has no flags, so it must not count as
    // up.
    QTest::newRow("loopback and an invalid interface") << (loopback + InterfaceList{QNetworkInterface()}) << false;
    QTest::newRow("interfaces that are down") << (down + loopback) << false;
    // The expectation depends on the machine. With nothing up but loopback it is false, and
    // interfaceWalk() then skips the row.
    QTest::newRow("an interface that is up") << (loopback + usable) << !usable.isEmpty();
}

void TestOnlineUpdate::interfaceWalk()
{
    QFETCH(InterfaceList, interfaces);
    QFETCH(bool, downloads);

    // QByteArray compares the text of the tag, where two char pointers would compare addresses.
    // The text must match the name of the row above.
    if (QByteArray(QTest::currentDataTag()) == "an interface that is up" && !downloads)
        QSKIP("no interface but loopback is up on this machine");
    CurrencyTestHooks &hooks = currencyTestHooks();
    hooks.skipInterfaceWalk = false;
    hooks.networkInterfaces = [interfaces] { return interfaces; };

    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(24h);
    QCOMPARE(job != nullptr, downloads);
    if (job) {
        QVERIFY(jobsReported({job}));
        QVERIFY(!log.texts(QtInfoMsg).contains(QString::fromLatin1(NoNetworkMessage)));
    } else {
        QCOMPARE(UpdateJob::lastError(), UpdateJob::NoNetwork);
        QCOMPARE(UpdateJob::lastErrorString(), QStringLiteral("no network interface is up"));
        QCOMPARE(log.texts(QtInfoMsg), QStringList{QString::fromLatin1(NoNetworkMessage)});
        QVERIFY(m_server.requests().isEmpty());
    }
}

void TestOnlineUpdate::twoSyncsShareOneDownload()
{
    MessageLog log;
    UpdateJob *first = m_category.syncConversionTable(24h);
    // No event loop runs between the two calls, so the first download cannot have finished when
    // the second asks. The second call gets a job of its own but joins the running download.
    UpdateJob *second = m_category.syncConversionTable(24h);

    QVERIFY(first);
    QVERIFY(second);
    QVERIFY(first != second);
    QVERIFY(jobsReported({first, second}));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(log.texts(QtDebugMsg).count(QStringLiteral("currency conversion table sync started")), 1);
    QVERIFY(!currencyData(m_category)->downloadPending());
}

// A slot connected to finished() may delete any job, its own included, and
// may start the next download at once.
void TestOnlineUpdate::slotsThatDeleteJobsOrSyncAgain()
{
    UpdateJob *first = m_category.syncConversionTable(24h);
    UpdateJob *second = m_category.syncConversionTable(24h);
    QVERIFY(first && second);
    bool secondFinished = false;
    UpdateJob *next = nullptr;
    connect(first, &UpdateJob::finished, this, [&] {
        // The second job goes before its turn to report, and the first goes in the middle of its
        // own signal. The code that reports the jobs must therefore not touch either after this
        // slot.
        delete second;
        delete first;
        // The file was written a moment ago. Two days back puts it past the 24 hours, so it counts
        // as stale for the next call.
        setModificationTime(cacheFilePath(), QDateTime::currentDateTime().addDays(-2));
        next = m_category.syncConversionTable(24h);
    });
    connect(second, &UpdateJob::finished, this, [&] { secondFinished = true; });

    // The pointer stays null if the slot is not called or if its synchronisation gives no job, so
    // this wait covers both.
    QVERIFY(QTest::qWaitFor([&] { return next != nullptr; }, WaitMs));
    QVERIFY(!secondFinished);
    QVERIFY(jobsReported({next}));
    QCOMPARE(m_server.requests().size(), 2);
    CURRENCY_COMPARE_EXACT(dollarFactor(), 1.0 / 1.0887);
}

void TestOnlineUpdate::syncWithoutInterfaceDuringDownload()
{
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);

    CurrencyTestHooks &hooks = currencyTestHooks();
    // The first download started while the walk was skipped. From here on a new call finds no
    // interface.
    hooks.skipInterfaceWalk = false;
    hooks.networkInterfaces = [] { return InterfaceList(); };
    MessageLog log;
    // The search for an interface comes before joining a running download, so this call gets no
    // job although one is under way.
    QVERIFY(!m_category.syncConversionTable(24h));
    QCOMPARE(UpdateJob::lastError(), UpdateJob::NoNetwork);
    QCOMPARE(log.texts(QtInfoMsg), QStringList{QString::fromLatin1(NoNetworkMessage)});

    QVERIFY(jobsReported({job}));
    QCOMPARE(m_server.requests().size(), 1);
    CURRENCY_COMPARE_EXACT(dollarFactor(), 1.0 / 1.0887);
}

void TestOnlineUpdate::clientSeesNewRates()
{
    loadRatesOf(QStringLiteral("data/usd-only.xml"), QDateTime::currentDateTime().addDays(-2));
    QCOMPARE(dollarFactor(), 0.8);

    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    double dollarsPerEuro = 0;
    QDateTime updated;
    QList<QDate> announced; // by the time the job reports
    // Created after the old table was read, so it counts the new one alone.
    QSignalSpy notices(ExchangeRateNotifier::instance(), &ExchangeRateNotifier::tableRead);
    // The values are taken inside the slot, because a client that reacts to finished() must
    // already get the new rates, the new file time and the notice. Reading them after the wait
    // would not show that.
    connect(job, &UpdateJob::finished, this, [&] {
        dollarsPerEuro = m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd)).number();
        updated = Currency::lastConversionTableUpdate();
        for (const QList<QVariant> &notice : std::as_const(notices))
            announced.append(notice.at(0).toDate());
    });
    QVERIFY(jobsReported({job}));
    QCOMPARE(announced, QList<QDate>{QDate(2024, 3, 15)});

    QCOMPARE(dollarsPerEuro, 1.0887);
    QVERIFY(updated.isValid());
    QVERIFY(updated.secsTo(QDateTime::currentDateTime()) < 3600); // the new file, not the old one
}

void TestOnlineUpdate::lastConversionTableUpdate()
{
    MessageLog log;
    QVERIFY(!Currency::lastConversionTableUpdate().isValid());
    QCOMPARE(log.texts(QtDebugMsg), QStringList{QStringLiteral("No cache file available: ") + cacheFilePath()});

    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}));
    const QDateTime updated = Currency::lastConversionTableUpdate();
    QVERIFY(updated.isValid());
    QCOMPARE(updated, modificationTime(cacheFilePath()));

    // The time is the file's: an older file gives an older time.
    const QDateTime older = QDateTime::currentDateTime().addDays(-3);
    QVERIFY(setModificationTime(cacheFilePath(), older));
    QCOMPARE(Currency::lastConversionTableUpdate(), modificationTime(cacheFilePath()));
    QVERIFY(Currency::lastConversionTableUpdate() < updated);
}

void TestOnlineUpdate::unusableAnswerKeepsCache_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    QTest::addColumn<UpdateJob::Error>("error");

    const QString parseError = QString::fromLatin1(ParseErrorMessage);
    QTest::newRow("not found") << 404 << QByteArray("Not Found") << QStringLiteral("data/captive-portal.html")
                               << int(QtWarningMsg) << QStringLiteral("currency conversion table network error: the download failed: ")
                               << UpdateJob::HttpError;
    QTest::newRow("portal page with 200") << 200 << QByteArray("OK") << QStringLiteral("data/captive-portal.html")
                                          << int(QtCriticalMsg) << parseError << UpdateJob::NotRateDocument;
    QTest::newRow("truncated document") << 200 << QByteArray("OK") << QStringLiteral("data/truncated.xml")
                                        << int(QtCriticalMsg) << parseError << UpdateJob::NotRateDocument;
    QTest::newRow("empty body") << 200 << QByteArray("OK") << QStringLiteral("data/empty.xml")
                                << int(QtCriticalMsg) << parseError << UpdateJob::NotRateDocument;
    // A document without a single currency known to the catalogue counts as no rate document, the
    // same as one that cannot be read.
    QTest::newRow("no currency of the catalogue") << 200 << QByteArray("OK") << QStringLiteral("data/no-known-currency.xml")
                                                  << int(QtCriticalMsg) << parseError << UpdateJob::NotRateDocument;
}

void TestOnlineUpdate::unusableAnswerKeepsCache()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(QString, fixture);
    QFETCH(int, level);
    QFETCH(QString, message);
    QFETCH(UpdateJob::Error, error);

    const QDateTime modified = QDateTime::currentDateTime().addDays(-2);
    loadRatesOf(QStringLiteral("data/usd-only.xml"), modified);
    const QByteArray previous = readFile(cacheFilePath());
    const QString body = QFINDTESTDATA(fixture);
    // QFINDTESTDATA gives an empty string for a file it cannot find. Without this check a missing
    // fixture would pass for the empty body.
    QVERIFY(!body.isEmpty());
    m_server.setAnswer({status, reason, "text/html", readFile(body)});

    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}, error));

    QCOMPARE(readFile(cacheFilePath()), previous);
    QCOMPARE(modificationTime(cacheFilePath()), modified);
    QCOMPARE(dollarFactor(), 0.8);
    QVERIFY(tableLoaded());
    const QStringList logged = log.texts(QtMsgType(level));
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().startsWith(message), qPrintable(logged.first()));
    QVERIFY(log.texts(QtInfoMsg).isEmpty()); // nothing was saved

    // Still stale: the next synchronisation downloads again.
    m_server.setAnswer({200, "OK", "text/xml", m_dailyDocument});
    job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}));
    QCOMPARE(m_server.requests().size(), 2);
    QCOMPARE(readFile(cacheFilePath()), m_dailyDocument);
    CURRENCY_COMPARE_EXACT(dollarFactor(), 1.0 / 1.0887);
}

void TestOnlineUpdate::cacheFolderFaults_data()
{
    QTest::addColumn<bool>("folderIsFile");

    QTest::newRow("cache folder is a regular file") << true;
    QTest::newRow("cache file is a folder") << false;
}

// With folderIsFile a regular file stands where the cache folder should be. Otherwise a folder
// stands at the path of the cache file and holds a file named "kept".
void TestOnlineUpdate::cacheFolderFaults()
{
    QFETCH(bool, folderIsFile);

    const QString path = cacheFilePath();
    const QString blocked = folderIsFile ? QFileInfo(path).absolutePath() : path + QStringLiteral("/kept");
    QVERIFY(QDir().mkpath(QFileInfo(blocked).absolutePath()));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("kept") == 4);
    file.close();
    // Comes after the file is written, because adding an entry to a folder renews the folder's
    // time.
    if (!folderIsFile)
        QVERIFY(setModificationTime(path, QDateTime::currentDateTime().addDays(-2)));

    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}, UpdateJob::CacheNotWritable));

    // A folder in the file's place is damaged, and cannot be replaced.
    QStringList critical = log.texts(QtCriticalMsg);
    // The message about the damage comes first. Taking it off leaves in both cases the one message
    // about the failed write.
    if (!folderIsFile)
        QCOMPARE(critical.takeFirst(),
                 QStringLiteral("the exchange-rate cache %1 is damaged: it is not a regular file").arg(path));
    QCOMPARE(critical.size(), 1);
    QVERIFY(!critical.first().isEmpty());
    QVERIFY(critical.first() != QString::fromLatin1(ParseErrorMessage));
    QCOMPARE(readFile(blocked), QByteArray("kept"));
    QCOMPARE(QFileInfo(path).isDir(), !folderIsFile);
    // The download itself worked, but rates that cannot be saved are not put to use either: no
    // table is loaded and the factor stays NaN.
    QVERIFY(!tableLoaded());
    CURRENCY_COMPARE_EXACT(dollarFactor(), qQNaN());
}

void TestOnlineUpdate::fullDisk_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("freeBytes");

    // Whether the first write fails or one after it, the reason is the system's;
    // tmpfs gives space in pages of 4 KiB. 10 KiB fit in the buffer of a
    // buffered file, which had made a short write "Unknown error".
    QTest::newRow("small document, no space") << 0 << 0;
    QTest::newRow("document of 10 KiB, part of it fits") << 10 * 1024 << 4096;
    QTest::newRow("document of 64 KiB, no space") << 64 * 1024 << 0;
    QTest::newRow("document of 64 KiB, part of it fits") << 64 * 1024 << 8 * 1024;
}

void TestOnlineUpdate::fullDisk()
{
    QFETCH(int, padding);
    QFETCH(int, freeBytes);

    if (::geteuid() != 0)
        QSKIP("mounting a small file system for the cache needs root");
    const QString folder = QFileInfo(cacheFilePath()).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // The 256 KiB make 64 pages of 4 KiB, quick to fill. The mount hides what the folder held
    // before, so the cache file is installed after it.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a file system: ") + QString::fromLocal8Bit(std::strerror(errno))));
    // Noted at once, so that cleanup() unmounts even when a check below fails.
    m_mountPoint = folder;

    const QDateTime modified = QDateTime::currentDateTime().addDays(-2);
    loadRatesOf(QStringLiteral("data/usd-only.xml"), modified);
    const QByteArray previous = readFile(cacheFilePath());

    // Fill the file system, then give back exactly freeBytes.
    QFile filler(folder + QStringLiteral("/filler"));
    // Unbuffered, so that write() itself tells of the lack of space and the loop ends at the first
    // short or failed write.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    // Rounds down to whole pages and then gives back freeBytes. A filler of 50 pages, 204800
    // bytes, with 4096 to free is cut to 200704.
    QVERIFY(filler.resize(filler.size() / 4096 * 4096 - freeBytes));

    m_server.setAnswer({200, "OK", "text/xml", paddedDocument(m_dailyDocument, padding)});
    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QString errorString;
    // The text is copied while the job reports, when the job is sure to exist.
    connect(job, &UpdateJob::finished, this, [&] { errorString = job->errorString(); });
    QVERIFY(jobsReported({job}, UpdateJob::CacheNotWritable));
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    QCOMPARE(errorString, QStringLiteral("the rates cannot be saved: ") + noSpace);

    QCOMPARE(log.texts(QtCriticalMsg), QStringList{noSpace});
    QCOMPARE(readFile(cacheFilePath()), previous);
    QCOMPARE(modificationTime(cacheFilePath()), modified);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("currency.xml"), QStringLiteral("filler")}));
    QCOMPARE(dollarFactor(), 0.8);
}

QTEST_GUILESS_MAIN(TestOnlineUpdate)
#include "tst_onlineupdate.moc"
