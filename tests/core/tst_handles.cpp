// Null handles, equality, copies and moves of the four handle classes.
#include "handbuilt_p.h"

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <QTest>

using namespace Tesmara;

// Checks what a handle answers when it holds nothing, when two are compared, and when one is
// copied, moved from or changed. Most cases build their own small units through HandBuilt, so the
// ids and factors they expect are set beside the checks; a Converter is used for a real unit or to
// be moved from. Slots ending in _data fill a table, and Qt Test runs the slot of the same name
// without the suffix once for each row. The class has no fields, so one case leaves nothing in it
// for the next.
class TestHandles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nullUnit();
    void nullCategory();
    void nullValue();
    void unitEquality_data();
    void unitEquality();
    void categoryEquality();
    void valueEquality_data();
    void valueEquality();
    void copiesShareAndMovesSwap();
    void roundDetaches();
    void newMultiplierIsSeenByEveryHandle();
    void movedFromConverterAnswersEmpty();
};

void TestHandles::nullUnit()
{
    const Unit unit;
    QVERIFY(unit.isNull());
    QVERIFY(!unit.isValid());
    QCOMPARE(unit.id(), InvalidUnit);
    QCOMPARE(unit.categoryId(), InvalidCategory);
    QVERIFY(unit.symbol().isNull());
    QVERIFY(unit.description().isNull());
    // The texts must be null, which is stricter than empty: an empty QString that is not null
    // would fail here.
    QVERIFY(unit.toString(5).isNull());
    QVERIFY(unit.toSymbolString(5).isNull());
    // Both directions give plain 0.0 and not NaN, so the number alone does not show that the unit
    // was null.
    QCOMPARE(unit.toDefault(5), 0.0);
    QCOMPARE(unit.fromDefault(5), 0.0);
    QVERIFY(unit.category().isNull());
}

void TestHandles::nullCategory()
{
    UnitCategory category;
    HandBuilt::Lengths lengths;
    // A value with a unit, so that the null results of convert() below come from the null
    // category.
    const Value value(1.0, lengths.meter);
    QVERIFY(category.isNull());
    QCOMPARE(category.id(), InvalidCategory);
    QVERIFY(category.name().isNull());
    QVERIFY(category.description().isNull());
    QVERIFY(category.units().isEmpty());
    QVERIFY(category.mostCommonUnits().isEmpty());
    QVERIFY(category.allUnits().isEmpty());
    QVERIFY(!category.hasUnit(QStringLiteral("m")));
    QVERIFY(category.unit(QStringLiteral("m")).isNull());
    QVERIFY(category.unit(Meter).isNull());
    QVERIFY(category.defaultUnit().isNull());
    QVERIFY(category.convert(value, lengths.kilometer).isNull());
    QVERIFY(category.convert(value, QStringLiteral("km")).isNull());
    QVERIFY(category.convert(value, Kilometer).isNull());
    QVERIFY(!category.hasOnlineConversionTable());
    QCOMPARE(category.syncConversionTable(std::chrono::seconds(0)), nullptr);
}

void TestHandles::nullValue()
{
    Value value;
    QVERIFY(value.isNull());
    QVERIFY(!value.isValid());
    QCOMPARE(value.number(), 0.0);
    QVERIFY(value.unit().isNull());
    QVERIFY(value.toString().isNull());
    QVERIFY(value.toSymbolString().isNull());
    QVERIFY(value.round(2).isNull());
    QVERIFY(value.convertTo(QStringLiteral("m")).isNull());
    QVERIFY(value.convertTo(Meter).isNull());
    // The target is found through a temporary converter, so the null result is due to the value
    // and not to a missing target.
    QVERIFY(value.convertTo(Converter().unit(Meter)).isNull());
}

void TestHandles::unitEquality_data()
{
    QTest::addColumn<Unit>("a");
    QTest::addColumn<Unit>("b");
    QTest::addColumn<bool>("equal");
    const Unit km = HandBuilt::makeUnit(Kilometer, 1000, "km", "kilometers", "kilometer", "km");
    QTest::newRow("both null") << Unit() << Unit() << true;
    QTest::newRow("one null") << Unit() << km << false;
    QTest::newRow("same data") << km << km << true;
    // Equality looks at id and symbol: the factors 1000 and 5 differ, and so do the descriptions,
    // yet the two units are equal.
    QTest::newRow("distinct data, same id and symbol, other factor")
        << km << HandBuilt::makeUnit(Kilometer, 5, "km", "other", "other", "x") << true;
    QTest::newRow("other symbol") << km << HandBuilt::makeUnit(Kilometer, 1000, "KM", "kilometers", "kilometer", "km")
                                  << false;
    QTest::newRow("other id") << km << HandBuilt::makeUnit(Meter, 1000, "km", "kilometers", "kilometer", "km")
                              << false;
}

