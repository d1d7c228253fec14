// Formatting amounts with a unit's name or symbol, and rounding, with no
// translation installed (C locale): the texts are the source texts.
#include "handbuilt_p.h"

#include <tesmara/value.h>

#include <QTest>

#include <limits>

using namespace Tesmara;

// Qt Test runs a slot once for each row of the table that the slot with the same name plus _data
// fills, so a new case is just a new row. The two kinds of text follow different rules: toString()
// chooses between plural and singular and leaves out the padding of small whole amounts, while
// toSymbolString() pads whole amounts too.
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

private:
    // One set of units serves all the slots. They only read it, so no slot depends on what an
    // earlier one did.
    HandBuilt::Lengths lengths;
};

// An amount takes the integer path when it is whole, lies within int32 and the precision is not
// positive. The other rows take the real path, where width, fill and precision count: 2.0 gives
// "2" with precision 0, but "2.00" with 'f' and precision 2.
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
    // The singular goes by the magnitude, so both 1 and -1 take it, while 0 takes the plural.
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
    // Outside int32 a whole amount is formatted as a real number: 'g' with its default of six
    // digits shortens 3000000000 to 3e+09, while 'f' with no decimals writes out every digit.
    QTest::newRow("beyond int32") << 3000000000.0 << 0 << 'g' << -1 << QChar(' ') << "3e+09 kilometers";
    QTest::newRow("below int32") << -2147483649.0 << 0 << 'f' << 0 << QChar(' ') << "-2147483649 kilometers";
    // The width covers the number alone, not the name: "2.5" has three characters, so a width of 6
    // adds three fill characters.
    QTest::newRow("width and fill on the real path") << 2.5 << 6 << 'f' << 1 << QChar('*') << "***2.5 kilometers";
    // The unit formats a NaN or an infinity as it is given. A Value that holds a NaN gives a null
    // text instead, as invalidValuesFormatToNull() checks.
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
    // "0.000000" has eight characters, so a width of 12 puts four '%' before it. The last one then
    // stands right before a digit, which is the shape of a QString::arg() placeholder.
    QCOMPARE(lengths.kilometer.toSymbolString(0.0, 12, 'f', 6, QLatin1Char('%')), "%%%%0.000000 km");
    // The amount must not be whole here, since toString() ignores the fill on the integer path.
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
    // isNull() is stricter than isEmpty(): a text that is empty but not null would fail here.
    QVERIFY(Value(qQNaN(), lengths.kilometer).toString().isNull());
    QVERIFY(Value(1.0, lengths.blank).toString().isNull());
    QVERIFY(Value(1.0, Unit()).toSymbolString().isNull());
    QCOMPARE(Value(std::numeric_limits<double>::infinity(), lengths.kilometer).toString(), "inf kilometers");
}

// Halves go up towards plus infinity, not away from zero: 2.5 gives 3, but -2.5 gives -2.
void TestFormatting::round_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<uint>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("pi to 2") << 3.14159 << 2u << 3.14;
    QTest::newRow("half up") << 2.5 << 0u << 3.0;
    QTest::newRow("1.25 to 1") << 1.25 << 1u << 1.3;
    // Neither 2.675 nor 1.005 has an exact binary form, and both lie just below the half.
    // Multiplied by 100 in double arithmetic the first becomes exactly 267.5 and goes up, while
    // the second stays just under 100.5 and goes down.
    QTest::newRow("2.675 to 2") << 2.675 << 2u << 2.68;
    QTest::newRow("1.005 is below the half in binary") << 1.005 << 2u << 1.0;
    QTest::newRow("-1.24 to 1") << -1.24 << 1u << -1.2;
    QTest::newRow("-1.26 to 1") << -1.26 << 1u << -1.3;
    QTest::newRow("-2.5 to 0") << -2.5 << 0u << -2.0;
    QTest::newRow("-0.4 to 0") << -0.4 << 0u << 0.0;
    QTest::newRow("beyond 32 bits") << 3000000000.0 << 0u << 3000000000.0;
    QTest::newRow("many decimals") << 3.7 << 10u << 3.7;
    // From 2^53 on a double has no fraction left to round. 123456.789 times 10^12 is about 1.2e17,
    // well past that, so the number must come back unchanged.
    QTest::newRow("scaled beyond 2^53 stays") << 123456.789 << 12u << 123456.789;
    // 10^400 is beyond the largest double, about 1.8e308. Dividing by such an infinite scale would
    // lose the number.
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

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
