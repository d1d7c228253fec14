// Downloads that go wrong against local servers: each ends like any failed
// download, with one message, the cache file and the rates as they were, every
// job reporting its end, and the next synchronisation starting afresh.
#include "reliabilitysupport.h"

#include "../currency/currencytestsupport.h"
#include "../currency/localhttpsserver.h"

#include "currency/onlineupdate_p.h"

#include <tesmara/updatejob.h>
#include <tesmara/value.h>

#include <QNetworkProxy>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace Tesmara;
using namespace CurrencyTest;
using namespace std::chrono_literals;

namespace
{
const char RatePath[] = "/stats/eurofxref/eurofxref-daily.xml";
// Compared with startsWith() in failedDownload(), so this is the beginning of the logged message
// and whatever follows it may vary.
const QString NetworkError = QStringLiteral("currency conversion table network error");
const QString ParseError = QString::fromLatin1(ParseErrorMessage);

// Picks the server a failedDownload() row talks to. It is a test data column, so it is registered
// as a metatype below.
enum class Server { Trusted, Untrusted };

// A 64-bit type keeps products such as 200 * MiB, and sums of body sizes, clear of int overflow.
constexpr qint64 MiB = 1024 * 1024;

// Sanitizers reserve memory of their own: there the bound applies to what the
// download adds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESMARA_SANITIZED_BUILD
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(TESMARA_SANITIZED_BUILD)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// The pieces of a body of count times piece.
std::function<QByteArray(qint64)> repeated(QByteArray piece, qint64 count)
{
    // Both values are captured by copy, so the function stays usable after the caller's locals are
    // gone. With count 3, indexes 0 to 2 give the piece and index 3 gives an empty array, the sign
    // that nothing is left.
    return [piece, count](qint64 index) { return index < count ? piece : QByteArray(); };
}

// The gzip trailer stores its two numbers with the low byte first, whatever the byte order of the
// host. 0x01020304 becomes 04 03 02 01.
QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

// What the gzip compressor of stream makes of input, up to the flush.
QByteArray compressed(z_stream &stream, const QByteArray &input, int flush)
{
    // deflate() is called a single time, so the buffer has to take all output at once.
    // deflateBound() gives the worst case for the data, and the 64 bytes on top leave room for
    // what a flush adds.
    QByteArray output(qsizetype(deflateBound(&stream, uLong(input.size()))) + 64, Qt::Uninitialized);
    // zlib declares next_in without const but only reads through it, which is why the cast does no
    // harm to the shared input.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef *>(output.data());
    stream.avail_out = uInt(output.size());
    deflate(&stream, flush);
    // avail_out now holds the unused rest of the buffer, so the difference is what was written:
    // 1000 bytes with 300 left are cut to 700.
    output.resize(output.size() - qsizetype(stream.avail_out));
    return output;
}

z_stream gzipCompressor()
{
    // Zeroed allocator fields make zlib use its own default allocation functions, and
    // deflateInit2() reads them, so they must be set before it.
    z_stream stream{};
    // 15 is the largest window, and the 16 added to it asks for a gzip header and trailer instead
    // of the zlib ones. The state allocated here belongs to the caller, who has to release it with
    // deflateEnd().
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    return stream;
}

QByteArray gzipped(const QByteArray &document)
{
    // A stream of its own for the whole document: Z_FINISH writes the last block and the trailer
    // in one go, so the stream cannot be used for more input afterwards.
    z_stream stream = gzipCompressor();
    const QByteArray result = compressed(stream, document, Z_FINISH);
    deflateEnd(&stream);
    return result;
}

// A gzip body that decompresses to mebibytes MiB of rate entries, made as it
// is sent: after a full flush the compressor starts afresh, so each further
// MiB compresses to the same bytes as the one before. A gzip header of 10
// bytes and the first MiB, the same bytes again for every further one, then an
// empty last block and the CRC and size of the whole. Empty if zlib does not
// work that way.
std::function<QByteArray(qint64)> gzipPieces(qint64 mebibytes)
{
    const QByteArray line = "<Cube currency='USD' rate='1'/>\n";
    // The line is 32 bytes long, so 32768 of them fill the MiB exactly. That must stay so: the
    // size in the tail is computed as mebibytes * MiB, and a line length that does not divide 1
    // MiB would make it wrong.
    const QByteArray mebibyte = line.repeated(MiB / line.size());
    z_stream stream = gzipCompressor();
    const QByteArray head = compressed(stream, mebibyte, Z_FULL_FLUSH);
    const QByteArray middle = compressed(stream, mebibyte, Z_FULL_FLUSH);
    deflateEnd(&stream);
    // The scheme rests on this: behind its 10 header bytes the first piece must equal the second,
    // or repeating the second would not give a valid stream. The empty function returned otherwise
    // tests as false, which oversizedBody_data() checks.
    if (head.size() != middle.size() + 10 || !head.endsWith(middle))
        return {};

    const uLong pieceCrc = crc32(0, reinterpret_cast<const Bytef *>(mebibyte.constData()), uInt(mebibyte.size()));
    // crc32_combine() works out the checksum of two joined parts from their checksums and the
    // length of the second, so the whole is never built or read. For 3 MiB the loop runs twice,
    // adding the second and the third MiB.
    uLong crc = pieceCrc;
    for (qint64 i = 1; i < mebibytes; ++i)
        crc = crc32_combine(crc, pieceCrc, mebibyte.size());
    // The length 2 is given because the bytes include a zero, at which a plain C string would end.
    // The gzip size field has 32 bits, hence the cast; 1024 MiB is 1073741824 and still fits.
    const QByteArray tail = QByteArray("\x03\x00", 2) + littleEndian32(quint32(crc))
        + littleEndian32(quint32(quint64(mebibytes) * MiB));
    // For 1024 MiB, index 0 is the head, 1 to 1023 are the same middle, 1024 is the tail and
    // anything beyond is empty. Capturing by copy shares the byte arrays, so 1 GiB of content
    // costs little memory here.
    return [=](qint64 index) {
        if (index == 0)
            return head;
        if (index < mebibytes)
            return middle;
        return index == mebibytes ? tail : QByteArray();
    };
}
} // namespace

