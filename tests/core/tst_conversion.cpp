// Prepared conversions: to the last bit what UnitCategory::convert() gives on
// a Value, for every pair of units of every category, one number at a time,
// over arrays and in place; null pairs; and currency arrays that read the
// rates of one table while another is applied. Built for ThreadSanitizer too
// (./build.sh tsan): std::thread, and work bounded by counts.
#include "handbuilt_p.h"

#include "core/elementwise_p.h"

#include "../currency/currencytestsupport.h"

#include <tesmara/conversion.h>
#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <QDebug>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <tuple>
#include <vector>

using namespace Tesmara;
using namespace CurrencyTest;

namespace
{

// The same bits; any NaN for a NaN, since which of two NaN operands a
// multiplication passes on is the compiler's choice of operand order (a
// currency without a rate has a NaN factor).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// The special values, the offsets of the temperature scales, numbers near
// the ends of the range, and a ramp long enough for several vector steps.
std::vector<double> amounts()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> all = {0.0, -0.0, 1.0, -1.0, 2.5, 0.1, 1234.5678, -273.15, 273.15, -459.67, 373.15, 7.5,
                               std::numeric_limits<double>::denorm_min(), 1e-310, 1e300, -1e300, 7e22, inf, -inf,
                               qQNaN()};
    for (int i = 0; i < 21; ++i)
        all.push_back(i * 3.7 - 20);
    return all;
}

double valuePath(const Unit &from, const Unit &to, double amount)
{
    return from.category().convert(Value(amount, from), to).number();
}

// The first element where the three ways of the conversion and the Value
// path disagree, or an empty text.
QByteArray firstDifference(const Conversion &conversion, const std::vector<double> &values)
{
    const Unit from = conversion.sourceUnit();
    const Unit to = conversion.targetUnit();
    std::vector<double> results(values.size());
    conversion.convert(values.data(), results.data(), qsizetype(values.size()));
    std::vector<double> inPlace = values;
    conversion.convert(inPlace.data(), qsizetype(inPlace.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double expected = valuePath(from, to, values[i]);
        if (!sameBits(conversion.convert(values[i]), expected) || !sameBits(results[i], expected)
            || !sameBits(inPlace[i], expected)) {
            return (from.symbol() + QStringLiteral(" to ") + to.symbol()).toUtf8() + " of "
                + QByteArray::number(values[i], 'g', 17) + ": " + QByteArray::number(expected, 'g', 17)
                + " on the Value path, " + QByteArray::number(conversion.convert(values[i]), 'g', 17) + " / "
                + QByteArray::number(results[i], 'g', 17) + " / " + QByteArray::number(inPlace[i], 'g', 17)
                + " as one number / an array / in place";
        }
    }
    return QByteArray();
}

// USD 1.25, JPY 160 and USD 2, JPY 100: one dollar in yen by each document.
constexpr double YenPerDollarEarlier = (1.0 / 1.25) / (1.0 / 160);
constexpr double YenPerDollarLater = (1.0 / 2) / (1.0 / 100);

} // namespace

class TestConversion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyPairGivesTheBitsOfTheValuePath();
    void arraysOfEveryLength_data();
    void arraysOfEveryLength();
    void everyVectorWidthGivesTheSameBits();
    void everyVectorWidthCountsAlike();
    void ordinaryAmountsKeepThePlainBits();
    void everyUnitToItselfKeepsTheNumber();
    void noOverflowOnTheWay_data();
    void noOverflowOnTheWay();
    void pairsThatCannotConvert_data();
    void pairsThatCannotConvert();
    void copiesShareTheUnits();
    void keepsAHandBuiltCategory();
    void currencyTakesEachNewTable();
    void currencyArraysReadOneTable_data();
    void currencyArraysReadOneTable();

private:
    QTemporaryDir m_home;
};

void TestConversion::initTestCase()
{
    // The registry's currencies read the bank's daily document at their first conversion.
    QVERIFY(useTemporaryHome(m_home));
    QVERIFY(installCacheFile(QFINDTESTDATA("../currency/data/eurofxref-daily.xml")));
}

