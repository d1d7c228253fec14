// The public interface at its edges: amounts that are not finite through every
// conversion path, the largest precisions and field widths, every number of
// decimals, and names that are empty or hold NUL characters.
#include "../currency/currencytestsupport.h"

#include "core/unit_p.h"

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <cmath>
#include <limits>

using namespace Tesmara;
using namespace CurrencyTest;

namespace
{
// The NaN is a plain const because qQNaN() is an ordinary function, not a constant expression.
constexpr double Infinity = std::numeric_limits<double>::infinity();
const double NaN = qQNaN();
} // namespace

// Qt Test runs initTestCase() first, then each test once for every row that its _data slot adds.
// The rows share nothing but the temporary home, and each test builds its own converter or values,
// so rows can be added or reordered freely.
class TestApiExtremes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nonFiniteAmounts_data();
    void nonFiniteAmounts();
    void formattingLimits_data();
    void formattingLimits();
    void roundingDecimals_data();
    void roundingDecimals();
    void awkwardNames_data();
    void awkwardNames();

private:
    QTemporaryDir m_home; // no cache file: the online currencies have no rate
};

// If this fails, Qt Test runs none of the tests, so they cannot pick up rates from the real home
// of whoever runs them.
void TestApiExtremes::initTestCase()
{
    QVERIFY(useTemporaryHome(m_home));
}

// Amounts that are infinite or NaN on the way in, and finite ones that become so in the
// conversion. An infinite result is valid and prints as "inf"; a NaN result is invalid and has no
// text.
void TestApiExtremes::nonFiniteAmounts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("symbolText"); // null: the result is invalid

    QTest::newRow("NaN kilometers") << NaN << "km" << "m" << NaN << QString();
    QTest::newRow("infinite kilometers") << Infinity << "km" << "m" << Infinity << "inf m";
    QTest::newRow("minus infinite Fahrenheit") << -Infinity << "°F" << "°C" << -Infinity << "-inf °C";
    QTest::newRow("infinite Celsius") << Infinity << "°C" << "K" << Infinity << "inf K";
    QTest::newRow("NaN Celsius") << NaN << "°C" << "°F" << NaN << QString();
    QTest::newRow("infinite Beaufort") << Infinity << "Bft" << "m/s" << Infinity << "inf m/s";
    // Consumption to distance is a reciprocal, so 0 l/100 km divides by zero and gives infinity,
    // still a valid result.
    QTest::newRow("0 l/100 km, reciprocal") << 0.0 << "l/100 km" << "mpg" << Infinity << "inf mpg";
    // The logarithm of 0 is minus infinity; the next row's negative power has no logarithm, so a
    // valid amount turns into an invalid result there.
    QTest::newRow("0 W in decibels") << 0.0 << "W" << "dBm" << -Infinity << "-inf dBm";
    QTest::newRow("negative watts in decibels") << -5.0 << "W" << "dBm" << NaN << QString();
    QTest::newRow("infinite bits") << Infinity << "bit" << "GiB" << Infinity << "inf GiB";
    QTest::newRow("minus infinite radians") << -Infinity << "rad" << "°" << -Infinity << "-inf °";
    // The mark's factor is fixed, so it needs no table and infinity passes through. The dollar in
    // the next row has no rate here, which gives NaN even for an infinite amount.
    QTest::newRow("infinite euros in marks") << Infinity << "EUR" << "DEM" << Infinity << "inf DEM";
    QTest::newRow("infinite euros in dollars, no rate") << Infinity << "EUR" << "USD" << NaN << QString();
}

