// The process-wide registry: one build, categories in id order, lookups across
// categories and the conversions of the converter.
#include "core/unit_p.h"
#include "core/unitcategory_p.h"

#include <tesmara/converter.h>

#include <QHash>
#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

using namespace Tesmara;

// Drives the catalogue through Converter, Unit, UnitCategory and Value, and compares private data
// pointers where it must tell one object from an equal copy. Qt Test runs the private slots in the
// order they are declared and calls a test once per row of its _data function, so moving a slot
// above the threaded one would let the first build happen on a single thread. Two of the tests
// work out their expected answers from the catalogue itself; the others compare with fixed values.
class TestRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstConverterIsBuiltOnceAcrossThreads(); // must run first: it races to the first build
    void categoriesInIdOrder();
    void categoryLookup_data();
    void categoryLookup();
    void unitLookup_data();
    void unitLookup();
    void indexesAnswerAsTheWalkInIdOrder();
    void indexesAnswerAsPlainHashes();
    void valuesFromNamesAndIds();
    void variantThatIsNotANumberIsInvalid_data();
    void variantThatIsNotANumberIsInvalid();
    void conversions_data();
    void conversions();
};

void TestRegistry::firstConverterIsBuiltOnceAcrossThreads()
{
    constexpr int threadCount = 16;
    std::atomic<bool> go{false};
    // Sized before any thread starts: each thread appends only to its own element, so the outer
    // vector never reallocates and no lock is needed.
    std::vector<std::vector<const UnitCategoryPrivate *>> seen(threadCount);
    std::vector<QThread *> threads;
    for (int i = 0; i < threadCount; ++i) {
        // The threads spin on the flag, so that they reach their first Converter at nearly the
        // same moment instead of one after the other as they start.
        threads.push_back(QThread::create([&go, &seen, i] {
            while (!go.load())
                QThread::yieldCurrentThread();
            const Converter converter;
            for (const UnitCategory &category : converter.categories())
                seen[i].push_back(UnitCategoryPrivate::get(category));
        }));
        threads.back()->start();
    }
    go = true;
    for (QThread *thread : threads) {
        // The wait is bounded, so a build that deadlocks fails here after a minute instead of
        // hanging. It must also come before the delete, since destroying a running QThread aborts
        // the program, and before the results are read.
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(seen.front().size(), size_t(29));
    for (const auto &categories : seen)
        QCOMPARE(categories, seen.front()); // the same data objects: one build
}

void TestRegistry::categoriesInIdOrder()
{
    const QList<UnitCategory> categories = Converter().categories();
    QCOMPARE(categories.size(), 29);
    // Ids run from 0 without gaps, so an id equals its position: the category at index 3 must have
    // id 3. A missing, doubled or swapped category fails here.
    for (int id = 0; id < categories.size(); ++id)
        QCOMPARE(int(categories.at(id).id()), id);
}

void TestRegistry::categoryLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("Length") << "Length" << int(LengthCategory);
    QTest::newRow("case matters") << "length" << int(InvalidCategory);
    QTest::newRow("Binary Data") << "Binary Data" << int(BinaryDataCategory);
    QTest::newRow("Currency") << "Currency" << int(CurrencyCategory);
    QTest::newRow("unknown") << "Electrical Resistance" << int(InvalidCategory);
}

void TestRegistry::categoryLookup()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    const Converter converter;
    QCOMPARE(int(converter.category(name).id()), id);
    // Holds for the failing rows too: looking up InvalidCategory by id must equal what the unknown
    // name gave.
    QCOMPARE(converter.category(CategoryId(id)), converter.category(name));
    // With ids 0 to 28 in use, 29 is the first one past the end.
    QVERIFY(converter.category(CategoryId(29)).isNull());
}

// Some names belong to units of several categories. The category with the lowest id wins, so the
// expected values of these rows depend on the order of the category ids.
void TestRegistry::unitLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("category");
    QTest::newRow("km") << "km" << int(Kilometer) << int(LengthCategory);
    QTest::newRow("ms: speed comes before time") << "ms" << int(MeterPerSecond) << int(SpeedCategory);
    QTest::newRow("g: mass comes before acceleration") << "g" << int(Gram) << int(MassCategory);
    QTest::newRow("N: temperature comes first") << "N" << int(DegreeNewton) << int(TemperatureCategory);
    QTest::newRow("unknown") << "no such unit" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("empty") << "" << int(InvalidUnit) << int(InvalidCategory);
}

void TestRegistry::unitLookup()
{
    QFETCH(QString, name);
    QFETCH(int, unit);
    QFETCH(int, category);
    const Converter converter;
    QCOMPARE(int(converter.unit(name).id()), unit);
    QCOMPARE(int(converter.categoryForUnit(name).id()), category);
    // The way back from id to unit; in the failing rows, asking for InvalidUnit must again give a
    // unit with that id.
    QCOMPARE(int(converter.unit(UnitId(unit)).id()), unit);
}