// These let the types be columns of test data, for addColumn() and QFETCH. The macro has to stand
// outside any namespace, so the enum from the unnamed one is registered here too.
Q_DECLARE_METATYPE(LocalHttpsServer::Answer)
Q_DECLARE_METATYPE(LocalHttpsServer::Fault)
Q_DECLARE_METATYPE(Server)

class TestBadDownloads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs initTestCase() once before everything and cleanupTestCase() once at the end,
    // while init() and cleanup() surround each data row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void failedDownload_data();
    void failedDownload();
    void cacheFaults_data();
    void cacheFaults();
    void unusableCache_data();
    void unusableCache();
    void partialDownloadLeavesOneTable();
    void refusedDocument_data();
    void refusedDocument();
    void acceptedDocument_data();
    void acceptedDocument();
    void oversizedBody_data();
    void oversizedBody();
    void fullDeviceWrite();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_certificates;
    QTemporaryDir m_untrustedCertificates;
    LocalHttpsServer m_server;
    LocalHttpsServer m_untrusted;
    LocalHttpsServer m_otherHost; // trusted, for the name localhost; nothing may reach it
    QTemporaryDir m_otherHostCertificates;
    QTcpServer m_plainServer; // where the insecure redirect points; nothing may reach it
    // Set to 0 by init() and raised for each connection to m_plainServer; failedDownload() expects
    // it to be 0 still after the download.
    int m_plainConnections = 0;
    QByteArray m_dailyDocument;
    QList<Reliability::RateEntry> m_dailyEntries; // its 30 rates
    // Created anew by init() for each row and released by cleanup(), once no download is pending
    // any more.
    UnitCategory m_category;
    // Aborts the whole run when a row takes longer than 90 seconds. It needs a running event loop
    // to fire, so it catches endless waiting but not code that blocks the thread.
    QTimer m_watchdog;
    // Set only while cacheFaults() has a file system mounted over the cache folder; cleanup()
    // unmounts it and clears the path.
    QString m_mountPoint;
};

void TestBadDownloads::initTestCase()
{
    QVERIFY(useTemporaryHome(m_home));
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    QVERIFY(m_certificates.isValid() && m_untrustedCertificates.isValid() && m_otherHostCertificates.isValid());
    QString error = m_server.createCertificate(m_certificates.path());
    if (error.isEmpty())
        error = m_untrusted.createCertificate(m_untrustedCertificates.path());
    if (error.isEmpty())
        error = m_otherHost.createCertificate(m_otherHostCertificates.path(), QStringLiteral("localhost"));
    if (!error.isEmpty())
        QSKIP(qPrintable(error));
    m_server.trustCertificate(); // the untrusted server's certificate stays unknown
    m_otherHost.trustCertificate();
    QVERIFY(m_server.listen());
    QVERIFY(m_untrusted.listen());
    QVERIFY(m_otherHost.listen());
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
    const QRegularExpression entry(QStringLiteral("currency='(\\w+)' rate='([^']+)'"));
    for (const QRegularExpressionMatch &match : entry.globalMatch(QString::fromUtf8(m_dailyDocument)))
        m_dailyEntries.append({match.captured(1).toUtf8(), match.captured(2).toUtf8()});
    QCOMPARE(m_dailyEntries.size(), 30);

    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(90s);
    connect(&m_watchdog, &QTimer::timeout, this, [] { qFatal("a download test hangs"); });
}

void TestBadDownloads::init()
{
    qunsetenv("FENRO5TESMARA_NO_DOWNLOAD"); // only ever to the local servers
    CurrencyTestHooks &hooks = currencyTestHooks();
    hooks.skipInterfaceWalk = true;
    // Short, so that a stalled or trickling server fails the download within the test.
    hooks.transferTimeout = 1s;
    // Long enough for the 51 connections of a redirect loop under a sanitizer.
    hooks.downloadDeadline = 60s;
    removeCacheFolder();
    m_server.clearRequests();
    m_untrusted.clearRequests();
    m_otherHost.setAnswer({200, "OK", "text/xml", m_dailyDocument});
    m_otherHost.clearRequests();
    m_plainConnections = 0;
    m_category = createCurrencyCategory();
    m_watchdog.start();
}

