// Splitting an amount into parts of several units: whole parts, the last
// rounded with carry, the sign on the first part, the refusals, and the text
// in names and symbols (in the C locale; every language's pattern is checked
// with the shipped catalogues in tests/translations).
#include <tesmara/converter.h>
#include <tesmara/mixedvalue.h>

#include <QTest>

#include <cmath>
#include <limits>

using namespace Tesmara;

// Needed before a list of unit ids can be a data column or be fetched from one.
Q_DECLARE_METATYPE(QList<UnitId>)

namespace
{

// Keeps the order, repetitions and invalid ids of the list, so that the refusals of a doubled or
// null unit are tested in MixedValue and not filtered out here.
QList<Unit> unitsOf(const QList<UnitId> &ids)
{
    const Converter converter;
    QList<Unit> units;
    for (const UnitId id : ids)
        units.append(converter.unit(id));
    return units;
}

QList<double> numbersOf(const MixedValue &mixed)
{
    QList<double> numbers;
    for (const Value &part : mixed.parts())
        numbers.append(part.number());
    return numbers;
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once for
// every row it added, so the column names and types of each pair must agree.
class tst_MixedValue : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void largestValues();
    void refused_data();
    void refused();
    void text_data();
    void text();
    void handles();
};

// Each row gives an amount, its unit, the units to split into, the decimals of the last part and
// the expected parts, largest unit first.
void tst_MixedValue::split_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<QList<UnitId>>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QList<double>>("parts");