// The converter answers from indexes; over every name and id of the catalogue
// they must give what walking the categories in ascending id gives.
void TestRegistry::indexesAnswerAsTheWalkInIdOrder()
{
    const Converter converter;
    const QList<UnitCategory> categories = converter.categories();
    // The generic parameter lets one walk serve both names and unit ids. It passes over invalid
    // units and goes on to the next category, while the category walk below stops at the first one
    // that has the name.
    const auto walkUnit = [&categories](const auto &key) {
        for (const UnitCategory &category : categories) {
            const Unit unit = category.unit(key);
            if (unit.isValid())
                return unit;
        }
        return Unit();
    };
    const auto walkCategory = [&categories](const QString &name) {
        for (const UnitCategory &category : categories) {
            if (category.hasUnit(name))
                return category;
        }
        return UnitCategory();
    };
    int names = 0;
    for (const UnitCategory &category : categories) {
        for (const QString &name : category.allUnits()) {
            const Unit found = converter.unit(name);
            // Comparing data pointers demands the very same unit, not just one that looks alike.
            QVERIFY2(UnitPrivate::get(found) == UnitPrivate::get(walkUnit(name)), qPrintable(name));
            QCOMPARE(converter.categoryForUnit(name), walkCategory(name));
            ++names;
        }
        for (const Unit &unit : category.units())
            QVERIFY(UnitPrivate::get(converter.unit(unit.id())) == UnitPrivate::get(walkUnit(unit.id())));
    }
    // Keeps the test from passing on an empty or nearly empty catalogue, where the loops would
    // check next to nothing.
    QVERIFY(names > 500);
}

// The name tables behind every index against QHash, the general map they
// stand in for: over every name of the catalogue and near misses of each
// (cut, lengthened, in capitals, with a changed last code unit), within each
// category (the unit registered last under a name) and across the registry
// (the first valid unit and the first category in id order), and over the
// ids around the catalogue's.
void TestRegistry::indexesAnswerAsPlainHashes()
{
    const Converter converter;
    const QList<UnitCategory> categories = converter.categories();
    // One hash per category, by position in the list. The three hashes after it span the registry
    // and keep the first entry for a key, not the last.
    std::vector<QHash<QString, UnitPrivate *>> byName(std::size_t(categories.size()));
    QHash<QString, UnitPrivate *> firstValidByName;
    QHash<QString, CategoryId> firstCategoryByName;
    QHash<int, UnitPrivate *> firstValidById;
    QStringList probes{QString(), QStringLiteral("furlongs per fortnight")};
    int highestId = 0;
    for (qsizetype c = 0; c < categories.size(); ++c) {
        for (const Unit &unit : categories.at(c).units()) {
            UnitPrivate *data = UnitPrivate::get(unit);
            data->forEachName([&](QStringView name) {
                const QString text = name.toString();
                // QHash::insert replaces an existing entry, which is what makes the last unit
                // registered under a name win within its category.
                byName[std::size_t(c)].insert(text, data);
                // For "km" this adds "km", "kmx", "k", "KM" and "kn". A near miss may happen to be
                // a real name, so the hashes decide what is expected, not the way the probe was
                // made. Taking the last character requires that no name is empty.
                probes << text << text + u'x' << text.chopped(1) << text.toUpper()
                       << text.chopped(1) + QChar(char16_t(text.back().unicode() + 1));
            });
            highestId = std::max(highestId, int(data->id));
        }
        // Runs only once all units of the category are in, so that each name has its final owner.
        // If that owner is invalid, the name stays open for a later category in the unit hash,
        // though the category hash has already recorded this one.
        for (auto it = byName[std::size_t(c)].cbegin(); it != byName[std::size_t(c)].cend(); ++it) {
            if (!firstCategoryByName.contains(it.key()))
                firstCategoryByName.insert(it.key(), categories.at(c).id());
            if (UnitPrivate::isValid(it.value()) && !firstValidByName.contains(it.key()))
                firstValidByName.insert(it.key(), it.value());
        }
        // Goes over the units again rather than over the name hash, because a unit whose names
        // were all taken by later ones must still be found by its id.
        for (const Unit &unit : categories.at(c).units()) {
            UnitPrivate *data = UnitPrivate::get(unit);
            if (UnitPrivate::isValid(data) && !firstValidById.contains(int(data->id)))
                firstValidById.insert(int(data->id), data);
        }
    }
    // Each name adds five probes to the two initial ones, so this takes at least 1000 names: 2 + 5
    // * 1000 = 5002.
    QVERIFY(probes.size() > 5000);

    for (const QString &probe : std::as_const(probes)) {
        for (qsizetype c = 0; c < categories.size(); ++c) {
            // For a name the hash lacks, value() gives a null pointer, so a failed lookup must
            // return a unit without data.
            QVERIFY2(UnitPrivate::get(categories.at(c).unit(probe)) == byName[std::size_t(c)].value(probe),
                     qPrintable(categories.at(c).name() + u": "_qs + probe));
        }
        QVERIFY2(UnitPrivate::get(converter.unit(probe)) == firstValidByName.value(probe), qPrintable(probe));
        QCOMPARE(converter.categoryForUnit(probe).id(), firstCategoryByName.value(probe, InvalidCategory));
    }
    // Starts below zero and ends 100 past the highest id, so negative ids, gaps and ids beyond the
    // end are asked for as well.
    for (int id = -2; id <= highestId + 100; ++id) {
        QVERIFY2(UnitPrivate::get(converter.unit(UnitId(id))) == firstValidById.value(id),
                 qPrintable(QString::number(id)));
    }
}