void TestBadDownloads::cleanup()
{
    // Let a download that a failed test left behind end before the next test.
    QVERIFY(QTest::qWaitFor([this] { return !currencyData(m_category)->downloadPending(); }, 15000));
    // Dropped after the wait above, which still needs the category to ask whether a download is
    // pending.
    m_category = UnitCategory();
    // Has to come before the permissions and the removal below, which would otherwise act on the
    // read-only mount instead of the real folder. MNT_DETACH takes the mount out of the tree at
    // once, even when something still has a file open on it.
    if (!m_mountPoint.isEmpty()) {
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
        m_mountPoint.clear();
    }
    const QString folder = QFileInfo(cacheFilePath()).absolutePath();
    // cacheFaults() may have taken the owner's write permission away, and without it the files
    // inside could not be deleted.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    removeCacheFolder();
    m_watchdog.stop();
}

void TestBadDownloads::cleanupTestCase()
{
    currencyTestHooks() = CurrencyTestHooks();
    // Puts back the ban on downloads that init() lifts before each row.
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
    QTest::addColumn<QString>("reason"); // the start of the job's errorString()

    const Answer good{200, "OK", "text/xml", m_dailyDocument};
    const Answer redirect{302, "Found", "text/html", QByteArray()};
    const Fault none;
    const QString failed = QStringLiteral("the download failed: ");

    QTest::newRow("server error") << Server::Trusted << Answer{500, "Internal Server Error", "text/html", "oops"}
                                  << none << 1 << int(QtWarningMsg) << NetworkError << UpdateJob::HttpError
                                  << failed + "Error transferring";

    Fault insecure;
    insecure.headers = "Location: http://127.0.0.1:" + QByteArray::number(m_plainServer.serverPort()) + RatePath + "\r\n";
    QTest::newRow("redirect from HTTPS to HTTP, not followed")
        << Server::Trusted << redirect << insecure << 1 << int(QtWarningMsg) << NetworkError << UpdateJob::NetworkError
        << failed + "the server redirected to http://127.0.0.1:" + QString::number(m_plainServer.serverPort())
            + ", which is not followed";

    Fault loop;
    loop.headers = "Location: " + m_server.url(QString::fromLatin1(RatePath)).toEncoded() + "\r\n";
    // The first request and the 50 redirects that Qt follows at most.
    QTest::newRow("redirect loop") << Server::Trusted << redirect << loop << 51 << int(QtWarningMsg) << NetworkError
                                   << UpdateJob::NetworkError << failed + "Too many redirects";

    // The handshake fails, so the server never sees a request.
    QTest::newRow("certificate not trusted") << Server::Untrusted << good << none << 0 << int(QtWarningMsg)
                                             << NetworkError << UpdateJob::NetworkError
                                             << failed + "SSL handshake failed";

    const Answer half{200, "OK", "text/xml", m_dailyDocument.left(m_dailyDocument.size() / 2)};
    Fault cutOff;
    cutOff.declaredLength = m_dailyDocument.size();
    QTest::newRow("body cut off mid-stream") << Server::Trusted << half << cutOff << 1 << int(QtWarningMsg)
                                             << NetworkError << UpdateJob::NetworkError << failed + "Connection closed";

    // The two stalls end through the transfer timeout, which is 1 s here.
    Fault stalled = cutOff;
    stalled.keepOpen = true;
    QTest::newRow("body stops mid-stream, connection kept") << Server::Trusted << half << stalled << 1
                                                            << int(QtWarningMsg) << NetworkError
                                                            << UpdateJob::TimedOut << "nothing arrived for 1 second";

    Fault silent;
    silent.silent = true;
    QTest::newRow("accepts and never answers") << Server::Trusted << good << silent << 1 << int(QtWarningMsg)
                                               << NetworkError << UpdateJob::TimedOut << "nothing arrived for 1 second";

    // Qt decompresses what it is told is compressed.
    Fault gzip;
    gzip.headers = "Content-Encoding: gzip\r\n";
    const QString notDecompressed =
        failed + "the answer is marked as compressed with gzip, but its data does not decompress";
    QTest::newRow("gzip announced, plain body") << Server::Trusted << good << gzip << 1 << int(QtWarningMsg)
                                                << NetworkError << UpdateJob::NetworkError << notDecompressed;
    const QByteArray compressed = gzipped(m_dailyDocument);
    QTest::newRow("gzip damaged")
        << Server::Trusted << Answer{200, "OK", "text/xml", compressed.left(20) + QByteArray(40, '\xff') + compressed.mid(60)}
        << gzip << 1 << int(QtWarningMsg) << NetworkError << UpdateJob::NetworkError << notDecompressed;
    // The stream ends early but what it holds decompresses: the document is cut off.
    QTest::newRow("gzip cut short") << Server::Trusted
                                    << Answer{200, "OK", "text/xml", compressed.left(compressed.size() / 2)} << gzip
                                    << 1 << int(QtCriticalMsg) << ParseError << UpdateJob::NotRateDocument
                                    << "the server's answer is not an exchange-rate document";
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
    QFETCH(QString, reason);

    // A stale cache file whose rates are in use.
    QVERIFY(installCacheFile(QFINDTESTDATA("../currency/data/usd-only.xml")));
    const QDateTime modified = QDateTime::currentDateTime().addDays(-2);
    QVERIFY(setModificationTime(cacheFilePath(), modified));
    m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd));
    QCOMPARE(factorOf(m_category, QStringLiteral("USD")), 0.8);
    const QByteArray previous = readFile(cacheFilePath());

    LocalHttpsServer &faulty = server == Server::Trusted ? m_server : m_untrusted;
    faulty.setAnswer(answer);
    faulty.setFault(fault);
    currencyTestHooks().rateTableUrl = faulty.url(QString::fromLatin1(RatePath));
    if (fault.pieceIntervalMs > 0)
        currencyTestHooks().downloadDeadline = 2s;

    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QString errorString;
    connect(job, &UpdateJob::finished, this, [&errorString, job] { errorString = job->errorString(); });
    QVERIFY(jobsReported({job}, error));
    QVERIFY2(errorString.startsWith(reason), qPrintable(errorString));
    QVERIFY(!currencyData(m_category)->downloadPending());

    QCOMPARE(faulty.requests().size(), requests);
    QCOMPARE(m_plainConnections, 0);
    QVERIFY(m_otherHost.requests().isEmpty());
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
    // Root ignores permission bits, so two of the faults need another way or a skip when the test
    // runs as root.
    const bool root = ::geteuid() == 0;
    QVERIFY(QDir().mkpath(folder));
    if (fault == u"read-only folder" && root) {
        // Permissions do not stop root; a read-only file system does.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(u"cannot mount a file system: "_qs + QString::fromLocal8Bit(std::strerror(errno))));
        // Noted right after the mount, so that cleanup() undoes it even if a later check ends the
        // test.
        m_mountPoint = folder;
    }
    if (fault == u"link loop") {
        // Opening such a link fails because it never resolves to a file, and for the same reason
        // no age can be set on it.
        QVERIFY(QFile::link(path, path));
    } else {
        QVERIFY(installCacheFile(QFINDTESTDATA("../currency/data/usd-only.xml")));
        QVERIFY(setModificationTime(path, QDateTime::currentDateTime().addDays(-2)));
    }
    // Only now, since the cache file had to be written into the folder first. Under root the tmpfs
    // is mounted writable above and remounted read-only here; otherwise the write permission is
    // taken away.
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
    // Both values are compared only when the file is not replaced, which is the read-only folder.
    // For the other two faults it does not matter what they hold.
    const QByteArray previous = QFileInfo(path).isSymLink() ? QByteArray() : readFile(path);
    const QDateTime modified = modificationTime(path);

    // An unreadable file reads as no file, without a message: the online
    // currencies have no rate.
    MessageLog log;
    const Value dollars = m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd));
    // With a read-only folder the old file can still be read and the dollar has a rate. In the two
    // rows that expect a replacement the file cannot be read, so the result is invalid.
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
        // The text depends on the system and its language, so the check is that there is one and
        // that it does not blame the document.
        QVERIFY(!critical.first().isEmpty() && critical.first() != ParseError);
        QCOMPARE(readFile(path), previous);
        QCOMPARE(modificationTime(path), modified);
        // Rates that could not be saved are not applied either: the old factor stays, so memory
        // and cache file keep agreeing.
        QCOMPARE(factorOf(m_category, QStringLiteral("USD")), 0.8);
    }
}