// Every conversion path gives the same value.
void TestApiExtremes::nonFiniteAmounts()
{
    QFETCH(double, amount);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, expected);
    QFETCH(QString, symbolText);

    const Converter converter;
    const Unit target = converter.unit(to);
    QVERIFY(target.isValid());
    const Value value(amount, from);
    QVERIFY(!value.isNull());
    // An amount of NaN with a known unit makes a value that is invalid but not null; an infinite
    // amount is valid.
    QCOMPARE(value.isValid(), !std::isnan(amount));
    const UnitCategory category = value.unit().category();

    // Three starting points (the value, the converter, the category), each given the target as a
    // name, an id and a unit.
    const QList<Value> results{value.convertTo(to),
                               value.convertTo(target.id()),
                               value.convertTo(target),
                               converter.convert(value, to),
                               converter.convert(value, target.id()),
                               converter.convert(value, target),
                               category.convert(value, to),
                               category.convert(value, target.id()),
                               category.convert(value, target)};
    for (const Value &result : results) {
        QVERIFY(!result.isNull());
        QVERIFY(UnitPrivate::get(result.unit()) == UnitPrivate::get(target));
        // The NaN rows depend on this macro taking NaN as equal to NaN, which the == operator
        // never does.
        CURRENCY_COMPARE_EXACT(result.number(), expected);
        QCOMPARE(result.isValid(), !symbolText.isNull());
        QCOMPARE(result.toSymbolString(), symbolText);
        // A null QString compares equal to an empty one, so the line above would accept either;
        // this one tells them apart.
        QCOMPARE(result.toString().isNull(), symbolText.isNull());
    }
}

// All amounts are in kilometers. The expected texts show that the field width covers the number
// alone, not the unit, and that a negative width puts the fill after the number.
void TestApiExtremes::formattingLimits_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("withSymbol");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<QString>("expected");

    const QChar blank(u' ');
    const QChar star(u'*');
    // 2.5 already uses one of the 1000 decimals, which leaves 999 zeros. In the exponent form 0.5
    // is 5e-01, so all 1000 decimals are zeros.
    QTest::newRow("precision 1000, fixed") << 2.5 << false << 0 << 'f' << 1000 << blank
                                           << u"2.5"_qs + QString(999, u'0') + u" kilometers"_qs;
    QTest::newRow("precision 1000, exponent") << 0.5 << true << 0 << 'e' << 1000 << blank
                                              << u"5."_qs + QString(1000, u'0') + u"e-01 km"_qs;
    QTest::newRow("precision -1000, shortest") << 2.5 << false << 0 << 'g' << -1000 << blank << u"2.5 kilometers"_qs;
    // A whole amount with a precision of 0 or less prints as a bare integer: no "2.000000" here,
    // and no padding in the row with width 10000 below.
    QTest::newRow("precision -1000, whole amount") << 2.0 << false << 0 << 'f' << -1000 << blank
                                                   << u"2 kilometers"_qs;
    // "2.5" takes 3 of the 10000 places, so 9997 are filled.
    QTest::newRow("width 10000") << 2.5 << false << 10000 << 'g' << -1 << star
                                 << QString(9997, u'*') + u"2.5 kilometers"_qs;
    QTest::newRow("width -10000, left-aligned") << 2.5 << true << -10000 << 'g' << -1 << star
                                                << u"2.5"_qs + QString(9997, u'*') + u" km"_qs;
    QTest::newRow("width 10000, whole amount ignores it") << 2.0 << false << 10000 << 'g' << 0 << star
                                                          << u"2 kilometers"_qs;
    // Zeros go between the sign and the digits: 1 for the sign, 9995 zeros and 4 for "2.50" make
    // 10000.
    QTest::newRow("width 10000, zeros after the sign") << -2.5 << true << 10000 << 'f' << 2 << QChar(u'0')
                                                       << u"-"_qs + QString(9995, u'0') + u"2.50 km"_qs;
    // Beyond the bounds the library documents, the bounds: a precision of
    // 1074 (the most decimals a double's exact value has), a width of 65536.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    QTest::newRow("precision INT_MAX, fixed") << 2.5 << false << 0 << 'f' << most << blank
                                              << u"2.5"_qs + QString(1073, u'0') + u" kilometers"_qs;
    QTest::newRow("precision INT_MAX, exponent") << 0.5 << true << 0 << 'e' << most << blank
                                                 << u"5."_qs + QString(1074, u'0') + u"e-01 km"_qs;
    // With more significant digits than it needs, 'g' prints the exact value of the double nearest
    // 0.1 and drops the zeros after it.
    QTest::newRow("precision INT_MAX, shortest form") << 0.1 << true << 0 << 'g' << most << blank
                                                      << u"0.1000000000000000055511151231257827021181583404541015625 km"_qs;
    // As -1, the precision means the default six decimals for 'f'.
    QTest::newRow("precision INT_MIN, as -1") << 2.5 << false << 0 << 'f' << least << blank
                                              << u"2.500000 kilometers"_qs;
    QTest::newRow("width INT_MAX") << 2.5 << false << most << 'g' << -1 << star
                                   << QString(65533, u'*') + u"2.5 kilometers"_qs;
    // The magnitude of INT_MIN does not fit in an int, so negating it to get the width would
    // overflow; the expected width is 65536, left-aligned.
    QTest::newRow("width INT_MIN, left-aligned") << 2.5 << true << least << 'g' << -1 << star
                                                 << u"2.5"_qs + QString(65533, u'*') + u" km"_qs;
    // "-2.5" takes 4 of the 65536 places, one of them the sign, which leaves 65532 zeros.
    QTest::newRow("width INT_MAX, zeros after the sign") << -2.5 << true << most << 'f' << 1 << QChar(u'0')
                                                         << u"-"_qs + QString(65532, u'0') + u"2.5 km"_qs;
    QTest::newRow("zero fill on infinity, as QString::arg") << Infinity << true << 8 << 'f' << 2 << QChar(u'0')
                                                            << u"00000inf km"_qs;
    QTest::newRow("NUL fill") << 2.5 << true << 6 << 'f' << 1 << QChar(u'\0') << QString(3, QChar(u'\0')) + u"2.5 km"_qs;
    QTest::newRow("lone surrogate fill") << 2.5 << true << 5 << 'g' << -1 << QChar(0xd800)
                                         << QString(2, QChar(0xd800)) + u"2.5 km"_qs;
    // The expected text comes from QString::arg itself, so the row checks that both agree rather
    // than fixing what Qt prints.
    QTest::newRow("unknown format letter, as QString::arg") << 2.5 << false << 0 << 'z' << 3 << blank
                                                            << u"%1 kilometers"_qs.arg(2.5, 0, 'z', 3);
}

