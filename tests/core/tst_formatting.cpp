// Formatting amounts with a unit's name or symbol, and rounding, with no
// translation installed (C locale): the texts are the source texts. The
// default locale may change between two calls on any thread; built for
// ThreadSanitizer too (./build.sh tsan), with std::thread.
#include "handbuilt_p.h"

#include <tesmara/value.h>

#include <QLocale>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

using namespace Tesmara;

namespace
{

// A thread that stays between the jobs it runs, as a server's worker does.
class Worker
{
public:
    Worker()
        : m_thread([this] { serve(); })
    {
    }
    ~Worker()
    {
        call(nullptr);
        m_thread.join();
    }
    // Runs job on the worker and returns when it is done; nullptr ends the worker.
    void call(std::function<void()> job)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_job = std::move(job);
        m_pending = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_pending; });
    }

private:
    void serve()
    {
        for (bool more = true; more;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_pending; });
            more = bool(m_job);
            if (more)
                m_job();
            m_pending = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job;
    bool m_pending = false;
    std::thread m_thread;
};

// Two ticks of the coarse clock: a thread other than the main one reads the
// default locale again at its first formatting in a new tick.
void waitForClockTicks()
{
    std::chrono::nanoseconds tick = std::chrono::milliseconds(1);
#ifdef CLOCK_MONOTONIC_COARSE
    timespec resolution;
    if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) == 0)
        tick = std::chrono::seconds(resolution.tv_sec) + std::chrono::nanoseconds(resolution.tv_nsec);
#endif
    std::this_thread::sleep_for(2 * tick);
}

} // namespace

class TestFormatting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toString_data();
    void toString();
    void toSymbolString_data();
    void toSymbolString();
    void percentFillIsNotAPlaceholder();
    void invalidValuesFormatToNull();
    void round_data();
    void round();
    void followsTheDefaultLocale_data();
    void followsTheDefaultLocale();

private:
    HandBuilt::Lengths lengths;
};

void TestFormatting::toString_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<QString>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("whole, plural") << 2.0 << 0 << 'g' << 0 << QChar(' ') << "2 kilometers";
    QTest::newRow("whole, singular") << 1.0 << 0 << 'g' << -1 << QChar(' ') << "1 kilometer";
    QTest::newRow("zero is plural") << 0.0 << 0 << 'g' << 0 << QChar(' ') << "0 kilometers";
    QTest::newRow("minus zero takes the integer path") << -0.0 << 0 << 'g' << 0 << QChar(' ') << "0 kilometers";
    QTest::newRow("negative one") << -1.0 << 0 << 'g' << 0 << QChar(' ') << "-1 kilometer";
    QTest::newRow("negative whole") << -2.0 << 0 << 'g' << 0 << QChar(' ') << "-2 kilometers";
    QTest::newRow("most negative") << -2147483648.0 << 0 << 'g' << 0 << QChar(' ') << "-2147483648 kilometers";
    QTest::newRow("lowest int32") << -2147483648.0 << 0 << 'g' << 0 << QChar(' ') << "-2147483648 kilometers";
    QTest::newRow("highest int32") << 2147483647.0 << 0 << 'g' << 0 << QChar(' ') << "2147483647 kilometers";
    QTest::newRow("width and fill ignored for whole amounts")
        << 2.0 << 12 << 'f' << 0 << QChar('*') << "2 kilometers";
    QTest::newRow("real") << 2.5 << 0 << 'g' << -1 << QChar(' ') << "2.5 kilometers";
    QTest::newRow("positive precision takes the real path") << 2.0 << 0 << 'f' << 2 << QChar(' ')
                                                           << "2.00 kilometers";
    QTest::newRow("beyond int32") << 3000000000.0 << 0 << 'g' << -1 << QChar(' ') << "3e+09 kilometers";
    QTest::newRow("below int32") << -2147483649.0 << 0 << 'f' << 0 << QChar(' ') << "-2147483649 kilometers";
    QTest::newRow("width and fill on the real path") << 2.5 << 6 << 'f' << 1 << QChar('*') << "***2.5 kilometers";
    QTest::newRow("NaN") << qQNaN() << 0 << 'g' << 0 << QChar(' ') << "nan kilometers";
    QTest::newRow("infinity") << inf << 0 << 'g' << 0 << QChar(' ') << "inf kilometers";
    QTest::newRow("minus infinity") << -inf << 0 << 'g' << 0 << QChar(' ') << "-inf kilometers";
}

void TestFormatting::toString()
{
    QFETCH(double, amount);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QChar, fill);
    QFETCH(QString, expected);
    QCOMPARE(lengths.kilometer.toString(amount, fieldWidth, format, precision, fill), expected);
}

