// Currency conversions from several threads while the table is first read and
// then read again, as after downloads, and while the cache file cannot be read. Meant to run under ThreadSanitizer too:
// the work is bounded by counts, not by time.
#include "currencytestsupport.h"

#include <tesmara/value.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tesmara;
using namespace CurrencyTest;


class TestCurrencyThreads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readerOvertakenByNewTable();
    void conversionsDuringRereads_data();
    void conversionsDuringRereads();
    void conversionsWithoutTable_data();
    void conversionsWithoutTable();

private:
    QTemporaryDir m_home;
};

void TestCurrencyThreads::initTestCase()
{
    QVERIFY(useTemporaryHome(m_home));
}

// A conversion paused between its two factors while another thread reads a
// new table: it must not pair the old table's dollar with the new one's yen,
// and gives the new table's rate instead. No timing is involved: the test
// hook holds the reader exactly there. (Arrays: tst_conversion.)
void TestCurrencyThreads::readerOvertakenByNewTable()
{
    QVERIFY(installCacheFile(QFINDTESTDATA("data/eurofxref-earlier.xml"))); // USD 1.25, JPY 160
    const UnitCategory category = createCurrencyCategory();
    auto *data = currencyData(category);
    data->cacheLookInterval = std::chrono::hours(1); // no look at the file in between
    const Unit dollar = category.unit(Usd);
    const Unit yen = category.unit(Jpy);
    QCOMPARE(category.convert(Value(1, dollar), yen).number(), (1.0 / 1.25) / (1.0 / 160));

    double yenPerDollar = 0;
    overtakeFirstReader(*data, QFINDTESTDATA("data/eurofxref-later.xml"), // USD 2, JPY 100
                        [&] { yenPerDollar = category.convert(Value(1, dollar), yen).number(); });

    QCOMPARE(yenPerDollar, (1.0 / 2) / (1.0 / 100));
}

void TestCurrencyThreads::conversionsDuringRereads_data()
{
    QTest::addColumn<int>("threadCount");
    QTest::addColumn<int>("rereads");

    QTest::newRow("two threads") << 2 << 100;
    QTest::newRow("eight threads") << 8 << 100;
}

void TestCurrencyThreads::conversionsDuringRereads()
{
    QFETCH(int, threadCount);
    QFETCH(int, rereads);

    const QString earlier = QFINDTESTDATA("data/eurofxref-earlier.xml"); // USD 1.25, JPY 160
    const QString later = QFINDTESTDATA("data/eurofxref-later.xml"); // USD 2, JPY 100
    QVERIFY(installCacheFile(earlier));
    const UnitCategory category = createCurrencyCategory();
    auto *data = currencyData(category);
    const Unit dollar = category.unit(Usd);
    const Unit yen = category.unit(Jpy);
    const Unit mark = category.unit(Dem);

    // One dollar in yen as each document gives it: a conversion sees the rates
    // of one document, never a mix of two.
    const double yenPerDollarEarlier = (1.0 / 1.25) / (1.0 / 160);
    const double yenPerDollarLater = (1.0 / 2) / (1.0 / 100);

    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::atomic<int> conversions{0};
    // std::thread rather than QThread: ThreadSanitizer sees its join.
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&] {
            while (!go.load())
                std::this_thread::yield();
            // At least a few rounds, even when the rereads end first.
            for (int round = 0; round < 200 || !stop.load(); ++round) {
                const double yenPerDollar = category.convert(Value(1, dollar), yen).number();
                if (yenPerDollar != yenPerDollarEarlier && yenPerDollar != yenPerDollarLater)
                    unexpected.fetch_add(1);
                const double dollarFactor = dollar.toDefault(1);
                if (dollarFactor != 0.8 && dollarFactor != 0.5)
                    unexpected.fetch_add(1);
                if (category.convert(Value(2, mark), category.defaultUnit()).number() != 2 * 0.5112918811962185)
                    unexpected.fetch_add(1);
                conversions.fetch_add(1);
            }
        });
    }

    // The threads race to the lazy first read, then meet the rereads.
    go = true;
    for (int i = 0; i < rereads; ++i)
        data->reloadRateTable(i % 2 ? earlier : later);
    stop = true;
    for (std::thread &thread : threads)
        thread.join();

    QCOMPARE(unexpected.load(), 0);
    QVERIFY(conversions.load() >= threadCount * 200);
    QVERIFY(data->tableLoaded);
}

void TestCurrencyThreads::conversionsWithoutTable_data()
{
    QTest::addColumn<bool>("lookEveryTime");

    QTest::newRow("looked at once a second") << false;
    QTest::newRow("looked at by every conversion") << true;
}

// Threads that convert while the cache file is damaged: every conversion of
// the dollar fails, the file is read once, and one message says so.
void TestCurrencyThreads::conversionsWithoutTable()
{
    QFETCH(bool, lookEveryTime);

    const QString path = cacheFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, " " + readFile(QFINDTESTDATA("data/eurofxref-earlier.xml"))));
    const UnitCategory category = createCurrencyCategory();
    auto *data = currencyData(category);
    if (lookEveryTime)
        data->cacheLookInterval = std::chrono::nanoseconds(0);
    const Value euro(1, category.defaultUnit());
    const Unit dollar = category.unit(Usd);

    MessageLog log;
    std::atomic<bool> go{false};
    std::atomic<int> converted{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < 500; ++round)
                converted.fetch_add(category.convert(euro, dollar).isValid());
        });
    }
    go = true;
    for (std::thread &thread : threads)
        thread.join();

    QCOMPARE(converted.load(), 0);
    QCOMPARE(data->cacheReads.load(), 1u);
    QCOMPARE(log.texts(QtCriticalMsg).size(), 1);
    QVERIFY(!data->tableLoaded);
    QFile::remove(path);
}

QTEST_GUILESS_MAIN(TestCurrencyThreads)
#include "tst_currencythreads.moc"