    const QList<UnitId> feetAndInches{Foot, Inch};
    QTest::newRow("1.8 m in feet and inches") << 1.8 << Meter << feetAndInches << 0 << QList<double>{5, 11};
    // Rounding the last part alone would give 5 ft 12 in. The full 12 inches must move up, which
    // makes 6 ft 0 in.
    QTest::newRow("carry: 71.99999999 in") << 71.99999999 << Inch << feetAndInches << 0 << QList<double>{6, 0};
    // 71.5 in is 5 ft 11.5 in. The half rounds up to 12 and carries, while 11.49 in the next row
    // rounds down to 11.
    QTest::newRow("carry at 0.5 in below") << 71.5 << Inch << feetAndInches << 0 << QList<double>{6, 0};
    QTest::newRow("no carry just below half") << 71.49 << Inch << feetAndInches << 0 << QList<double>{5, 11};
    // 1.8288 m is exactly 6 ft on paper, but the division may land just beside 6 in binary. The
    // result must still not be 5 ft 12 in.
    QTest::newRow("6 ft from metres") << 1.8288 << Meter << feetAndInches << 0 << QList<double>{6, 0};
    QTest::newRow("decimals of the last part") << 1.8 << Meter << feetAndInches << 2 << QList<double>{5, 10.87};
    // Negative decimals mean no rounding: 30.5 in stays 2 ft 6.5 in. The row with the smallest int
    // expects the same.
    QTest::newRow("unrounded") << 30.5 << Inch << feetAndInches << -1 << QList<double>{2, 6.5};
    // A power of ten with 400 digits does not fit in a double, so such a request has to leave the
    // last part as it is, about 10.866 in.
    QTest::newRow("more decimals than a double has") << 1.8 << Meter << feetAndInches << 400
                                                     << QList<double>{5, 1.8 / 0.0254 - 60};
    QTest::newRow("the most decimals") << 1.8 << Meter << feetAndInches << std::numeric_limits<int>::max()
                                       << QList<double>{5, 1.8 / 0.0254 - 60};
    QTest::newRow("the fewest decimals") << 1.8 << Meter << feetAndInches << std::numeric_limits<int>::min()
                                         << QList<double>{5, 1.8 / 0.0254 - 60};
    QTest::newRow("zero") << 0.0 << Meter << feetAndInches << 0 << QList<double>{0, 0};
    // Only the first part carries the sign. The 11 is positive, although it counts away from zero
    // together with the -5.
    QTest::newRow("negative: sign on the first part") << -1.8 << Meter << feetAndInches << 0
                                                      << QList<double>{-5, 11};
    // The expected zeros are positive, and split() compares sign bits, so a result of -0 would
    // fail.
    QTest::newRow("negative rounding to zero has no sign") << -0.0001 << Inch << feetAndInches << 0
                                                           << QList<double>{0, 0};
    // The order in which the units are given does not matter: the parts still come with feet
    // first.
    QTest::newRow("units given smallest first") << 1.8 << Meter << QList<UnitId>{Inch, Foot} << 0
                                                << QList<double>{5, 11};
    // 3599.6 s is 59 min 59.6 s. The seconds round to 60 and carry, which makes 60 minutes, and
    // these carry again into 1 hour.
    QTest::newRow("carry through every part") << 3599.6 << Second << QList<UnitId>{Hour, Minute, Second} << 0
                                              << QList<double>{1, 0, 0};
    QTest::newRow("hours, minutes, seconds") << 5415.5 << Second << QList<UnitId>{Hour, Minute, Second} << 0
                                             << QList<double>{1, 30, 16};
    // 70 kg is about 154.32 lb. Eleven stone take 154 of them and 0.32 lb is left.
    QTest::newRow("stone and pounds") << 70.0 << Kilogram << QList<UnitId>{Stone, Pound} << 2
                                      << QList<double>{11, 0.32};
    QTest::newRow("pounds and ounces") << 1.0 << Kilogram << QList<UnitId>{Pound, Ounce} << 0
                                       << QList<double>{2, 3};
    // 0.5125 of a degree is 30.75 arc minutes, and 0.75 of a minute is 45 arc seconds.
    QTest::newRow("degrees, minutes, seconds") << 12.5125 << Degree << QList<UnitId>{Degree, ArcMinute, ArcSecond}
                                               << 0 << QList<double>{12, 30, 45};
    QTest::newRow("one unit") << 1.8 << Meter << QList<UnitId>{Centimeter} << 0 << QList<double>{180};
    // With a single unit there is no remainder to pass on, so a scale with an offset is accepted:
    // 300 K is 26.85 °C. The same scale beside a second unit is refused, see refused_data().
    QTest::newRow("one unit with an offset") << 300.0 << Kelvin << QList<UnitId>{DegreeCelsius} << 1
                                             << QList<double>{26.9};
    // Halves round away from zero on the negative side too: -1.25 becomes -1.3, not -1.2.
    QTest::newRow("one unit, negative") << -1.25 << Meter << QList<UnitId>{Meter} << 1 << QList<double>{-1.3};
    // Larger units that the amount does not fill stay in the result as zeros, so there is one part
    // for each unit asked for.
    QTest::newRow("more parts than the amount fills") << 1.0 << Inch << QList<UnitId>{Mile, Yard, Foot, Inch} << 0
                                                      << QList<double>{0, 0, 0, 1};
    // A mile is not a whole number of kilometres. After 2 miles 500 m are left, less than a
    // kilometre, so the middle part is 0 and the metres take everything.
    QTest::newRow("units that do not divide each other") << 2 * 1609.344 + 500 << Meter
                                                         << QList<UnitId>{Mile, Kilometer, Meter} << 0
                                                         << QList<double>{2, 0, 500};
    QTest::newRow("tiny amount") << 1e-300 << Meter << feetAndInches << 0 << QList<double>{0, 0};
}