// Installs the document as a stale cache file and applies it as a first
// conversion would; false when the file cannot be written.
static bool installStaleCache(const UnitCategory &category, const QByteArray &document)
{
    const QString path = cacheFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFile(path, document)
        || !setModificationTime(path, QDateTime::currentDateTime().addDays(-2)))
        return false;
    category.convert(Value(1, category.defaultUnit()), category.unit(Usd));
    return true;
}

void TestBadDownloads::unusableCache_data()
{
    using Reliability::rateDocument;
    QTest::addColumn<QString>("kind"); // "file", "fifo" or "folder"
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("damage"); // the start of what the message says is wrong; empty: nothing is logged
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("converts"); // whether the dollar has a rate from it

    const QDate today = QDate::currentDate();
    const QByteArray daily = rateDocument(m_dailyEntries, today.toString(Qt::ISODate).toLatin1());
    const QString xmlError = QStringLiteral("XML error at line ");
    // The entries before the break are applied.
    QTest::newRow("cut short") << "file" << daily.left(daily.size() / 2) << xmlError << true << true;
    QTest::newRow("random bytes") << "file" << QByteArray("\x8f\x03\xd1\xff\x00\x7f\xc3\x28 \x01", 11) << xmlError << true << false;
    QTest::newRow("a document type") << "file" << "<!DOCTYPE Cube>\n" + daily.mid(daily.indexOf('\n') + 1)
                                     << "it has a document type declaration" << true << false;
    QTest::newRow("2 MiB") << "file" << daily + QByteArray(2 * MiB, ' ') << "it is larger than 1 MiB" << true << false;
    QTest::newRow("dated after tomorrow") << "file" << rateDocument(m_dailyEntries, "9999-01-01")
                                          << "its rates are dated 9999-01-01, after tomorrow" << true << false;
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << "it is not a regular file" << true << false;
    // A folder in the file's place cannot be replaced: the save fails.
    QTest::newRow("a folder") << "folder" << QByteArray() << "it is not a regular file" << false << false;
    // Read to their end, but no table to keep.
    QByteArray undated = daily;
    undated.replace(" time=\"" + today.toString(Qt::ISODate).toLatin1() + '"', "");
    QTest::newRow("undated") << "file" << undated << QString() << true << true;
    QTest::newRow("rates of 45 days ago")
        << "file" << rateDocument(m_dailyEntries, today.addDays(-45).toString(Qt::ISODate).toLatin1()) << QString()
        << true << true;
}

