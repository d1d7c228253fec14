// How values and handles hold their units: a unit of the registry, which
// outlives them and which they do not count, and a unit built by hand, which
// they count. Every case ends with the units' reference counts where they
// started, so a reference taken and never given back, or given back twice,
// fails here; a unit freed while still in use is caught by AddressSanitizer,
// and the threads' work by ThreadSanitizer.
#include "handbuilt_p.h"

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <QTest>

#include <memory>
#include <thread>
#include <vector>

using namespace Tesmara;

namespace
{

enum class UnitSource { Registry, HandBuilt };

enum class Work {
    Make,
    Copy,
    AssignOverAnother,
    Move,
    RoundAlone,
    RoundSharedCopy,
    ConvertToUnit,
    ConvertByName,
    ConvertById,
    ConvertThroughConverter,
    KeepUnitOfDroppedValue,
};

int countOf(const Unit &unit)
{
    return UnitPrivate::get(unit)->ref.loadRelaxed();
}

// The count of the unit's category, read without a handle of its own.
int categoryCountOf(const Unit &unit)
{
    return UnitPrivate::get(unit)->category->ref.loadRelaxed();
}

// The kilometer and the meter, from the registry or from a category built by hand.
struct Units {
    explicit Units(UnitSource source)
    {
        if (source == UnitSource::HandBuilt) {
            lengths = std::make_unique<HandBuilt::Lengths>();
            kilometer = lengths->kilometer;
            meter = lengths->meter;
        } else {
            kilometer = Converter().unit(Kilometer);
            meter = Converter().unit(Meter);
        }
    }
    std::unique_ptr<HandBuilt::Lengths> lengths;
    Unit kilometer;
    Unit meter;
};

// Does the work on 2.5 km; true when the values came out as they should.
bool doWork(Work work, const Units &units)
{
    const Value value(2.5, units.kilometer);
    switch (work) {
    case Work::Make:
        return value.unit() == units.kilometer && value.number() == 2.5;
    case Work::Copy: {
        const Value copy(value);
        return copy == value;
    }
    case Work::AssignOverAnother: {
        Value other(1.0, units.meter);
        other = value;
        return other == value;
    }
    case Work::Move: {
        Value copy(value);
        const Value moved(std::move(copy));
        return moved == value && copy.isNull();
    }
    case Work::RoundAlone: {
        Value alone(2.5, units.kilometer);
        return alone.round(0).number() == 3.0 && alone.unit() == units.kilometer;
    }
    case Work::RoundSharedCopy: {
        Value copy(value);
        copy.round(0);
        return copy.number() == 3.0 && value.number() == 2.5 && copy.unit() == value.unit();
    }
    case Work::ConvertToUnit:
        return value.convertTo(units.meter).number() == 2500.0
            && units.kilometer.category().convert(value, units.meter).unit() == units.meter;
    case Work::ConvertByName:
        return value.convertTo(QStringLiteral("m")).number() == 2500.0;
    case Work::ConvertById:
        return value.convertTo(Meter).number() == 2500.0;
    case Work::ConvertThroughConverter:
        return Converter().convert(value, units.meter).convertTo(units.kilometer) == value;
    case Work::KeepUnitOfDroppedValue: {
        const Unit kept = Value(value).round(1).unit();
        return kept == units.kilometer && kept.toDefault(1) == 1000.0;
    }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(UnitSource)
Q_DECLARE_METATYPE(Work)

class TestValueLifetimes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void countsComeBack_data();
    void countsComeBack();
    void valueOutlivesOtherHandles_data();
    void valueOutlivesOtherHandles();
    void handlesCountOnlyUnitsOutsideTheRegistry_data();
    void handlesCountOnlyUnitsOutsideTheRegistry();
    void valuesDroppedInOtherThreads_data();
    void valuesDroppedInOtherThreads();
};

void TestValueLifetimes::countsComeBack_data()
{
    QTest::addColumn<UnitSource>("source");
    QTest::addColumn<Work>("work");
    const std::pair<const char *, Work> works[] = {
        {"make", Work::Make},
        {"copy", Work::Copy},
        {"assign over another", Work::AssignOverAnother},
        {"move", Work::Move},
        {"round alone", Work::RoundAlone},
        {"round a shared copy", Work::RoundSharedCopy},
        {"convert to a unit", Work::ConvertToUnit},
        {"convert by name", Work::ConvertByName},
        {"convert by id", Work::ConvertById},
        {"convert through a converter", Work::ConvertThroughConverter},
        {"keep the unit of a dropped value", Work::KeepUnitOfDroppedValue},
    };
    for (const auto &[name, work] : works) {
        QTest::addRow("registry, %s", name) << UnitSource::Registry << work;
        QTest::addRow("built by hand, %s", name) << UnitSource::HandBuilt << work;
    }
}

void TestValueLifetimes::countsComeBack()
{
    QFETCH(UnitSource, source);
    QFETCH(Work, work);
    const Units units(source);
    const int kilometers = countOf(units.kilometer);
    const int meters = countOf(units.meter);
    QVERIFY(doWork(work, units));
    QCOMPARE(countOf(units.kilometer), kilometers);
    QCOMPARE(countOf(units.meter), meters);
}

void TestValueLifetimes::valueOutlivesOtherHandles_data()
{
    QTest::addColumn<bool>("detach");
    QTest::newRow("the value itself") << false;
    QTest::newRow("a copy detached by round()") << true;
}

// The category and every other handle on a unit built by hand go first; the
// value is then the unit's only owner and must still answer from its data.
void TestValueLifetimes::valueOutlivesOtherHandles()
{
    QFETCH(bool, detach);
    Value last;
    {
        const HandBuilt::Lengths lengths;
        const Value value(2.75, lengths.kilometer);
        last = value;
        if (detach)
            last.round(0);
    }
    QVERIFY(last.isValid());
    QCOMPARE(last.number(), detach ? 3.0 : 2.75);
    QCOMPARE(last.unit().symbol(), QStringLiteral("km"));
    QCOMPARE(last.unit().toDefault(1), 1000.0);
    QCOMPARE(last.toSymbolString(), detach ? QStringLiteral("3 km") : QStringLiteral("2.75 km"));
    QCOMPARE(countOf(last.unit()), 2); // the value's count and the handle just made
    Value copy = last;
    copy.round(0);
    QCOMPARE(copy.toString(), QStringLiteral("3 kilometers"));
}

void TestValueLifetimes::handlesCountOnlyUnitsOutsideTheRegistry_data()
{
    QTest::addColumn<UnitSource>("source");
    QTest::addColumn<int>("countPerHandle");
    QTest::newRow("registry: no count") << UnitSource::Registry << 0;
    QTest::newRow("built by hand: one each") << UnitSource::HandBuilt << 1;
}

// Value::unit(), lookups and Unit::category() hand out handles of their own;
// those on the registry's units and categories take no count, so that
// threads that convert at once write nothing that the others read.
void TestValueLifetimes::handlesCountOnlyUnitsOutsideTheRegistry()
{
    QFETCH(UnitSource, source);
    QFETCH(int, countPerHandle);
    const Units units(source);
    const Value value(1.0, units.kilometer);
    const int before = countOf(units.kilometer);
    const int categoryBefore = categoryCountOf(units.kilometer);
    {
        const Unit handle = value.unit();
        Unit copy;
        copy = handle;
        const UnitCategory category = copy.category();
        QCOMPARE(countOf(units.kilometer), before + 2 * countPerHandle);
        QVERIFY(!category.isNull());
        QCOMPARE(categoryCountOf(units.kilometer), categoryBefore + countPerHandle);
        if (source == UnitSource::Registry) {
            const Converter converter;
            const Unit found = converter.unit(Kilometer);
            const Unit named = converter.unit(QStringLiteral("km"));
            const UnitCategory length = converter.category(LengthCategory);
            QVERIFY(found == units.kilometer && named == units.kilometer && !length.isNull());
            QCOMPARE(countOf(units.kilometer), before);
            QCOMPARE(categoryCountOf(units.kilometer), categoryBefore);
        }
    }
    QCOMPARE(countOf(units.kilometer), before);
    QCOMPARE(categoryCountOf(units.kilometer), categoryBefore);
}

void TestValueLifetimes::valuesDroppedInOtherThreads_data()
{
    QTest::addColumn<UnitSource>("source");
    QTest::newRow("registry") << UnitSource::Registry;
    QTest::newRow("built by hand") << UnitSource::HandBuilt;
}

// Threads make values on units that all of them share, some rounded and
// converted, and keep them; each thread of the next round first drops what
// its predecessor kept, and the main thread drops the last round's values.
void TestValueLifetimes::valuesDroppedInOtherThreads()
{
    QFETCH(UnitSource, source);
    const Units units(source);
    const int kilometers = countOf(units.kilometer);
    const int meters = countOf(units.meter);
    constexpr int threadCount = 8;
    constexpr int valueCount = 200;
    std::vector<std::vector<Value>> kept(threadCount);
    bool allConverted = true;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::thread> threads;
        std::vector<char> converted(threadCount, 1);
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([&, i] {
                std::vector<Value> &mine = kept[size_t(i)];
                mine.clear();
                for (int n = 0; n < valueCount; ++n) {
                    Value value(n, units.kilometer);
                    const Value meters = value.convertTo(units.meter);
                    converted[size_t(i)] &= meters.number() == n * 1000.0;
                    if (n % 2)
                        value.round(0);
                    mine.push_back(value);
                    mine.push_back(meters);
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        for (const char ok : converted)
            allConverted = allConverted && ok;
        QCOMPARE(kept.back().size(), size_t(2 * valueCount));
    }
    QVERIFY(allConverted);
    kept.clear();
    QCOMPARE(countOf(units.kilometer), kilometers);
    QCOMPARE(countOf(units.meter), meters);
}

QTEST_GUILESS_MAIN(TestValueLifetimes)
#include "tst_valuelifetimes.moc"
