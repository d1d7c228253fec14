// Registration, lookups and conversions on a category assembled by hand.
#include "handbuilt_p.h"

#include <tesmara/value.h>

#include <QRegularExpression>
#include <QTest>

using namespace Tesmara;

// Most slots read a ready set of length units, and the last three assemble a category of their
// own, because they need one without a default unit or at the limits of the name index. A failed
// lookup gives a null unit and a failed conversion a null value, so the checks look for null
// results rather than errors.
class TestHandBuiltCategory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registration();
    void lookupByName_data();
    void lookupByName();
    void allUnitsInCodeUnitOrder();
    void convertByUnit();
    void convertByNameAndId_data();
    void convertByNameAndId();
    void failuresGiveNullValues_data();
    void failuresGiveNullValues();
    void nameAndIdFailures_data();
    void nameAndIdFailures();
    void withoutDefaultUnit();
    void longSynonymsAreRefused();
    void namesBeyondTheIndexAreRefused();

private:
    HandBuilt::Lengths lengths;
    // The same units again in a second category: equal ids and factors, but foreign to the first
    // category.
    HandBuilt::Lengths others;
};

void TestHandBuiltCategory::registration()
{
    const UnitCategory &category = lengths.category;
    QCOMPARE(category.units(), (QList<Unit>{lengths.meter, lengths.kilometer, lengths.furlong, lengths.blank}));
    QCOMPARE(category.mostCommonUnits(), (QList<Unit>{lengths.meter, lengths.kilometer}));
    QCOMPARE(category.defaultUnit(), lengths.meter);
    QCOMPARE(category.unit(Kilometer), lengths.kilometer);
    // A valid id that was not registered in this category gives a null unit.
    QVERIFY(category.unit(Foot).isNull());
    QCOMPARE(lengths.kilometer.category(), category);
    QVERIFY(!category.hasUnit(QString()));
}

void TestHandBuiltCategory::lookupByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("symbol") << "km" << int(Kilometer);
    QTest::newRow("piece after an empty one") << "kilometers" << int(Kilometer);
    // Two units list this name, and the index keeps one entry for it, that of the unit registered
    // last. The furlong of the set carries the id Mile.
    QTest::newRow("later unit wins a shared name") << "shared" << int(Mile);
    QTest::newRow("blank inside a name") << "two words" << int(Mile);
    QTest::newRow("case matters") << "Km" << int(InvalidUnit);
    QTest::newRow("no trimming") << " km" << int(InvalidUnit);
    QTest::newRow("empty name") << "" << int(InvalidUnit);
    QTest::newRow("separator") << ";" << int(InvalidUnit);
}

void TestHandBuiltCategory::lookupByName()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(int(lengths.category.unit(name).id()), id);
    // hasUnit() must agree with unit() on each name, the unknown ones included.
    QCOMPARE(lengths.category.hasUnit(name), id != InvalidUnit);
}

void TestHandBuiltCategory::allUnitsInCodeUnitOrder()
{
    // Names compare by code unit, not by locale: 'F' (0x46) comes before 'b' (0x62), so "Furlong"
    // leads and stays apart from "furlong". The name that two units share is listed once.
    const QStringList expected{"Furlong", "blank",  "furlong", "kilometer", "kilometers", "km",
                               "m",       "meter",  "meters",  "shared",    "two words"};
    QCOMPARE(lengths.category.allUnits(), expected);
}

void TestHandBuiltCategory::convertByUnit()
{
    const Value result = lengths.category.convert(Value(1.5, lengths.kilometer), lengths.meter);
    QCOMPARE(result.number(), 1500.0);
    QCOMPARE(result.unit(), lengths.meter);
    // A unit with an empty symbol is registered, so it converts and is accepted as a target.
    QCOMPARE(lengths.category.convert(Value(1.0, lengths.blank), lengths.meter).number(), 0.9144);
    QCOMPARE(lengths.category.convert(Value(0.9144, lengths.meter), lengths.blank).number(), 1.0);
    // NaN passes through the arithmetic.
    QVERIFY(qIsNaN(lengths.category.convert(Value(qQNaN(), lengths.meter), lengths.kilometer).number()));
}