// A cache written a minute ago that is damaged, cut short, undated, not a
// regular file or holds old rates is never up to date: a synchronisation with
// a day's age downloads. A damaged one is named, with what is wrong with it,
// once; conversions between currencies with fixed factors never look at it,
// and none blocks on it.
void TestBadDownloads::unusableCache()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, contents);
    QFETCH(QString, damage);
    QFETCH(bool, replaced);
    QFETCH(bool, converts);

    const QString path = cacheFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(writeFile(path, contents));
    QVERIFY(setModificationTime(path, QDateTime::currentDateTime().addSecs(-60)));

    MessageLog log;
    const Value marks = m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Dem));
    QVERIFY(marks.isValid());
    QCOMPARE(currencyData(m_category)->cacheLooks.load(), 0u);
    QElapsedTimer elapsed;
    elapsed.start();
    const Value dollars = m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd));
    QVERIFY(elapsed.elapsed() < 10000);
    QCOMPARE(dollars.isValid(), converts);
    const QStringList critical = log.texts(QtCriticalMsg);
    QCOMPARE(critical.size(), damage.isEmpty() ? 0 : 1);
    if (!damage.isEmpty())
        QVERIFY2(critical.first().startsWith(QStringLiteral("the exchange-rate cache %1 is damaged: %2").arg(path, damage)),
                 qPrintable(critical.first()));

    const QByteArray answer = redated(m_dailyDocument, QDate::currentDate());
    m_server.setAnswer({200, "OK", "text/xml", answer});
    m_server.setFault({});
    currencyTestHooks().rateTableUrl = m_server.url(QString::fromLatin1(RatePath));
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}, replaced ? UpdateJob::NoError : UpdateJob::CacheNotWritable));
    QCOMPARE(m_server.requests().size(), 1);
    if (!replaced)
        return;
    QCOMPARE(readFile(path), answer);
    QCOMPARE(currencyData(m_category)->tableDate(), QDate::currentDate());
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), 1.0 / 1.0887);
    // Now it is: the next synchronisation downloads nothing.
    QVERIFY(!m_category.syncConversionTable(24h));
    QCOMPARE(UpdateJob::lastError(), UpdateJob::NoError);
    QCOMPARE(log.texts(QtCriticalMsg).size(), damage.isEmpty() ? 0 : 1);
}

// A download may lack up to a fifth of the cached currencies. Afterwards the
// process converts as a fresh one that reads the new file: a currency the
// bank no longer lists has no rate, rather than an old one under a new date.
void TestBadDownloads::partialDownloadLeavesOneTable()
{
    using Reliability::rateDocument;
    QList<Reliability::RateEntry> withRouble = m_dailyEntries;
    withRouble.append(Reliability::RateEntry("RUB", "98.4"));
    QVERIFY(installStaleCache(m_category, rateDocument(withRouble, "2024-03-14")));
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("RUB")), 1.0 / 98.4);

    m_server.setAnswer({200, "OK", "text/xml", rateDocument(m_dailyEntries)});
    currencyTestHooks().rateTableUrl = m_server.url(QString::fromLatin1(RatePath));
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}));
    QCOMPARE(currencyData(m_category)->tableDate(), QDate(2024, 3, 15));

    QVERIFY(!m_category.convert(Value(100, m_category.defaultUnit()), m_category.unit(Rub)).isValid());
    QVERIFY(!m_category.convert(Value(100, m_category.unit(Rub)), m_category.unit(Usd)).isValid());
    QCOMPARE(m_category.convert(Value(1, m_category.defaultUnit()), m_category.unit(Usd)).number(), 1.0887);
    // The same, factor for factor, as a category that reads the file first.
    const UnitCategory fresh = createCurrencyCategory();
    fresh.convert(Value(1, fresh.defaultUnit()), fresh.unit(Usd));
    for (const Unit &unit : fresh.units())
        CURRENCY_COMPARE_EXACT(factorOf(m_category, unit.symbol()), unit.toDefault(1));
}