void TestConversion::everyPairGivesTheBitsOfTheValuePath()
{
    const Converter converter;
    QCOMPARE(Value(1, Eur).convertTo(Usd).number(), 1.0887); // the table is loaded
    const QList<UnitCategory> categories = converter.categories();
    QCOMPARE(categories.size(), 29);
    const std::vector<double> values = amounts();
    int units = 0;
    for (const UnitCategory &category : categories) {
        const QList<Unit> all = category.units();
        units += int(all.size());
        for (const Unit &from : all) {
            for (const Unit &to : all) {
                const Conversion conversion(from, to);
                QVERIFY(!conversion.isNull());
                const QByteArray difference = firstDifference(conversion, values);
                QVERIFY2(difference.isEmpty(), difference.constData());
            }
        }
    }
    QCOMPARE(units, 559);
}

void TestConversion::arraysOfEveryLength_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("km to mi: factors") << int(Kilometer) << int(Mile);
    QTest::newRow("°C to °F: formulas") << int(DegreeCelsius) << int(DegreeFahrenheit);
    QTest::newRow("K to °F: a factor, then a formula") << int(Kelvin) << int(DegreeFahrenheit);
    QTest::newRow("°Rø to R: a formula, then a factor") << int(DegreeRomer) << int(Rankine);
    QTest::newRow("dBm to W: a formula of the math library") << int(DecibelMilliwatt) << int(Watt);
    QTest::newRow("EUR to JPY: rates") << int(Eur) << int(Jpy);
}

// Each length and start in an array, from empty to past the blocks of the
// formulas; nothing outside the results may change.
void TestConversion::arraysOfEveryLength()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const Converter converter;
    const Conversion conversion(converter.unit(UnitId(from)), converter.unit(UnitId(to)));
    QVERIFY(!conversion.isNull());
    std::vector<int> lengths;
    for (int length = 0; length <= 40; ++length)
        lengths.push_back(length);
    lengths.insert(lengths.end(), {511, 512, 513, 1024, 1025, 2000});
    constexpr double Untouched = -12345.678;
    for (const int length : lengths) {
        for (int start = 0; start < 3; ++start) {
            std::vector<double> values(size_t(length + 6));
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = double(i) * 1.25 - 40;
            std::vector<double> results(values.size(), Untouched);
            std::vector<double> inPlace = values;
            conversion.convert(values.data() + start, results.data() + start, length);
            conversion.convert(inPlace.data() + start, length);
            for (int i = 0; i < int(values.size()); ++i) {
                const bool inside = i >= start && i < start + length;
                const double expected = inside ? conversion.convert(values[size_t(i)]) : Untouched;
                QVERIFY2(sameBits(results[size_t(i)], expected) && sameBits(inPlace[size_t(i)], inside ? expected : values[size_t(i)]),
                         qPrintable(QStringLiteral("length %1, start %2, element %3").arg(length).arg(start).arg(i)));
            }
        }
    }
}

// Runs the loop of each vector width over every length of values, disjoint
// and in place; the first result that is not formula's for its number.
template<typename Formula>
QByteArray firstLoopDifference(const std::vector<double> &values, Formula formula)
{
    using Loop = void (*)(const double *, double *, std::size_t, Formula);
    std::vector<std::pair<const char *, Loop>> loops = {{"plain", mapElements<Formula>}};
#ifdef TESMARA_HAVE_VECTOR_DISPATCH
    if (__builtin_cpu_supports("avx2"))
        loops.push_back({"AVX2", mapElementsAvx2<Formula>});
    if (__builtin_cpu_supports("avx512f"))
        loops.push_back({"AVX-512", mapElementsAvx512<Formula>});
#endif
    for (const auto &[name, loop] : loops) {
        for (std::size_t length = 0; length <= values.size(); ++length) {
            std::vector<double> results(length);
            std::vector<double> inPlace(values.begin(), values.begin() + qsizetype(length));
            loop(values.data(), results.data(), length, formula);
            loop(inPlace.data(), inPlace.data(), length, formula);
            for (std::size_t i = 0; i < length; ++i) {
                if (!sameBits(results[i], formula(values[i])) || !sameBits(inPlace[i], results[i]))
                    return name + QByteArray(" loop, length ") + QByteArray::number(qulonglong(length))
                        + ", element " + QByteArray::number(qulonglong(i));
            }
        }
    }
    return QByteArray();
}