void TestHandles::unitEquality()
{
    QFETCH(Unit, a);
    QFETCH(Unit, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    // Asked both ways round, so that a row with its null unit on the left also covers a null unit
    // on the right.
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
    // Equal units must hash alike under every seed, or a QHash could miss a key it holds. Unequal
    // units are not checked, since their hashes may collide.
    if (equal) {
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(qHash(a, 42), qHash(b, 42));
    }
}

// A category is compared by its id: "A" and "B" under the area id are equal, while the two named
// "A" under different ids are not.
void TestHandles::categoryEquality()
{
    const auto category = [](CategoryId id, const char *name) {
        return UnitCategoryPrivate::handle(new UnitCategoryPrivate(id, QString::fromUtf8(name), QString()));
    };
    const UnitCategory a = category(AreaCategory, "A");
    const UnitCategory b = category(AreaCategory, "B");
    const UnitCategory c = category(LengthCategory, "A");
    QVERIFY(a == b);
    QVERIFY(a != c);
    QVERIFY(UnitCategory() == UnitCategory());
    QVERIFY(UnitCategory() != a);
    QVERIFY(a != UnitCategory());
}

void TestHandles::valueEquality_data()
{
    QTest::addColumn<Value>("a");
    QTest::addColumn<Value>("b");
    QTest::addColumn<bool>("equal");
    const Unit km = HandBuilt::makeUnit(Kilometer, 1000, "km", "kilometers", "kilometer", "km");
    const Unit m = HandBuilt::makeUnit(Meter, 1, "m", "meters", "meter", "m");
    const Value nan(qQNaN(), km);
    QTest::newRow("both null") << Value() << Value() << true;
    QTest::newRow("one null") << Value() << Value(1, km) << false;
    QTest::newRow("made separately") << Value(1, km) << Value(1, km) << true;
    // Comparison does not convert: 1 km and 1000 m are the same length but unequal values.
    QTest::newRow("same amount in other units") << Value(1, km) << Value(1000, m) << false;
    QTest::newRow("other number") << Value(1, km) << Value(2, km) << false;
    // Both columns are copies of one value, so a shortcut that calls shared data equal would fail
    // this row; NaN differs from itself.
    QTest::newRow("NaN shares its data") << nan << nan << false;
    QTest::newRow("zero and minus zero") << Value(0.0, km) << Value(-0.0, km) << true;
}

void TestHandles::valueEquality()
{
    QFETCH(Value, a);
    QFETCH(Value, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
}

void TestHandles::copiesShareAndMovesSwap()
{
    HandBuilt::Lengths lengths;
    Unit a = lengths.meter;
    Unit b = lengths.kilometer;
    const Unit &itself = a; // through a reference, which compilers do not warn of
    a = itself; // self-assignment changes nothing
    QCOMPARE(a.id(), Meter);
    a = std::move(b); // a move swaps
    QCOMPARE(a.id(), Kilometer);
    // The target's former data goes to the source, so b now holds what a had before the move.
    QCOMPARE(b.id(), Meter);
    Unit c(std::move(a));
    QCOMPARE(c.id(), Kilometer);

    UnitCategory x = lengths.category;
    UnitCategory y;
    // Here y starts null, so the swap leaves x null.
    y = std::move(x);
    QCOMPARE(y.id(), LengthCategory);
    QVERIFY(x.isNull());

    Value v(1.0, lengths.meter);
    Value w(2.0, lengths.kilometer);
    v = std::move(w);
    QCOMPARE(v.number(), 2.0);
    // The swap shows in the source again: w held 2.0 and now has the 1.0 that v gave up.
    QCOMPARE(w.number(), 1.0);
}

void TestHandles::roundDetaches()
{
    HandBuilt::Lengths lengths;
    const Value a(2.75, lengths.meter);
    Value b = a;
    // round() changes the value in place, so b has to part from a's data first; otherwise a would
    // read 3.0 as well.
    b.round(0);
    QCOMPARE(b.number(), 3.0);
    QCOMPARE(a.number(), 2.75);
}

void TestHandles::newMultiplierIsSeenByEveryHandle()
{
    HandBuilt::Lengths lengths;
    Unit other = lengths.category.unit(Kilometer);
    // Unlike round(), this writes to the shared data without parting from it, so handles fetched
    // before and after the call both see the new factor.
    UnitPrivate::get(lengths.kilometer)->setMultiplier(0.5);
    // With the factor 0.5, 3 becomes 3 * 0.5 = 1.5, and the next check goes back with 1.5 / 0.5 =
    // 3.
    QCOMPARE(other.toDefault(3), 1.5);
    QCOMPARE(lengths.category.units().at(1).fromDefault(1.5), 3.0);
}

void TestHandles::movedFromConverterAnswersEmpty()
{
    Converter full;
    // From here on the names read the wrong way round: empty has taken over the categories and
    // full has none.
    Converter empty(std::move(full));
    QVERIFY(!empty.categories().isEmpty());
    QVERIFY(full.categories().isEmpty());
    QVERIFY(full.category(LengthCategory).isNull());
    QVERIFY(full.category(QStringLiteral("Length")).isNull());
    QVERIFY(full.categoryForUnit(QStringLiteral("km")).isNull());
    QVERIFY(full.unit(QStringLiteral("km")).isNull());
    QVERIFY(full.unit(Kilometer).isNull());
    // The value and the targets come from the converter that still works, so a null result is due
    // to the moved-from one.
    const Value km(1.0, empty.unit(Kilometer));
    QVERIFY(full.convert(km, QStringLiteral("m")).isNull());
    QVERIFY(full.convert(km, Meter).isNull());
    QVERIFY(full.convert(km, empty.unit(Meter)).isNull());
}

QTEST_GUILESS_MAIN(TestHandles)
#include "tst_handles.moc"