void TestBadDownloads::refusedDocument_data()
{
    using Reliability::rateDocument;
    QTest::addColumn<QByteArray>("cache");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<UpdateJob::Error>("error");
    QTest::addColumn<QString>("reason");

    const QByteArray daily = rateDocument(m_dailyEntries);
    const auto withDollarAt = [this](const QByteArray &rate) {
        QList<Reliability::RateEntry> entries = m_dailyEntries;
        entries.first().second = rate; // USD
        return rateDocument(entries);
    };
    for (const char *rate : {"0", "-1", "nan", "1e400"}) {
        QTest::newRow(qPrintable(QStringLiteral("dollar at %1").arg(QLatin1String(rate))))
            << daily << withDollarAt(rate) << UpdateJob::UnusableRate
            << QStringLiteral("the answer's rate for USD is not usable: \"%1\"").arg(QLatin1String(rate));
    }
    QList<Reliability::RateEntry> zero = m_dailyEntries;
    for (Reliability::RateEntry &entry : zero)
        entry.second = "0";
    QTest::newRow("all 30 rates 0") << daily << rateDocument(zero) << UpdateJob::UnusableRate
                                    << "the answer's rate for USD is not usable: \"0\"";

    QTest::newRow("one currency") << daily << rateDocument({{"USD", "1.0887"}}) << UpdateJob::TooFewRates
                                  << "the answer has rates for 1 of the 30 currencies of the cached rates, 24 are needed";
    QTest::newRow("23 of the 30 currencies") << daily << rateDocument(m_dailyEntries.mid(0, 23))
                                             << UpdateJob::TooFewRates
                                             << "the answer has rates for 23 of the 30 currencies of the cached "
                                                "rates, 24 are needed";

    QTest::newRow("an older date") << daily << rateDocument(m_dailyEntries, "2004-01-02") << UpdateJob::OlderRates
                                   << "the answer's rates of 2004-01-02 are older than the cached rates of 2024-03-15";
    QByteArray undated = daily;
    undated.replace(" time=\"2024-03-15\"", "");
    QTest::newRow("no date, over a dated cache") << daily << undated << UpdateJob::OlderRates
                                                 << "the answer's rates have no date, the cached rates are of 2024-03-15";
    // Its newest day is 2025-02-25.
    QTest::newRow("90-day form, older than the cache")
        << rateDocument({{"USD", "1.1"}, {"JPY", "160"}}, "2026-12-23")
        << readFile(QFINDTESTDATA("../currency/data/eurofxref-hist-90d.xml")) << UpdateJob::OlderRates
        << "the answer's rates of 2025-02-25 are older than the cached rates of 2026-12-23";

    // The bank lists each currency once: a second rate leaves no way to tell
    // the right one.
    QList<Reliability::RateEntry> twice = m_dailyEntries;
    twice.append(Reliability::RateEntry("USD", "2.0778"));
    QTest::newRow("the dollar twice, with two rates")
        << daily << rateDocument(twice) << UpdateJob::UnusableRate
        << "the answer lists USD twice, with different rates";
    QList<Reliability::RateEntry> twoNames = m_dailyEntries;
    twoNames.append(Reliability::RateEntry("dollar", "2.0778"));
    QTest::newRow("the dollar under two names, with two rates")
        << daily << rateDocument(twoNames) << UpdateJob::UnusableRate
        << "the answer lists dollar twice, with different rates";
    // Nothing the bank sends has one, and entities come with it.
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    QByteArray doctype = daily;
    doctype.insert(declaration.size(), "<!DOCTYPE gesmes:Envelope>\n");
    QTest::newRow("a document type") << daily << doctype << UpdateJob::NotRateDocument
                                     << "the server's answer is not an exchange-rate document";
    QByteArray external = daily;
    external.insert(declaration.size(), "<!DOCTYPE gesmes:Envelope [<!ENTITY host SYSTEM \"file:///etc/hostname\">]>\n");
    external.replace("<gesmes:subject>Reference rates</gesmes:subject>", "<gesmes:subject>&host;</gesmes:subject>");
    QTest::newRow("an external entity") << daily << external << UpdateJob::NotRateDocument
                                        << "the server's answer is not an exchange-rate document";
    // The euro is the base of the rates, under any of its names.
    for (const char *euro : {"EUR", "euro", "\xe2\x82\xac"}) {
        QList<Reliability::RateEntry> rebased = m_dailyEntries;
        rebased.append(Reliability::RateEntry(euro, "2"));
        QTest::newRow(qPrintable(QStringLiteral("a rate for the euro as %1").arg(QString::fromUtf8(euro))))
            << daily << rateDocument(rebased) << UpdateJob::UnusableRate
            << QStringLiteral("the answer has a rate for the euro (\"%1\"), which is the base of the rates")
                   .arg(QString::fromUtf8(euro));
    }
    QTest::newRow("dated after tomorrow") << daily << rateDocument(m_dailyEntries, "9999-01-01")
                                          << UpdateJob::NotRateDocument
                                          << "the server's answer is not an exchange-rate document";

    QList<Reliability::RateEntry> many;
    for (int i = 0; i < 100000; ++i)
        many.append(m_dailyEntries.at(i % m_dailyEntries.size()));
    QTest::newRow("100 000 entries") << daily << rateDocument(many) << UpdateJob::AnswerTooLarge
                                     << "the answer is too large: more than 1 MiB";
}