void TestApiExtremes::formattingLimits()
{
    QFETCH(double, amount);
    QFETCH(bool, withSymbol);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QChar, fill);
    QFETCH(QString, expected);

    const Value value(amount, QStringLiteral("km"));
    const QString text = withSymbol ? value.toSymbolString(fieldWidth, format, precision, fill)
                                    : value.toString(fieldWidth, format, precision, fill);
    QCOMPARE(text, expected);
}

void TestApiExtremes::roundingDecimals_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<uint>("decimals");
    QTest::addColumn<double>("expected");

    QTest::newRow("0 decimals") << 2.675 << 0u << 3.0;
    // The double nearest 2.675 lies slightly below it, so rounding its exact value would give
    // 2.67; the expected 2.68 is what the written decimal rounds to.
    QTest::newRow("2 decimals") << 2.675 << 2u << 2.68;
    QTest::newRow("9 decimals") << 2.675 << 9u << 2.675;
    // Scaled by 10^16 the amount is past 2^53, where doubles have no fraction left to round.
    QTest::newRow("16 decimals, beyond a double's digits") << 2.675 << 16u << 2.675;
    // 10^309 is beyond the largest double, about 1.8e308. Scaling by infinity and back would give
    // NaN, so the amount has to come back unchanged.
    QTest::newRow("309 decimals, scale overflows") << 2.675 << 309u << 2.675;
    QTest::newRow("4294967295 decimals") << 2.675 << 4294967295u << 2.675;
    // Halves round towards plus infinity: -2.5 becomes -2, not -3.
    QTest::newRow("negative half, 0 decimals") << -2.5 << 0u << -2.0;
    QTest::newRow("negative half, 4294967295 decimals") << -2.5 << 4294967295u << -2.5;
    // Zero times an overflowed scale would be NaN, so zero needs this row of its own.
    QTest::newRow("zero, 400 decimals") << 0.0 << 400u << 0.0;
    QTest::newRow("1e300, 2 decimals") << 1e300 << 2u << 1e300;
    // 3e9 exceeds the largest 32-bit signed integer, 2147483647, so rounding through an int would
    // spoil it.
    QTest::newRow("3e9, beyond 32 bits") << 3e9 << 0u << 3e9;
    QTest::newRow("infinite, 0 decimals") << Infinity << 0u << Infinity;
    QTest::newRow("minus infinite, 4294967295 decimals") << -Infinity << 4294967295u << -Infinity;
    QTest::newRow("NaN stays NaN") << NaN << 2u << NaN;
}