// The loops for AVX2 and AVX-512 that the processor does not take here, and
// the plain one, as one number at a time: a factor pair and a formula.
void TestConversion::everyVectorWidthGivesTheSameBits()
{
    std::vector<double> values = amounts();
    for (int i = 0; i < 60; ++i)
        values.push_back(i * 0.37 - 11);
    const QByteArray byFactors = firstLoopDifference(values, [](double x) { return x * 1000.0 / 1609.34; });
    QVERIFY2(byFactors.isEmpty(), byFactors.constData());
    const QByteArray byFormula = firstLoopDifference(values, [](double x) { return ((x * 9) / 5) - 459.67; });
    QVERIFY2(byFormula.isEmpty(), byFormula.constData());
}

// Amounts whose product with the source's factor stays a normal number
// convert as the two plain steps do, to the bit.
void TestConversion::ordinaryAmountsKeepThePlainBits()
{
    const Converter converter;
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 2.5, 1234.5678, 1e-5, 1e10, 7e22, -3.3e-12};
    for (int i = 0; i < 37; ++i)
        values.push_back(i * 1.7 - 30);
    for (const UnitCategory &category : converter.categories()) {
        for (const Unit &from : category.units()) {
            for (const Unit &to : category.units()) {
                if (from == to)
                    continue;
                const Conversion conversion(from, to);
                for (const double value : values) {
                    const double plain = to.fromDefault(from.toDefault(value));
                    QVERIFY2(sameBits(valuePath(from, to, value), plain) && sameBits(conversion.convert(value), plain),
                             qPrintable(QStringLiteral("%1 %2 in %3").arg(value).arg(from.symbol(), to.symbol())));
                }
            }
        }
    }
}

void TestConversion::everyUnitToItselfKeepsTheNumber()
{
    const Converter converter;
    const std::vector<double> values = amounts();
    for (const UnitCategory &category : converter.categories()) {
        for (const Unit &unit : category.units()) {
            const Conversion conversion(unit, unit);
            std::vector<double> results(values.size());
            conversion.convert(values.data(), results.data(), qsizetype(values.size()));
            for (std::size_t i = 0; i < values.size(); ++i) {
                QVERIFY2(sameBits(valuePath(unit, unit, values[i]), values[i]) && sameBits(results[i], values[i]),
                         qPrintable(QStringLiteral("%1 %2").arg(values[i]).arg(unit.symbol())));
            }
        }
    }
}

void TestConversion::noOverflowOnTheWay_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    const double none = qQNaN();
    QTest::newRow("1e300 pc in ly") << 1e300 << int(Parsec) << int(LightYear) << 3.2615637771674337e300;
    QTest::newRow("-1e300 pc in ly") << -1e300 << int(Parsec) << int(LightYear) << -3.2615637771674337e300;
    QTest::newRow("1e308 ly in pc") << 1e308 << int(LightYear) << int(Parsec) << 3.0660139378555e307;
    QTest::newRow("1e-300 nm in pm: the product underflows") << 1e-300 << int(NanometerLength) << int(Picometer) << 1e-297;
    QTest::newRow("1e-310 pm in nm: a subnormal answer") << 1e-310 << int(Picometer) << int(NanometerLength) << 1e-313;
    QTest::newRow("1e307 pc in mm: beyond the range") << 1e307 << int(Parsec) << int(Millimeter) << none;
    QTest::newRow("1e300 km in pm: beyond the range") << 1e300 << int(Kilometer) << int(Picometer) << none;
    QTest::newRow("1e-300 pm in km: below the range") << 1e-300 << int(Picometer) << int(Kilometer) << 0.0;
}