// Well-formed rate documents that must not replace a good cache: each is
// refused with its reason and one message, the cache file and the rates in
// memory stay as they were, and the next synchronisation tries again.
void TestBadDownloads::refusedDocument()
{
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, document);
    QFETCH(UpdateJob::Error, error);
    QFETCH(QString, reason);

    QVERIFY(installStaleCache(m_category, cache));
    const QString path = cacheFilePath();
    const QDateTime modified = modificationTime(path);
    const double dollar = factorOf(m_category, QStringLiteral("USD"));
    const QDate date = currencyData(m_category)->tableDate();
    QVERIFY(std::isfinite(dollar) && date.isValid());

    m_server.setAnswer({200, "OK", "text/xml", document});
    currencyTestHooks().rateTableUrl = m_server.url(QString::fromLatin1(RatePath));
    MessageLog log;
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QString errorString;
    connect(job, &UpdateJob::finished, this, [&errorString, job] { errorString = job->errorString(); });
    QVERIFY(jobsReported({job}, error));
    QCOMPARE(errorString, reason);

    // A refusal is critical; a body too large is a network failure.
    const QStringList logged = log.texts(error == UpdateJob::AnswerTooLarge ? QtWarningMsg : QtCriticalMsg);
    QCOMPARE(logged.size(), 1);
    // What is not a rate document is logged with what the reader found.
    QVERIFY2(error == UpdateJob::NotRateDocument ? logged.first().startsWith(ParseError + ": ")
                                                 : logged.first().endsWith(reason),
             qPrintable(logged.first()));
    QVERIFY(log.texts(QtInfoMsg).isEmpty());
    QCOMPARE(readFile(path), cache);
    QCOMPARE(modificationTime(path), modified);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), dollar);
    QCOMPARE(currencyData(m_category)->tableDate(), date);

    // Still stale: the next synchronisation downloads again.
    m_server.setAnswer({200, "OK", "text/xml", cache});
    job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}));
    QCOMPARE(m_server.requests().size(), 2);
}

void TestBadDownloads::acceptedDocument_data()
{
    using Reliability::rateDocument;
    QTest::addColumn<QByteArray>("cache");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("dollarFactor");

    const QByteArray daily = rateDocument(m_dailyEntries);
    const QByteArray ninetyDays = readFile(QFINDTESTDATA("../currency/data/eurofxref-hist-90d.xml"));
    QTest::newRow("the same day again") << daily << daily << QDate(2024, 3, 15) << 1.0 / 1.0887;
    QList<Reliability::RateEntry> repeated = m_dailyEntries;
    repeated.append(Reliability::RateEntry("USD", "1.08870"));
    QTest::newRow("the dollar twice, with one rate") << daily << rateDocument(repeated) << QDate(2024, 3, 15)
                                                     << 1.0 / 1.0887;
    QTest::newRow("24 of the 30 currencies") << daily << rateDocument(m_dailyEntries.mid(0, 24)) << QDate(2024, 3, 15)
                                             << 1.0 / 1.0887;
    // The newest day counts, whichever the document lists first.
    QTest::newRow("90-day form, newer than the cache")
        << rateDocument({{"USD", "1.1"}, {"JPY", "160"}}, "2025-02-24") << ninetyDays << QDate(2025, 2, 25)
        << 1.0 / 1.0497;
    QTest::newRow("newest day last, an unusable rate on an older day")
        << rateDocument({{"USD", "1.1"}}, "2025-02-24")
        << QByteArray("<Cube><Cube time='2024-11-27'><Cube currency='USD' rate='0'/></Cube>"
                      "<Cube time='2025-02-25'><Cube currency='USD' rate='1.0497'/></Cube></Cube>")
        << QDate(2025, 2, 25) << 1.0 / 1.0497;
    // Never read to its end (a blank before the declaration), it keeps nothing.
    QTest::newRow("one currency over a damaged cache") << " " + daily << rateDocument({{"USD", "1.25"}})
                                                       << QDate(2024, 3, 15) << 0.8;
}

// Documents that pass every check replace the cache and are applied at once.
void TestBadDownloads::acceptedDocument()
{
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, document);
    QFETCH(QDate, date);
    QFETCH(double, dollarFactor);

    QVERIFY(installStaleCache(m_category, cache));
    m_server.setAnswer({200, "OK", "text/xml", document});
    currencyTestHooks().rateTableUrl = m_server.url(QString::fromLatin1(RatePath));
    UpdateJob *job = m_category.syncConversionTable(24h);
    QVERIFY(job);
    QVERIFY(jobsReported({job}));

    // The file holds the received bytes as they were, not a document written anew from the parsed
    // rates.
    QCOMPARE(readFile(cacheFilePath()), document);
    QVERIFY(currencyData(m_category)->tableLoaded);
    QCOMPARE(currencyData(m_category)->tableDate(), date);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), dollarFactor);
}