void TestHandBuiltCategory::convertByNameAndId_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("expected");
    QTest::newRow("by name") << "m" << int(Meter) << 1500.0;
    // Only convert() reads an empty name as the default unit; for unit() and hasUnit() it is an
    // unknown name.
    QTest::newRow("empty name means default unit") << "" << int(Meter) << 1500.0;
    // 1.5 km are 1500 m, and at 201.168 m each that makes about 7.456. The name must lead to the
    // same unit here as in lookupByName().
    QTest::newRow("shared name") << "shared" << int(Mile) << 1500.0 / 201.168;
}

void TestHandBuiltCategory::convertByNameAndId()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(double, expected);
    const Value km(1.5, lengths.kilometer);
    const Value byName = lengths.category.convert(km, name);
    QCOMPARE(byName.number(), expected);
    QCOMPARE(int(byName.unit().id()), id);
    // The way by id must give the same value as the way by name, in number and unit.
    QCOMPARE(lengths.category.convert(km, UnitId(id)), byName);
}

void TestHandBuiltCategory::failuresGiveNullValues_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<Unit>("target");
    const Value km(1.0, lengths.kilometer);
    QTest::newRow("null value") << Value() << lengths.meter;
    QTest::newRow("value in a null unit") << Value(1.0, Unit()) << lengths.meter;
    QTest::newRow("null target") << km << Unit();
    QTest::newRow("value of another category") << Value(1.0, others.kilometer) << lengths.meter;
    // Belonging is decided by the category and not by the id: this target has the id and factor of
    // a registered unit and is still refused.
    QTest::newRow("target of another category") << km << others.meter;
}

void TestHandBuiltCategory::failuresGiveNullValues()
{
    QFETCH(Value, value);
    QFETCH(Unit, target);
    QVERIFY(lengths.category.convert(value, target).isNull());
}

void TestHandBuiltCategory::nameAndIdFailures_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("null value") << Value() << "m" << int(Meter);
    QTest::newRow("value in a null unit") << Value(1.0, Unit()) << "m" << int(Meter);
    // Converting by name or by id refuses a value whose unit has an empty symbol, although
    // convertByUnit() converts the same unit when the target is given as a Unit.
    QTest::newRow("value unit without symbol") << Value(1.0, lengths.blank) << "m" << int(Meter);
    QTest::newRow("unknown target") << Value(1.0, lengths.kilometer) << "pc" << int(Parsec);
}

void TestHandBuiltCategory::nameAndIdFailures()
{
    QFETCH(Value, value);
    QFETCH(QString, name);
    QFETCH(int, id);
    QVERIFY(lengths.category.convert(value, name).isNull());
    QVERIFY(lengths.category.convert(value, UnitId(id)).isNull());
}

void TestHandBuiltCategory::withoutDefaultUnit()
{
    auto *data = new UnitCategoryPrivate(WeightPerAreaCategory, QStringLiteral("W"), QStringLiteral("W"));
    // The category lives as long as its last handle, so nothing here deletes the data, and the raw
    // pointer may be used only while this handle exists.
    const UnitCategory category = UnitCategoryPrivate::handle(data);
    const Unit gsm = HandBuilt::makeUnit(GramsPerSquareMeter, 1, "g/m²", "grams", "gram", "gsm",
                                         WeightPerAreaCategory);
    // addUnit() registers a unit without making it the default or a common one, so both stay empty
    // below.
    data->addUnit(gsm);
    QVERIFY(category.defaultUnit().isNull());
    QVERIFY(category.mostCommonUnits().isEmpty());
    // An empty name asks for the default unit. There is none, so the result is null, even though
    // the value's own unit is registered.
    QVERIFY(category.convert(Value(1.0, gsm), QString()).isNull());
    QCOMPARE(category.convert(Value(1.0, gsm), QStringLiteral("gsm")).number(), 1.0);
}