// Besides the expected numbers of a row this checks rules that hold for every split, so a new row
// is covered by them without further columns.
void tst_MixedValue::split()
{
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(QList<UnitId>, units);
    QFETCH(int, decimals);
    QFETCH(QList<double>, parts);

    const MixedValue mixed(Value(number, unit), unitsOf(units), decimals);
    QVERIFY(mixed.isValid());
    const QList<double> numbers = numbersOf(mixed);
    QCOMPARE(numbers.size(), parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QVERIFY2(std::abs(numbers[i] - parts[i]) < 1e-9, qPrintable(QString::number(numbers[i], 'g', 17)));
        // The tolerance above treats -0 and 0 as equal, so the sign is compared by its bit.
        QCOMPARE(std::signbit(numbers[i]), std::signbit(parts[i]));
    }
    // Whole parts but the last, which never reaches the unit above it.
    for (qsizetype i = 0; i + 1 < numbers.size(); ++i)
        QCOMPARE(numbers[i], std::trunc(numbers[i]));
    const QList<Value> values = mixed.parts();
    // One unit above, converted into the last unit, is the limit for the last part: a foot is 12
    // inches, so the inches stay below 12. A split into one unit has no such limit.
    if (values.size() > 1) {
        const Unit above = values[values.size() - 2].unit();
        QVERIFY(std::abs(values.back().number()) < values.back().unit().fromDefault(above.toDefault(1.0)));
    }
}

void tst_MixedValue::largestValues()
{
    const QList<Unit> feetAndInches = unitsOf({Foot, Inch});
    const MixedValue huge(Value(1e300, Meter), feetAndInches);
    QVERIFY(huge.isValid());
    QCOMPARE(huge.parts().front().number(), std::round(1e300 / 0.3048));
    // Doubles near 3e300 lie much further apart than one foot, so the inches carry no information
    // here. They must still be a number from 0 up to, but not including, 12.
    QVERIFY(huge.parts().back().number() >= 0 && huge.parts().back().number() < 12);
    QVERIFY(!huge.toString().contains(QLatin1String("inf")));

    const MixedValue negativeHuge(Value(-1e300, Meter), feetAndInches);
    QCOMPARE(negativeHuge.parts().front().number(), -std::round(1e300 / 0.3048));

    // In feet the largest double overflows: no part of "inf feet".
    const MixedValue overflow(Value(std::numeric_limits<double>::max(), Meter), feetAndInches);
    // A refused split is not a null one: isNull() tells only that nothing was given, so callers
    // have to ask isValid().
    QVERIFY(!overflow.isNull());
    QVERIFY(!overflow.isValid());
    QVERIFY(overflow.parts().isEmpty());
    QVERIFY(overflow.toString().isNull());
}

// Each row breaks one condition for a split. The constructor must turn it down without giving any
// part.
void tst_MixedValue::refused_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<QList<UnitId>>("units");

    QTest::newRow("NaN") << qQNaN() << Meter << QList<UnitId>{Foot, Inch};
    QTest::newRow("infinity") << qInf() << Meter << QList<UnitId>{Foot, Inch};
    QTest::newRow("minus infinity") << -qInf() << Meter << QList<UnitId>{Foot, Inch};
    QTest::newRow("no units") << 1.0 << Meter << QList<UnitId>{};
    QTest::newRow("a unit of another category") << 1.0 << Meter << QList<UnitId>{Foot, Kilogram};
    QTest::newRow("units of another category only") << 1.0 << Meter << QList<UnitId>{Stone, Pound};
    QTest::newRow("a unit twice") << 1.0 << Meter << QList<UnitId>{Foot, Foot};
    QTest::newRow("a null unit") << 1.0 << Meter << QList<UnitId>{Foot, InvalidUnit};
    // A remainder is a difference, and the offset of Celsius would be added to it as if it were a
    // temperature. The decibel row has the same trouble with its logarithm.
    QTest::newRow("a scale with an offset") << 300.0 << Kelvin << QList<UnitId>{Kelvin, DegreeCelsius};
    QTest::newRow("a scale with a formula") << 1.0 << Watt << QList<UnitId>{Watt, DecibelWatt};
    QTest::newRow("an invalid value") << 1.0 << InvalidUnit << QList<UnitId>{Foot, Inch};
}

