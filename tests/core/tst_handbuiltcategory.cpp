// Registration, lookups and conversions on a category assembled by hand.
#include "handbuilt_p.h"

#include <tesmara/value.h>

#include <QTest>

using namespace Tesmara;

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

private:
    HandBuilt::Lengths lengths;
    HandBuilt::Lengths others;
};

void TestHandBuiltCategory::registration()
{
    const UnitCategory &category = lengths.category;
    QCOMPARE(category.units(), (QList<Unit>{lengths.meter, lengths.kilometer, lengths.furlong, lengths.blank}));
    QCOMPARE(category.mostCommonUnits(), (QList<Unit>{lengths.meter, lengths.kilometer}));
    QCOMPARE(category.defaultUnit(), lengths.meter);
    QCOMPARE(category.unit(Kilometer), lengths.kilometer);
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
    QCOMPARE(lengths.category.hasUnit(name), id != InvalidUnit);
}

void TestHandBuiltCategory::allUnitsInCodeUnitOrder()
{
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
    QTest::newRow("empty name means default unit") << "" << int(Meter) << 1500.0;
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
    const UnitCategory category = UnitCategoryPrivate::handle(data);
    const Unit gsm = HandBuilt::makeUnit(GramsPerSquareMeter, 1, "g/m²", "grams", "gram", "gsm",
                                         WeightPerAreaCategory);
    data->addUnit(gsm);
    QVERIFY(category.defaultUnit().isNull());
    QVERIFY(category.mostCommonUnits().isEmpty());
    QVERIFY(category.convert(Value(1.0, gsm), QString()).isNull());
    QCOMPARE(category.convert(Value(1.0, gsm), QStringLiteral("gsm")).number(), 1.0);
}

QTEST_GUILESS_MAIN(TestHandBuiltCategory)
#include "tst_handbuiltcategory.moc"