void TestBadDownloads::oversizedBody_data()
{
    using Answer = LocalHttpsServer::Answer;
    using Fault = LocalHttpsServer::Fault;
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Fault>("fault");

    // The elements opened here are never closed, so the body stays an unfinished document however
    // much of it arrives.
    const QByteArray prologue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cube><Cube time=\"2024-03-15\">\n";
    const QByteArray entries = QByteArray("<Cube currency=\"USD\" rate=\"1.0887\"/>\n").repeated(1600);
    // The entry is 37 bytes long, so a piece has 59200 bytes and 3542 of them fit, slightly less
    // than 200 MiB. The announced length below is computed from this rounded count and so matches
    // what the pieces add up to.
    const qint64 count = 200 * MiB / entries.size();
    Fault announced;
    announced.declaredLength = prologue.size() + count * entries.size();
    announced.piece = repeated(entries, count);
    QTest::newRow("200 MiB of rate entries") << Answer{200, "OK", "text/xml", prologue} << announced;
    Fault junk;
    junk.declaredLength = -2;
    // 3200 pieces of 64 KiB are exactly 200 MiB.
    junk.piece = repeated(QByteArray(64 * 1024, 'x'), 3200);
    QTest::newRow("200 MiB of junk, length not announced") << Answer{200, "OK", "text/xml", QByteArray()} << junk;
    Fault compressed;
    compressed.declaredLength = -2;
    compressed.headers = "Content-Encoding: gzip\r\n";
    compressed.piece = gzipPieces(1024);
    // An empty function means that gzipPieces() could not build its stream; without this check the
    // row would send no body and fail for a misleading reason.
    QVERIFY2(compressed.piece, "zlib does not make the same bytes for the same input after a full flush");
    QTest::newRow("gzip, 1 GiB decompressed") << Answer{200, "OK", "text/xml", QByteArray()} << compressed;
}

// A body past 1 MiB stops the download, counted after decompression, and the
// memory of the process that downloads stays bounded however much the server
// sends.
void TestBadDownloads::oversizedBody()
{
    QFETCH(LocalHttpsServer::Answer, answer);
    QFETCH(LocalHttpsServer::Fault, fault);

    m_server.setAnswer(answer);
    m_server.setFault(fault);
    // The child gets a home of its own, so it finds no cache file there and anything it saved
    // could be seen at the end.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FENRO5TESMARA_NO_DOWNLOAD"));
    // If set, this would take precedence over HOME for the data folder, and the last check of the
    // test would look in the wrong place.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("HOME"), home.path());
    child.setProcessEnvironment(environment);
    // Messages of the child go straight to the test's own error output, which leaves its standard
    // output to the lines read below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A separate process, so that the peak covers the download alone and not this server and its
    // test data. The certificate is passed along because trusting it in this process does not
    // reach the child.
    child.start(QStringLiteral(TESMARA_DOWNLOAD_CHILD),
                {m_server.url(QString::fromLatin1(RatePath)).toString(), m_certificates.filePath(QStringLiteral("certificate.pem"))});
    // The server answers from this thread's event loop.
    QVERIFY(QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, 60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    // Four lines of output; the line break after the last one makes split() add an empty fifth
    // element.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QByteArray("AnswerTooLarge"));
    QCOMPARE(lines.at(1), QByteArray("the answer is too large: more than 1 MiB"));
    // The child reports KiB, turned into bytes here. Text that is not a number reads as 0, which
    // the check of before further down catches.
    const qint64 before = lines.at(2).toLongLong() * 1024;
    const qint64 peak = lines.at(3).toLongLong() * 1024;
    qDebug("peak resident set %lld MiB, %lld MiB before the download", peak / MiB, before / MiB);
    QVERIFY(before > 0 && peak >= before);
    // Far below the 200 MiB or 1 GiB that the rows offer, so a client that collected the whole
    // body would exceed it.
    QVERIFY2((Sanitized ? peak - before : peak) < 64 * MiB, QByteArray::number(peak / MiB) + " MiB");
    QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/.local/share/downloadchild/libtesmara/currency.xml")));
}

// The cache's write on a full disk gives the system's reason; the full
// download onto a full file system is tst_onlineupdate's (it needs root).
void TestBadDownloads::fullDeviceWrite()
{
    // A Linux device on which writing fails as if the disk were full. Without buffering the error
    // comes from the write itself and not from a later flush.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full here");
    // The expected text comes from the same system function, so the comparison holds in any
    // language.
    QCOMPARE(writeWhole(full, m_dailyDocument), QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

// The variant without a GUI, so no display is needed; its application object still provides the
// event loop that servers, downloads and watchdog depend on.
QTEST_GUILESS_MAIN(TestBadDownloads)
#include "tst_baddownloads.moc"