// Nothing partial may leak from a refusal: even when only one of the units is wrong, the list of
// units is empty as well, and both texts are null, not merely empty.
void tst_MixedValue::refused()
{
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(QList<UnitId>, units);

    const MixedValue mixed(Value(number, unit), unitsOf(units));
    QVERIFY(!mixed.isNull());
    QVERIFY(!mixed.isValid());
    QVERIFY(mixed.parts().isEmpty());
    QVERIFY(mixed.units().isEmpty());
    QVERIFY(mixed.toString().isNull());
    QVERIFY(mixed.toSymbolString().isNull());
}

void tst_MixedValue::text_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<QList<UnitId>>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("symbols");

    const QList<UnitId> feetAndInches{Foot, Inch};
    QTest::newRow("plural") << 1.8 << Meter << feetAndInches << 0 << QStringLiteral("5 feet 11 inches")
                            << QStringLiteral("5 ft 11 in");
    // 13 in is 1 ft 1 in. Singular and plural are chosen for each part by its own number.
    QTest::newRow("singular") << 13.0 << Inch << feetAndInches << 0 << QStringLiteral("1 foot 1 inch")
                              << QStringLiteral("1 ft 1 in");
    QTest::newRow("negative") << -1.8 << Meter << feetAndInches << 0 << QStringLiteral("-5 feet 11 inches")
                              << QStringLiteral("-5 ft 11 in");
    QTest::newRow("decimals") << 70.0 << Kilogram << QList<UnitId>{Stone, Pound} << 2
                              << QStringLiteral("11 stone 0.32 pounds") << QStringLiteral("11 st 0.32 lb");
    // With no rounding possible, the text shows the digits of the double itself and is not padded
    // with zeros.
    QTest::newRow("the most decimals") << 1.8 << Meter << QList<UnitId>{Foot, Inch} << std::numeric_limits<int>::max()
                                       << QStringLiteral("5 feet 10.866141732283463 inches")
                                       << QStringLiteral("5 ft 10.866141732283463 in");
    // The decimals are an upper limit: 1.5 ft with 3 decimals gives 6 inches, not 6.000.
    QTest::newRow("decimals without trailing zeros") << 1.5 << Foot << QList<UnitId>{Foot, Inch} << 3
                                                     << QStringLiteral("1 foot 6 inches") << QStringLiteral("1 ft 6 in");
    QTest::newRow("three parts") << 5415.0 << Second << QList<UnitId>{Hour, Minute, Second} << 0
                                 << QStringLiteral("1 hour 30 minutes 15 seconds")
                                 << QStringLiteral("1 h 30 min 15 s");
}

void tst_MixedValue::text()
{
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(QList<UnitId>, units);
    QFETCH(int, decimals);
    QFETCH(QString, names);
    QFETCH(QString, symbols);

    const MixedValue mixed(Value(number, unit), unitsOf(units), decimals);
    QCOMPARE(mixed.toString(), names);
    QCOMPARE(mixed.toSymbolString(), symbols);
}

void tst_MixedValue::handles()
{
    // A default-constructed handle must answer every getter without a value behind it.
    const MixedValue null;
    QVERIFY(null.isNull());
    QVERIFY(!null.isValid());
    QVERIFY(null.value().isNull());
    QCOMPARE(null.decimals(), 0);
    QVERIFY(null.toString().isNull());

    const MixedValue height(Value(1.8, Meter), unitsOf({Foot, Inch}), 1);
    // Copies compare equal by amount, units and decimals. The copy is read before the move below
    // and not afterwards.
    MixedValue copy = height;
    QCOMPARE(copy, height);
    QCOMPARE(copy.value(), Value(1.8, Meter));
    QCOMPARE(copy.decimals(), 1);
    QCOMPARE(copy.units(), unitsOf({Foot, Inch}));
    const MixedValue moved = std::move(copy);
    QCOMPARE(moved, height);
    QVERIFY(moved != null);
    // The units are the same, but another amount is enough to make two values unequal.
    QVERIFY(MixedValue(Value(1.9, Meter), unitsOf({Foot, Inch})) != height);
}

QTEST_GUILESS_MAIN(tst_MixedValue)
#include "tst_mixedvalue.moc"
