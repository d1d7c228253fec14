// The library under threads: a race to the first Converter, then every kind
// of lookup, conversion, rounding and formatting in many threads at once while
// another thread keeps re-reading the exchange-rate table, and queries read in
// many threads while the reader's names are built. Built for
// ThreadSanitizer too (./build.sh tsan): std::thread, whose start and join the
// sanitizer follows, and work bounded by counts, not by time.
#include "reliabilitysupport.h"

#include "../currency/currencytestsupport.h"

#include "core/unit_p.h"
#include "core/unitcategory_p.h"

#include <tesmara/converter.h>
#include <tesmara/query.h>
#include <tesmara/value.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace Tesmara;
using namespace CurrencyTest;

namespace
{

// What a thread found wrong; the first report is kept whole.
class Failures
{
public:
    void add(const QString &what)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        if (m_count++ == 0)
            m_first = what;
    }
    int count() const
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        return m_count;
    }
    QByteArray first() const
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        return m_first.toUtf8();
    }

private:
    mutable std::mutex m_mutex;
    int m_count = 0;
    QString m_first;
};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Lets every thread start at once, so that they meet in the code under test.
void waitFor(const std::atomic<bool> &go)
{
    while (!go.load())
        std::this_thread::yield();
}

// What one unit gives when the process has a single thread.
struct Expected {
    Unit unit;
    const UnitPrivate *bySymbol; // Converter::unit of the symbol: a unit of the lowest category id
    const UnitCategoryPrivate *categoryBySymbol;
    double amount;
    double roundTrip; // to the default unit and back; currencies are checked on their own
    double rounded;
    QString text;
    QString symbolText;
};

QList<Expected> expectationsOf(const Converter &converter)
{
    QList<Expected> expected;
    int index = 0;
    for (const UnitCategory &category : converter.categories()) {
        for (const Unit &unit : category.units()) {
            const Value value(1234.5678 + index++, unit);
            Value rounded = value;
            rounded.round(3);
            const bool currency = category.id() == CurrencyCategory;
            expected.append({unit, UnitPrivate::get(converter.unit(unit.symbol())),
                             UnitCategoryPrivate::get(converter.categoryForUnit(unit.symbol())), value.number(),
                             currency ? 0.0 : value.convertTo(QString()).convertTo(unit).number(), rounded.number(),
                             value.toString(0, 'f', 4), value.toSymbolString()});
        }
    }
    return expected;
}

// The same work as expectationsOf() in a thread of its own, compared bit for
// bit. Some values are kept, for another thread to drop.
void sweep(const QList<Expected> &expected, std::vector<Value> &kept, Failures &failures)
{
    const Converter converter;
    for (const Expected &e : expected) {
        const Unit unit = e.unit; // shared by every thread: the counts change all the time
        const QString where = unit.symbol() + QLatin1Char(' ');
        if (UnitPrivate::get(converter.unit(unit.id())) != UnitPrivate::get(unit)
            || UnitPrivate::get(unit.category().unit(unit.id())) != UnitPrivate::get(unit))
            failures.add(where + QStringLiteral("not found by its id"));
        if (UnitPrivate::get(converter.unit(unit.symbol())) != e.bySymbol
            || UnitCategoryPrivate::get(converter.categoryForUnit(unit.symbol())) != e.categoryBySymbol)
            failures.add(where + QStringLiteral("found differently by its symbol"));

        const Value value(e.amount, unit);
        if (unit.categoryId() != CurrencyCategory
            && !sameBits(value.convertTo(QString()).convertTo(unit).number(), e.roundTrip))
            failures.add(where + QStringLiteral("converts differently"));
        Value rounded = value;
        rounded.round(3);
        if (!sameBits(rounded.number(), e.rounded) || !sameBits(value.number(), e.amount))
            failures.add(where + QStringLiteral("rounds differently"));
        if (value.toString(0, 'f', 4) != e.text || value.toSymbolString() != e.symbolText)
            failures.add(where + QStringLiteral("formats differently"));
        if (kept.size() < 64)
            kept.push_back(rounded);
    }
}

// One euro in dollars, one dollar in yen and the dollar's factor must each
// be what one of the two documents gives, never a mix, never NaN.
struct RatePair {
    double dollarsPerEuro;
    double yen;
};
constexpr RatePair EarlierRates{1.25, 160};
constexpr RatePair LaterRates{2, 100};

void checkCurrencies(const Converter &converter, Failures &failures)
{
    const Unit euro = converter.unit(Eur);
    const Unit dollar = converter.unit(Usd);
    const Unit yen = converter.unit(Jpy);
    const auto isOneOf = [](double actual, double earlier, double later) {
        return actual == earlier || actual == later;
    };
    const auto yenPerDollar = [](const RatePair &rates) { return (1.0 / rates.dollarsPerEuro) / (1.0 / rates.yen); };

    const double dollars = Value(1, euro).convertTo(QStringLiteral("USD")).number();
    if (!isOneOf(dollars, EarlierRates.dollarsPerEuro, LaterRates.dollarsPerEuro))
        failures.add(QStringLiteral("1 EUR gave %1 USD").arg(dollars));
    const double yens = converter.convert(Value(1, dollar), yen).number();
    if (!isOneOf(yens, yenPerDollar(EarlierRates), yenPerDollar(LaterRates)))
        failures.add(QStringLiteral("1 USD gave %1 JPY").arg(yens));
    const double factor = dollar.toDefault(1);
    if (!isOneOf(factor, 1 / EarlierRates.dollarsPerEuro, 1 / LaterRates.dollarsPerEuro))
        failures.add(QStringLiteral("the dollar's factor was %1").arg(factor));
}

} // namespace