void TestFormatting::toSymbolString_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 2.0 << 0 << 'g' << -1 << "2 km";
    QTest::newRow("real") << 2.26 << 0 << 'f' << 1 << "2.3 km";
    QTest::newRow("field width applies to whole numbers too") << 2.0 << 4 << 'g' << 0 << "   2 km";
    QTest::newRow("beyond int32") << 3000000000.0 << 0 << 'f' << 0 << "3000000000 km";
}

// A number padded with '%' must not turn into a placeholder for the symbol.
void TestFormatting::percentFillIsNotAPlaceholder()
{
    QCOMPARE(lengths.kilometer.toSymbolString(0.0, 12, 'f', 6, QLatin1Char('%')), "%%%%0.000000 km");
    QCOMPARE(lengths.kilometer.toString(0.5, 6, 'f', 1, QLatin1Char('%')), "%%%0.5 kilometers");
}

void TestFormatting::toSymbolString()
{
    QFETCH(double, amount);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QString, expected);
    QCOMPARE(lengths.kilometer.toSymbolString(amount, fieldWidth, format, precision), expected);
    QCOMPARE(Value(amount, lengths.kilometer).toSymbolString(fieldWidth, format, precision), expected);
}

void TestFormatting::invalidValuesFormatToNull()
{
    QVERIFY(Value(qQNaN(), lengths.kilometer).toString().isNull());
    QVERIFY(Value(1.0, lengths.blank).toString().isNull());
    QVERIFY(Value(1.0, Unit()).toSymbolString().isNull());
    QCOMPARE(Value(std::numeric_limits<double>::infinity(), lengths.kilometer).toString(), "inf kilometers");
}

void TestFormatting::round_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<uint>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("pi to 2") << 3.14159 << 2u << 3.14;
    QTest::newRow("half up") << 2.5 << 0u << 3.0;
    QTest::newRow("1.25 to 1") << 1.25 << 1u << 1.3;
    QTest::newRow("2.675 to 2") << 2.675 << 2u << 2.68;
    QTest::newRow("1.005 is below the half in binary") << 1.005 << 2u << 1.0;
    QTest::newRow("-1.24 to 1") << -1.24 << 1u << -1.2;
    QTest::newRow("-1.26 to 1") << -1.26 << 1u << -1.3;
    QTest::newRow("-2.5 to 0") << -2.5 << 0u << -2.0;
    QTest::newRow("-0.4 to 0") << -0.4 << 0u << 0.0;
    QTest::newRow("beyond 32 bits") << 3000000000.0 << 0u << 3000000000.0;
    QTest::newRow("many decimals") << 3.7 << 10u << 3.7;
    QTest::newRow("scaled beyond 2^53 stays") << 123456.789 << 12u << 123456.789;
    QTest::newRow("scale overflows") << 1.5 << 400u << 1.5;
    QTest::newRow("huge number stays") << 1e300 << 2u << 1e300;
    QTest::newRow("infinity stays") << std::numeric_limits<double>::infinity() << 2u
                                    << std::numeric_limits<double>::infinity();
}

void TestFormatting::round()
{
    QFETCH(double, amount);
    QFETCH(uint, decimals);
    QFETCH(double, expected);
    Value value(amount, lengths.kilometer);
    const double rounded = value.round(decimals).number();
    // Exact comparison: QCOMPARE on doubles is fuzzy.
    QVERIFY2(rounded == expected, qPrintable(QString::number(rounded, 'g', 17)));
    QCOMPARE(value.unit(), lengths.kilometer);
}

void TestFormatting::followsTheDefaultLocale_data()
{
    QTest::addColumn<bool>("formatOnWorker");
    QTest::newRow("formatting on the main thread, the default set on another") << false;
    QTest::newRow("formatting on another thread, the default set on the main one") << true;
}

// QLocale::setDefault() between two calls. The main thread, where Qt lets a
// program change the default while others run, formats with the new one at
// once; another thread from the next tick of the coarse clock on.
void TestFormatting::followsTheDefaultLocale()
{
    QFETCH(bool, formatOnWorker);
    const Value value(2.5, lengths.kilometer);
    Worker worker;
    const auto format = [&] {
        QString text;
        if (formatOnWorker)
            worker.call([&] { text = value.toString(); });
        else
            text = value.toString();
        return text;
    };
    const auto setDefault = [&](const QLocale &locale) {
        if (formatOnWorker) {
            QLocale::setDefault(locale);
            waitForClockTicks();
        } else {
            worker.call([&] { QLocale::setDefault(locale); });
        }
    };
    QCOMPARE(format(), "2.5 kilometers");
    setDefault(QLocale(QLocale::German));
    QCOMPARE(format(), "2,5 kilometers");
    setDefault(QLocale::c());
    QCOMPARE(format(), "2.5 kilometers");
}

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