void TestApiExtremes::roundingDecimals()
{
    QFETCH(double, amount);
    QFETCH(uint, decimals);
    QFETCH(double, expected);

    Value value(amount, QStringLiteral("km"));
    // Rounds in place: the value itself changes, and infinite amounts stay valid.
    value.round(decimals);
    CURRENCY_COMPARE_EXACT(value.number(), expected);
    QCOMPARE(value.isValid(), !std::isnan(expected));
}

void TestApiExtremes::awkwardNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("empty");

    QTest::newRow("null string") << QString() << true;
    QTest::newRow("empty string") << u""_qs << true;
    // A string of one NUL has length 1, so it counts as an unknown name, not as an empty one.
    QTest::newRow("a NUL alone") << QString(1, QChar(u'\0')) << false;
    // A comparison that stopped at the NUL, as C strings do, would take this for "km".
    QTest::newRow("NUL after a symbol") << u"km"_qs + QChar(u'\0') << false;
    QTest::newRow("NUL before a symbol") << QChar(u'\0') + u"km"_qs << false;
    QTest::newRow("NUL inside a symbol") << u"k"_qs + QChar(u'\0') + u"m"_qs << false;
    QTest::newRow("100 000 characters") << QString(100000, u'k') << false;
    // The low surrogate comes first, so the two do not form a pair.
    QTest::newRow("lone surrogates") << QString(QChar(0xdc00)) + QChar(0xd800) << false;
}

// No unit or category has such a name; an empty target name stands for the
// category's default unit.
void TestApiExtremes::awkwardNames()
{
    QFETCH(QString, name);
    QFETCH(bool, empty);

    const Converter converter;
    QVERIFY(converter.unit(name).isNull());
    QVERIFY(converter.categoryForUnit(name).isNull());
    QVERIFY(converter.category(name).isNull());
    const UnitCategory length = converter.category(LengthCategory);
    QVERIFY(!length.hasUnit(name));
    QVERIFY(length.unit(name).isNull());

    // An unknown unit gives a value that is invalid but not null, while converting that value
    // gives a null one.
    const Value named(1, name);
    QVERIFY(!named.isNull());
    QVERIFY(!named.isValid());
    QVERIFY(named.toString().isNull());
    QVERIFY(named.convertTo(QStringLiteral("m")).isNull());

    const Value converted = Value(1, QStringLiteral("km")).convertTo(name);
    QCOMPARE(converted.isNull(), !empty);
    // With an empty name 1 km becomes 1000 of the default unit, the meter; the other names give a
    // null value.
    if (empty) {
        QCOMPARE(converted.unit(), length.defaultUnit());
        QCOMPARE(converted.number(), 1000.0);
    }
    QCOMPARE(length.convert(Value(1, QStringLiteral("km")), name).isNull(), !empty);
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestApiExtremes)
#include "tst_apiextremes.moc"