class TestStress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void raceToTheFirstConverter(); // first: nothing before it may build the registry
    void everythingAtOnce_data();
    void everythingAtOnce();
    void queriesAtOnce();

private:
    QTemporaryDir m_home;
    QString m_earlier;
    QString m_later;
};

void TestStress::initTestCase()
{
    QVERIFY(useTemporaryHome(m_home));
    m_earlier = m_home.filePath(QStringLiteral("earlier.xml"));
    m_later = m_home.filePath(QStringLiteral("later.xml"));
    QVERIFY(Reliability::writeFile(m_earlier, Reliability::rateDocument({{"USD", "1.25"}, {"JPY", "160"}})));
    QVERIFY(Reliability::writeFile(m_later, Reliability::rateDocument({{"USD", "2"}, {"JPY", "100"}})));
    // The first currency conversion reads the earlier document as the cache file.
    QVERIFY(installCacheFile(m_earlier));
}

void TestStress::raceToTheFirstConverter()
{
    constexpr int threadCount = 16;
    std::atomic<bool> go{false};
    std::vector<std::vector<const UnitCategoryPrivate *>> seen(threadCount);
    std::vector<std::vector<int>> ids(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            waitFor(go);
            const Converter converter;
            for (const UnitCategory &category : converter.categories()) {
                seen[i].push_back(UnitCategoryPrivate::get(category));
                ids[i].push_back(category.id());
            }
        });
    }
    go = true;
    for (std::thread &thread : threads)
        thread.join();

    std::vector<int> expectedIds(29);
    for (int id = 0; id < 29; ++id)
        expectedIds[id] = id;
    QCOMPARE(ids.front(), expectedIds);
    // The same category objects everywhere: the registry was built once.
    for (int i = 0; i < threadCount; ++i)
        QCOMPARE(seen[i], seen.front());
}

void TestStress::everythingAtOnce_data()
{
    QTest::addColumn<int>("threadCount");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("rereads");

    QTest::newRow("16 threads") << 16 << 40 << 200;
    QTest::newRow("3 threads, more rounds each") << 3 << 120 << 500;
}

void TestStress::everythingAtOnce()
{
    QFETCH(int, threadCount);
    QFETCH(int, rounds);
    QFETCH(int, rereads);

    const Converter converter;
    const UnitCategory currency = converter.category(CurrencyCategory);
    auto *rates = currencyData(currency);
    // Settle the lazy first read on the earlier document before the race.
    QCOMPARE(Value(1, converter.unit(Eur)).convertTo(QStringLiteral("USD")).number(), EarlierRates.dollarsPerEuro);
    const QList<Expected> expected = expectationsOf(converter);
    QCOMPARE(expected.size(), 559);

    Failures failures;
    std::atomic<bool> go{false};
    std::atomic<int> running{threadCount};
    std::atomic<int> reread{0};
    std::vector<std::vector<Value>> kept(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            waitFor(go);
            for (int round = 0; round < rounds; ++round) {
                sweep(expected, kept[i], failures);
                checkCurrencies(Converter(), failures);
            }
            running.fetch_sub(1);
        });
    }
    // New rates keep arriving while the others convert, as after downloads.
    threads.emplace_back([&] {
        waitFor(go);
        for (int i = 0; i < rereads || running.load() > 0; ++i) {
            if (!rates->readRateTable(i % 2 ? m_earlier : m_later))
                failures.add(QStringLiteral("a rate document did not read"));
            reread.fetch_add(1);
            checkCurrencies(converter, failures);
        }
    });

    go = true;
    for (std::thread &thread : threads)
        thread.join();

    QVERIFY2(failures.count() == 0, failures.first().constData());
    QVERIFY(reread.load() >= rereads);
    // Values made in the other threads are dropped here.
    kept.clear();
    QVERIFY(rates->readRateTable(m_earlier));
}

// The first forgiving reading builds the reader's names; every thread must
// see them whole, and read each query as the others do.
void TestStress::queriesAtOnce()
{
    const QStringList queries{QStringLiteral("5 km in mi"),        QStringLiteral("100 degree Celsius to F"),
                              QStringLiteral("5 Mile in km"),      QStringLiteral("3 ft 2 in to cm"),
                              QStringLiteral("10 kilomter"),       QStringLiteral("5 \u03bcm in nm"),
                              QStringLiteral("1 gb in kB"),        QStringLiteral("10 N")};
    // What a thread read: the error, the unit and the amount of each query,
    // and the suggestions and completions as text.
    using Readings = std::vector<QString>;
    const auto readAll = [&queries] {
        const Query reader(QLocale::c());
        Readings readings;
        for (const QString &text : queries) {
            const QueryResult result = reader.read(text);
            readings.push_back(QStringLiteral("%1 %2 %3 %4")
                                   .arg(result.error())
                                   .arg(result.unit().id())
                                   .arg(result.amount())
                                   .arg(result.suggestions().join(QLatin1Char(','))));
        }
        readings.push_back(reader.completions(QStringLiteral("kil"), 5).join(QLatin1Char(',')));
        return readings;
    };

    constexpr int threadCount = 8;
    std::atomic<bool> go{false};
    std::vector<Readings> seen(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            waitFor(go);
            for (int round = 0; round < 20; ++round)
                seen[i] = readAll();
        });
    }
    go = true;
    for (std::thread &thread : threads)
        thread.join();

    const Readings alone = readAll();
    for (const Readings &readings : seen)
        QCOMPARE(readings, alone);
}

QTEST_GUILESS_MAIN(TestStress)
#include "tst_stress.moc"