// A name index keeps each name as a 16-bit offset and size into its unit's
// synonyms: a unit with longer synonyms is refused, in release builds too,
// with a message that names the category and the unit.
void TestHandBuiltCategory::longSynonymsAreRefused()
{
    auto *data = new UnitCategoryPrivate(LengthCategory, QStringLiteral("Long names"), QStringLiteral("Long names"));
    const UnitCategory category = UnitCategoryPrivate::handle(data);
    // 0xffff is 65535, the largest size that 16 bits hold, so this single name just fits.
    const QByteArray longest(0xffff, 'x');
    const QByteArray tooLong(0x10000, 'y');
    const Unit fits = HandBuilt::makeUnit(Meter, 1.0, "x", "x", "x", longest.constData());
    // "km;" and 65536 letters make 65539 code units. The short name in front would fit by itself,
    // which lets the test show that a refused unit leaves no name behind.
    const Unit refused = HandBuilt::makeUnit(Kilometer, 1000.0, "y", "y", "y", ("km;" + tooLong).constData());

    QVERIFY(data->addDefaultUnit(fits));
    // The expected message has to be announced before the call that prints it, and the test fails
    // if it does not come.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                            "^the category \"Long names\" leaves out the unit \"y\": "
                                            ".*synonyms of up to 65535 code units \\(the unit's have 65539\\)")));
    QVERIFY(!data->addCommonUnit(refused));

    QCOMPARE(category.unit(QString::fromLatin1(longest)), fits);
    QVERIFY(category.unit(QStringLiteral("km")).isNull());
    // A refused unit is not tied to the category either.
    QVERIFY(refused.category().isNull());
    QCOMPARE(category.units(), QList<Unit>{fits});
    // addDefaultUnit() has listed its unit among the common ones as well.
    QCOMPARE(category.mostCommonUnits(), QList<Unit>{fits});
}

// A name index holds up to 65534 names: a unit whose new names would pass
// that is refused whole, and the units before it keep theirs.
void TestHandBuiltCategory::namesBeyondTheIndexAreRefused()
{
    auto *data = new UnitCategoryPrivate(LengthCategory, QStringLiteral("Many names"), QStringLiteral("Many names"));
    const UnitCategory category = UnitCategoryPrivate::handle(data);
    // 21000 names of two code units each (63,000 code units of synonyms), all
    // different from the other units' names.
    constexpr int NamesPerUnit = 21000;
    // Writes i as two digits to base 256, each moved up by 0x4e00, so different numbers give
    // different names and none contains the separator. For example, 300 gives 0x4e01 and 0x4e2c.
    const auto nameOf = [](int i) {
        const QChar pair[] = {QChar(char16_t(0x4e00 + i / 256)), QChar(char16_t(0x4e00 + i % 256))};
        return QString(pair, 2);
    };
    const auto unitWithNames = [&nameOf](UnitId id, const char *symbol, int first) {
        QStringList names;
        for (int i = first; i < first + NamesPerUnit; ++i)
            names << nameOf(i);
        // The names and separators of one unit stay below 65535 code units, so the limit on
        // synonyms does not interfere and only the number of names counts.
        return HandBuilt::makeUnit(id, 1.0, symbol, symbol, symbol, names.join(u';').toUtf8().constData());
    };
    const Unit units[] = {unitWithNames(Meter, "a", 0), unitWithNames(Kilometer, "b", NamesPerUnit),
                          unitWithNames(Mile, "c", 2 * NamesPerUnit), unitWithNames(Yard, "d", 3 * NamesPerUnit)};
    // The same names again take no room.
    const Unit again = unitWithNames(Foot, "e", 0);

    // The first three units bring 63000 names and leave room for 1534. The last one still gets in
    // with its 21000, because all of them are in the index already.
    for (const Unit &unit : {units[0], units[1], units[2], again})
        QVERIFY(data->addUnit(unit));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                            "^the category \"Many names\" leaves out the unit \"d\": "
                                            ".*up to 65534 names \\(the category has 63000\\)")));
    QVERIFY(!data->addUnit(units[3]));

    // The later unit has taken over the names of the first one, which stays registered all the
    // same.
    QCOMPARE(category.unit(nameOf(0)), again);
    QCOMPARE(category.unit(nameOf(NamesPerUnit)), units[1]);
    QCOMPARE(category.unit(nameOf(3 * NamesPerUnit - 1)), units[2]);
    // Names up to number 62999 are known. The refused unit starts at 63000, and not even its first
    // name was added, though there was room for some.
    QVERIFY(category.unit(nameOf(3 * NamesPerUnit)).isNull());
    QCOMPARE(category.units(), (QList<Unit>{units[0], units[1], units[2], again}));
    QCOMPARE(category.allUnits().size(), 3 * NamesPerUnit);
}

QTEST_GUILESS_MAIN(TestHandBuiltCategory)
#include "tst_handbuiltcategory.moc"