void TestRegistry::valuesFromNamesAndIds()
{
    const Value speed(5.0, QStringLiteral("ms"));
    QVERIFY(speed.isValid());
    QCOMPARE(speed.unit().id(), MeterPerSecond);
    QCOMPARE(speed.number(), 5.0);
    QCOMPARE(Value(2.0, Kilometer).unit().symbol(), QStringLiteral("km"));

    // An unknown unit makes a Value invalid but not null, and its text is a null string, not
    // merely an empty one.
    const Value unknown(5.0, QStringLiteral("no such unit"));
    QVERIFY(!unknown.isNull());
    QVERIFY(!unknown.isValid());
    QVERIFY(unknown.toString().isNull());
    QVERIFY(!Value(5.0, InvalidUnit).isValid());
}

void TestRegistry::variantThatIsNotANumberIsInvalid_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    QTest::newRow("double") << QVariant(2.5) << true << 2.5;
    QTest::newRow("numeric text") << QVariant(QStringLiteral("7")) << true << 7.0;
    QTest::newRow("text") << QVariant(QStringLiteral("seven")) << false << 0.0;
    QTest::newRow("no variant") << QVariant() << false << 0.0;
}

void TestRegistry::variantThatIsNotANumberIsInvalid()
{
    QFETCH(QVariant, number);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    const Value value(number, QStringLiteral("km"));
    QCOMPARE(value.isValid(), valid);
    // The expected number is compared only in valid rows; otherwise the number must read as NaN,
    // which needs qIsNaN because NaN never equals itself.
    if (valid)
        QCOMPARE(value.number(), expected);
    else
        QVERIFY(qIsNaN(value.number()));
}

void TestRegistry::conversions_data()
{
    const Converter converter;
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<double>("expected");
    const Value km(1.0, Kilometer);
    QTest::newRow("km to m") << km << "m" << true << 1000.0;
    // An empty target name stands for the default unit of the value's own category, here the
    // meter, hence 1000.
    QTest::newRow("empty name: default unit") << km << "" << true << 1000.0;
    QTest::newRow("km to kg") << km << "kg" << false << 0.0;
    QTest::newRow("null value to F") << Value() << "F" << false << 0.0;
    QTest::newRow("unknown unit") << Value(1.0, QStringLiteral("nonsense")) << "m" << false << 0.0;
    // NaN in a known unit is no failure: the result has the target unit and a NaN number. QCOMPARE
    // takes two NaN doubles as equal, so this row needs no branch of its own.
    QTest::newRow("NaN converts arithmetically") << Value(qQNaN(), Kilometer) << "m" << true << qQNaN();
}

// By name, by the target's id and by its Unit: the three overloads agree, and a
// failure is a null Value rather than a number.
void TestRegistry::conversions()
{
    QFETCH(Value, value);
    QFETCH(QString, targetName);
    QFETCH(bool, succeeds);
    QFETCH(double, expected);
    const Converter converter;
    // For an empty name the default unit is looked up here, so that the id and Unit overloads get
    // the target that the name overload has to find by itself.
    const Unit target = targetName.isEmpty() ? value.unit().category().defaultUnit() : converter.unit(targetName);
    const Value byName = value.convertTo(targetName);
    const Value byId = value.convertTo(target.id());
    const Value byUnit = value.convertTo(target);
    QCOMPARE(converter.convert(value, targetName).isNull(), !succeeds);
    for (const Value &result : {byName, byId, byUnit}) {
        QCOMPARE(result.isNull(), !succeeds);
        if (succeeds) {
            QCOMPARE(result.unit(), target);
            QCOMPARE(result.number(), expected);
        }
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