// The answer wherever it is a double, whatever the steps' product; NaN,
// an invalid value, where it is none.
void TestConversion::noOverflowOnTheWay()
{
    QFETCH(double, amount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    const Converter converter;
    const Unit source = converter.unit(UnitId(from));
    const Unit target = converter.unit(UnitId(to));
    const Value converted = Value(amount, source).convertTo(target);
    const Conversion conversion(source, target);
    // In a block of ordinary numbers, into another array and in place.
    double array[600];
    std::fill(std::begin(array), std::end(array), 1.0);
    array[300] = amount;
    double results[600];
    conversion.convert(array, results, 600);
    conversion.convert(array, 600);
    for (const double result : {converted.number(), conversion.convert(amount), results[300], array[300]}) {
        if (std::isnan(expected))
            QVERIFY(std::isnan(result));
        else if (std::fpclassify(expected) == FP_SUBNORMAL)
            QVERIFY(std::abs(result - expected) < 1e-3 * expected);
        else
            QCOMPARE(result, expected);
    }
    QCOMPARE(converted.isValid(), !std::isnan(expected));
    QCOMPARE(array[0], conversion.convert(1.0));
    QCOMPARE(results[599], conversion.convert(1.0));
}

// The loops that count the numbers outside a range, at each vector width:
// the same count, and the same bits for the numbers they convert.
void TestConversion::everyVectorWidthCountsAlike()
{
    std::vector<double> values = amounts();
    for (int i = 0; i < 60; ++i)
        values.push_back(i * 0.37 - 11);
    const auto formula = [](double x) { return x * 1000.0 / 1609.34; };
    const auto outside = [](double x) { return int(!(std::abs(x) < 100.0)) & int(x != 0.0); };
    using Count = std::size_t (*)(const double *, std::size_t, decltype(outside));
    using MapCounting = std::size_t (*)(const double *, double *, std::size_t, decltype(formula), decltype(outside));
    std::vector<std::tuple<const char *, Count, MapCounting>> loops = {
        {"plain", countElements<decltype(outside)>, mapDisjointElementsCounting<decltype(formula), decltype(outside)>}};
#ifdef TESMARA_HAVE_VECTOR_DISPATCH
    if (__builtin_cpu_supports("avx2"))
        loops.emplace_back("AVX2", countElementsAvx2<decltype(outside)>,
                           mapDisjointElementsCountingAvx2<decltype(formula), decltype(outside)>);
    if (__builtin_cpu_supports("avx512f"))
        loops.emplace_back("AVX-512", countElementsAvx512<decltype(outside)>,
                           mapDisjointElementsCountingAvx512<decltype(formula), decltype(outside)>);
#endif
    for (const auto &[name, count, mapCounting] : loops) {
        for (std::size_t length = 0; length <= values.size(); ++length) {
            const auto expected = std::size_t(std::count_if(values.begin(), values.begin() + qsizetype(length), outside));
            std::vector<double> results(length);
            QVERIFY2(count(values.data(), length, outside) == expected, name);
            QVERIFY2(mapCounting(values.data(), results.data(), length, formula, outside) == expected, name);
            for (std::size_t i = 0; i < length; ++i)
                QVERIFY2(sameBits(results[i], formula(values[i])), name);
        }
    }
}

void TestConversion::pairsThatCannotConvert_data()
{
    const Converter converter;
    QTest::addColumn<Unit>("from");
    QTest::addColumn<Unit>("to");
    QTest::newRow("two null units") << Unit() << Unit();
    QTest::newRow("a null source") << Unit() << converter.unit(Mile);
    QTest::newRow("a null target") << converter.unit(Kilometer) << Unit();
    QTest::newRow("two categories") << converter.unit(Kilometer) << converter.unit(Kilogram);
    QTest::newRow("a unit of no category") << converter.unit(Meter)
                                           << HandBuilt::makeUnit(Kilometer, 1000, "km", "kilometers", "kilometer",
                                                                  "km");
}

// NaN, which no column of results can be taken for.
void TestConversion::pairsThatCannotConvert()
{
    QFETCH(Unit, from);
    QFETCH(Unit, to);
    QVERIFY(from.category().convert(Value(2.5, from), to).isNull());
    const Conversion conversion(from, to);
    QVERIFY(conversion.isNull());
    QVERIFY(conversion.sourceUnit().isNull() && conversion.targetUnit().isNull());
    QVERIFY(std::isnan(conversion.convert(2.5)));
    double values[3] = {1, 2, 3};
    double results[3] = {9, 9, 9};
    conversion.convert(values, results, 0);
    conversion.convert(values, results, -1);
    QCOMPARE(results[0], 9.0);
    conversion.convert(values, results, 2);
    QVERIFY(std::isnan(results[0]) && std::isnan(results[1]));
    QCOMPARE(results[2], 9.0);
    conversion.convert(values, 3);
    QVERIFY(std::all_of(values, values + 3, [](double value) { return std::isnan(value); }));
}

void TestConversion::copiesShareTheUnits()
{
    const Converter converter;
    QVERIFY(Conversion().isNull());
    Conversion conversion(converter.unit(Kilometer), converter.unit(Mile));
    const Conversion copy = conversion;
    QCOMPARE(copy.sourceUnit(), converter.unit(Kilometer));
    QCOMPARE(copy.targetUnit(), converter.unit(Mile));
    QCOMPARE(copy.convert(5), Value(5, Kilometer).convertTo(Mile).number());
    Conversion moved = std::move(conversion);
    QVERIFY(conversion.isNull());
    QVERIFY(!moved.isNull());
    moved.swap(conversion);
    QVERIFY(moved.isNull() && !conversion.isNull());

    QString text;
    QDebug(&text) << copy << Conversion();
    QCOMPARE(text, QStringLiteral("Tesmara::Conversion(\"km\", \"mi\") Tesmara::Conversion() "));
}

// A category built by hand goes with its last handle; a conversion is one.
void TestConversion::keepsAHandBuiltCategory()
{
    Conversion conversion;
    {
        const HandBuilt::Lengths lengths;
        conversion = Conversion(lengths.kilometer, lengths.furlong);
    }
    const double expected = 2.5 * 1000.0 / 201.168;
    QCOMPARE(conversion.convert(2.5), expected);
    double values[2] = {2.5, 2.5};
    conversion.convert(values, 2);
    QCOMPARE(values[1], expected);
    QCOMPARE(conversion.targetUnit().category().defaultUnit().symbol(), QStringLiteral("m"));
}

// The rates are read at each call, not when the conversion was made.
void TestConversion::currencyTakesEachNewTable()
{
    QVERIFY(installCacheFile(QFINDTESTDATA("../currency/data/eurofxref-earlier.xml")));
    const UnitCategory category = createCurrencyCategory();
    const Conversion dollarsToYen(category.unit(Usd), category.unit(Jpy));
    QCOMPARE(dollarsToYen.convert(1), YenPerDollarEarlier); // the first conversion reads the cache file
    QVERIFY(currencyData(category)->readRateTable(QFINDTESTDATA("../currency/data/eurofxref-later.xml")));
    QCOMPARE(dollarsToYen.convert(1), YenPerDollarLater);
    double dollars[2] = {1, 1};
    dollarsToYen.convert(dollars, 2);
    QCOMPARE(dollars[1], YenPerDollarLater);
}

void TestConversion::currencyArraysReadOneTable_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one number") << 1;
    QTest::newRow("4096 numbers") << 4096;
}

// An array converts with the rates of one table, even when a new table is
// read while its conversion holds the old dollar and not yet the yen: the test
// hook pauses it exactly there, so this holds by no thread's timing.
void TestConversion::currencyArraysReadOneTable()
{
    QFETCH(int, size);
    QVERIFY(installCacheFile(QFINDTESTDATA("../currency/data/eurofxref-earlier.xml")));
    const UnitCategory category = createCurrencyCategory();
    auto *data = currencyData(category);
    data->cacheLookInterval = std::chrono::hours(1); // no look at the file in between
    const Conversion dollarsToYen(category.unit(Usd), category.unit(Jpy));
    QCOMPARE(dollarsToYen.convert(1), YenPerDollarEarlier);

    std::vector<double> yen(std::size_t(size), 1.0);
    overtakeFirstReader(*data, QFINDTESTDATA("../currency/data/eurofxref-later.xml"),
                        [&] { dollarsToYen.convert(yen.data(), qsizetype(yen.size())); });

    QVERIFY(std::all_of(yen.begin(), yen.end(), [](double y) { return y == YenPerDollarLater; }));
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
