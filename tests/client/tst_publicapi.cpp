// The public API as a client reaches it: linked to the shared library, with
// only the installed headers, so that every call goes through the library's
// exports. Downloads are forbidden and the cache is a folder of the test's own,
// so the currency category has no rates.
#include <tesmara/conversion.h>
#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/mixedvalue.h>
#include <tesmara/preferredvalue.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>
#include <tesmara/version.h>

#include <QDebug>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <cmath>

using namespace Tesmara;

// Qt's containers may move items of a relocatable type as raw bytes, without running a move
// constructor and destructor for each. These checks read the trait as a client's compiler sees it,
// so losing one of the declarations stops the build here.
static_assert(QTypeInfo<Unit>::isRelocatable);
static_assert(QTypeInfo<UnitCategory>::isRelocatable);
static_assert(QTypeInfo<Value>::isRelocatable);
static_assert(QTypeInfo<Converter>::isRelocatable);
static_assert(QTypeInfo<Conversion>::isRelocatable);

namespace
{
// Built at first use, once initTestCase has given the test a cache folder of its own.
const Converter &converter()
{
    // A function-local static is built once, on the first call. A namespace-scope object would be
    // built before main(), and so before initTestCase() has set HOME and the test mode.
    static const Converter registry;
    return registry;
}

// Returns what a type's QDebug operator writes. The temporary QDebug is destroyed at the end of
// its statement, so everything it held has reached text before the return. nospace() turns off the
// blanks QDebug would add between items.
template<typename T>
QString debugText(const T &item)
{
    QString text;
    QDebug(&text).nospace() << item;
    return text;
}
} // namespace

// Qt Test calls initTestCase() first, then the other slots in the order declared here. A slot with
// a partner ending in _data runs once for each row that the partner adds, and QFETCH reads a
// column by its name, so names and types must match in both.
class TestPublicApi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void categories();
    void lookups_data();
    void lookups();
    void unitsForName();
    void categoryContents();
    void conversions_data();
    void conversions();
    void failedConversions();
    void formatting_data();
    void formatting();
    void rounding_data();
    void rounding();
    void currencyWithoutRates();
    void hashesAndSwaps();
    void version();
    void debugOutput_data();
    void debugOutput();

private:
    // The folder is created with the test object and removed with it, so it outlasts every test
    // function.
    QTemporaryDir m_home;
};

// Must run before the first call of converter(). Both steps count: on Unix, the test mode puts the
// standard paths below the home folder, and HOME moves that folder into m_home. If the folder
// could not be created, QVERIFY fails and Qt Test runs none of the test functions.
void TestPublicApi::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
}

void TestPublicApi::categories()
{
    const QList<UnitCategory> categories = converter().categories();
    QCOMPARE(categories.size(), 29);
    // A category's position in the list is its id, so the ids run from 0 to 28 without gaps, and
    // 29 below is the first one past the end. Each category must also be found again by id, by
    // name and by a view of its name.
    for (qsizetype i = 0; i < categories.size(); ++i) {
        QCOMPARE(categories.at(i).id(), CategoryId(i));
        QCOMPARE(converter().category(CategoryId(i)), categories.at(i));
        QCOMPARE(converter().category(categories.at(i).name()), categories.at(i));
        QCOMPARE(converter().category(QStringView(categories.at(i).name())), categories.at(i));
        QVERIFY(!categories.at(i).description().isEmpty());
    }
    QCOMPARE(converter().category(LengthCategory).name(), QStringLiteral("Length"));
    // An id or a name that matches nothing gives a null category.
    QVERIFY(converter().category(CategoryId(29)).isNull());
    QVERIFY(converter().category(QStringLiteral("Nothing")).isNull());
}

void TestPublicApi::lookups_data()
{
    // Ids are kept as int because the enumerations are compared as plain numbers, which a failure
    // message can print.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unitId");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("symbol") << "km" << int(Kilometer) << int(LengthCategory) << "km";
    QTest::newRow("plural name") << "kilometers" << int(Kilometer) << int(LengthCategory) << "km";
    QTest::newRow("non-ASCII symbol") << "°C" << int(DegreeCelsius) << int(TemperatureCategory) << "°C";
    QTest::newRow("currency code") << "EUR" << int(Eur) << int(CurrencyCategory) << "EUR";
    QTest::newRow("binary prefix") << "MiB" << int(Mebibyte) << int(BinaryDataCategory) << "MiB";
    // Several categories know "N"; unit() returns the first match, the temperature unit, whose own
    // symbol is "°N". The symbol found can therefore differ from the name asked for.
    // unitsForName() below checks the whole list.
    QTest::newRow("first of several categories") << "N" << int(DegreeNewton) << int(TemperatureCategory) << "°N";
    // A failed lookup is expected to give a null unit with an invalid id, an invalid category and
    // an empty symbol, and not to fall back to another case.
    QTest::newRow("case matters") << "KM" << int(InvalidUnit) << int(InvalidCategory) << QString();
    QTest::newRow("empty") << "" << int(InvalidUnit) << int(InvalidCategory) << QString();
}

void TestPublicApi::lookups()
{
    QFETCH(QString, name);
    QFETCH(int, unitId);
    QFETCH(int, categoryId);
    QFETCH(QString, symbol);
    const Unit unit = converter().unit(name);
    QCOMPARE(int(unit.id()), unitId);
    QCOMPARE(int(unit.categoryId()), categoryId);
    QCOMPARE(int(unit.category().id()), categoryId);
    QCOMPARE(int(converter().categoryForUnit(name).id()), categoryId);
    QCOMPARE(unit.symbol(), symbol);
    QCOMPARE(unit.isValid(), unitId != InvalidUnit);
    // Looking up by id must lead back to the same unit. In the rows that find nothing, InvalidUnit
    // must give a unit equal to the null one.
    QCOMPARE(converter().unit(UnitId(unitId)), unit);
    // The same lookups through views, here of a longer text.
    const QString text = QStringLiteral("<%1>").arg(name);
    // For "km" the text is "<km>" and the view covers the two characters in the middle, with ">"
    // right behind them. A lookup that ignored the view's length and read on to a terminator would
    // search for "km>" and fail. The text must outlive the view.
    const QStringView view = QStringView(text).mid(1, name.size());
    QCOMPARE(converter().unit(view), unit);
    QCOMPARE(int(converter().categoryForUnit(view).id()), categoryId);
    QCOMPARE(converter().unitsForName(view), converter().unitsForName(name));
    // The rows without a category use category 0, length, so that a real category is asked for a
    // name it lacks, through both overloads.
    const UnitCategory category = converter().category(CategoryId(categoryId == InvalidCategory ? 0 : categoryId));
    QCOMPARE(category.unit(view), category.unit(name));
    QCOMPARE(category.hasUnit(view), category.hasUnit(name));
}

void TestPublicApi::unitsForName()
{
    QList<int> ids;
    for (const Unit &unit : converter().unitsForName(QStringLiteral("N")))
        ids.append(unit.id());
    // The order matters as well as the content: the first entry is the one that unit() picks for
    // the same name.
    QCOMPARE(ids, (QList<int>{DegreeNewton, NewtonMass, NewtonForce}));
    QVERIFY(converter().unitsForName(QStringLiteral("no such unit")).isEmpty());
}

void TestPublicApi::categoryContents()
{
    UnitCategory length = converter().category(LengthCategory);
    const Unit meter = length.defaultUnit();
    QCOMPARE(meter.id(), Meter);
    QCOMPARE(meter.toDefault(2.5), 2.5);
    // Kilometres have the factor 1000 to the default unit, the metre: 2.5 km is 2500 m, and
    // fromDefault() takes 2500 back to 2.5.
    QCOMPARE(length.unit(Kilometer).toDefault(2.5), 2500.0);
    QCOMPARE(length.unit(Kilometer).fromDefault(2500), 2.5);
    QVERIFY(length.mostCommonUnits().contains(meter));
    QVERIFY(length.units().size() > length.mostCommonUnits().size());

    const QStringList names = length.allUnits();
    QVERIFY(names.contains(QStringLiteral("km")));
    // The order is that of QString's operator<, which compares character codes, not that of a
    // locale.
    QVERIFY(std::is_sorted(names.cbegin(), names.cend()));
    // Every name listed must be accepted by the category's own lookup, and must lead to a unit of
    // this category.
    for (const QString &name : names) {
        QVERIFY2(length.hasUnit(name), qPrintable(name));
        QCOMPARE(length.unit(name).categoryId(), LengthCategory);
    }
    QVERIFY(!length.hasUnit(QStringLiteral("kg")));
    QVERIFY(length.unit(QStringLiteral("kg")).isNull());
    // Kilogram is a valid id, but a category returns only units of its own.
    QVERIFY(length.unit(Kilogram).isNull());
    QVERIFY(!length.hasOnlineConversionTable());
    // A category without an online table has nothing to fetch and returns a null pointer.
    QCOMPARE(length.syncConversionTable(), nullptr);
}

void TestPublicApi::conversions_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("expected");
    QTest::newRow("km to mi") << Value(5, QStringLiteral("km")) << "mi" << 3.10686;
    // An empty target stands for the category's default unit, so 5 km becomes 5000 m.
    QTest::newRow("to the default unit") << Value(5, QStringLiteral("km")) << "" << 5000.0;
    // Needs an offset besides a factor: 100 × 9 / 5 + 32 = 212.
    QTest::newRow("formula unit") << Value(100, QStringLiteral("°C")) << "°F" << 212.0;
    QTest::newRow("from an id") << Value(1, Mebibyte) << "KiB" << 1024.0;
    QTest::newRow("from a variant") << Value(QVariant(QStringLiteral("2.5")), QStringLiteral("kg")) << "g" << 2500.0;
}

// Each way of converting gives the same answer.
void TestPublicApi::conversions()
{
    QFETCH(Value, value);
    QFETCH(QString, to);
    QFETCH(double, expected);
    const Value converted = value.convertTo(to);
    QVERIFY(converted.isValid());
    // The tolerance is relative, as the expected numbers are rounded: 5 km is about 3.106856 mi,
    // which is about 0.000004 from 3.10686, while 0.00003 is allowed. The message gives 17 digits,
    // enough to identify a double exactly.
    QVERIFY2(std::fabs(converted.number() - expected) <= 1e-5 * std::fabs(expected),
             qPrintable(QString::number(converted.number(), 'g', 17)));
    const UnitCategory category = value.unit().category();
    // Repeats the rule for an empty target, because the overloads below take a unit or an id and
    // have no empty text to interpret.
    const Unit target = to.isEmpty() ? category.defaultUnit() : category.unit(to);
    QCOMPARE(converted.unit(), target);
    QCOMPARE(value.convertTo(target), converted);
    QCOMPARE(value.convertTo(target.id()), converted);
    QCOMPARE(converter().convert(value, to), converted);
    QCOMPARE(converter().convert(value, target), converted);
    QCOMPARE(converter().convert(value, target.id()), converted);
    QCOMPARE(category.convert(value, to), converted);
    QCOMPARE(category.convert(value, target), converted);
    QCOMPARE(category.convert(value, target.id()), converted);
    // A prepared conversion gives the same number, alone and in arrays.
    const Conversion prepared(value.unit(), target);
    QCOMPARE(prepared.convert(value.number()), converted.number());
    const double numbers[3] = {value.number(), value.number(), value.number()};
    // The results start at zero and the last one is checked, so an array conversion that stopped
    // early would show.
    double results[3] = {};
    prepared.convert(numbers, results, 3);
    QCOMPARE(results[2], converted.number());
}

void TestPublicApi::failedConversions()
{
    const Value km(5, QStringLiteral("km"));
    QVERIFY(km.convertTo(QStringLiteral("kg")).isNull());
    QVERIFY(Conversion(km.unit(), converter().unit(Kilogram)).isNull());
    QVERIFY(km.convertTo(converter().unit(Kilogram)).isNull());
    // The target does belong to the mass category here; the conversion fails because the value is
    // a length.
    QVERIFY(converter().category(MassCategory).convert(km, QStringLiteral("kg")).isNull());
    QVERIFY(km.convertTo(QStringLiteral("no such unit")).isNull());
    QVERIFY(!Value(5, QStringLiteral("no such unit")).isValid());
    QVERIFY(!Value(QVariant(QStringLiteral("five")), QStringLiteral("km")).isValid());
    // NaN makes a value invalid even in a known unit, whereas infinity counts as a number and
    // stays valid through a conversion.
    QVERIFY(!Value(qQNaN(), QStringLiteral("km")).isValid());
    QVERIFY(Value(qInf(), QStringLiteral("km")).convertTo(QStringLiteral("m")).isValid());
}

void TestPublicApi::formatting_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbolText");
    const Value km(5, QStringLiteral("km"));
    const Value miles = km.convertTo(QStringLiteral("mi"));
    QTest::newRow("shortest") << miles << 0 << 'g' << -1 << "3.10686 miles" << "3.10686 mi";
    QTest::newRow("fixed") << miles << 0 << 'f' << 2 << "3.11 miles" << "3.11 mi";
    // The width applies to the number alone: "3.1" is padded on the left to six characters, then
    // the unit follows.
    QTest::newRow("field width") << miles << 6 << 'f' << 1 << "   3.1 miles" << "   3.1 mi";
    QTest::newRow("exponent") << km.convertTo(QStringLiteral("mm")) << 0 << 'e' << 1 << "5.0e+06 millimeters"
                              << "5.0e+06 mm";
    // The number chooses between the singular and the plural name; the symbol is the same for
    // both.
    QTest::newRow("singular") << Value(1, QStringLiteral("mi")) << 0 << 'g' << -1 << "1 mile" << "1 mi";
    QTest::newRow("plural") << Value(2, QStringLiteral("mi")) << 0 << 'g' << 0 << "2 miles" << "2 mi";
    QTest::newRow("invalid") << Value(2, QStringLiteral("no such unit")) << 0 << 'g' << -1 << QString()
                             << QString();
}

void TestPublicApi::formatting()
{
    QFETCH(Value, value);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QFETCH(QString, symbolText);
    QCOMPARE(value.toString(fieldWidth, format, precision), text);
    QCOMPARE(value.toSymbolString(fieldWidth, format, precision), symbolText);
    // The unit formats a bare number to the same text. The invalid row is left out, since its unit
    // was not found.
    if (value.isValid())
        QCOMPARE(value.unit().toString(value.number(), fieldWidth, format, precision), text);
}

void TestPublicApi::rounding_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<uint>("decimals");
    QTest::addColumn<double>("rounded");
    // The suffix in 0u is needed: Qt Test checks that each item has exactly the type of its
    // column, and a plain 0 is an int.
    QTest::newRow("half up") << 2.5 << 0u << 3.0;
    // Halves go towards positive infinity, not away from zero: -2.5 becomes -2, where std::round
    // would give -3.
    QTest::newRow("negative half up") << -2.5 << 0u << -2.0;
    QTest::newRow("two decimals") << 3.14159 << 2u << 3.14;
    // A double this large has no fractional digits left, so rounding must return it unchanged.
    QTest::newRow("beyond exact doubles") << 1e300 << 2u << 1e300;
}

void TestPublicApi::rounding()
{
    QFETCH(double, number);
    QFETCH(uint, decimals);
    QFETCH(double, rounded);
    const Value original(number, QStringLiteral("m"));
    Value copy = original;
    QCOMPARE(copy.round(decimals).number(), rounded);
    QCOMPARE(original.number(), number); // the copy detached
}

void TestPublicApi::currencyWithoutRates()
{
    UnitCategory currency = converter().category(CurrencyCategory);
    QVERIFY(currency.hasOnlineConversionTable());
    QCOMPARE(currency.defaultUnit().id(), Eur);
    // Without a table both dates are invalid, rather than some early date.
    QVERIFY(!Currency::lastConversionTableUpdate().isValid());
    QVERIFY(!Currency::conversionTableDate().isValid());
    // Downloads are forbidden: nothing starts.
    QCOMPARE(currency.syncConversionTable(std::chrono::seconds(0)), nullptr);
    // The fixed rates of the currencies that the euro replaced hold without a table.
    Value schillings = Value(1, Eur).convertTo(Ats);
    QVERIFY(schillings.isValid());
    QCOMPARE(schillings.round(4).number(), 13.7603);
    // The others wait for the table.
    QVERIFY(!Value(1, Eur).convertTo(Usd).isValid());
    QCOMPARE(Conversion(converter().unit(Eur), converter().unit(Ats)).convert(1), Value(1, Eur).convertTo(Ats).number());
    // A prepared conversion returns a bare double, which cannot be marked invalid as a Value can,
    // so a missing rate comes out as NaN. std::isnan is used because NaN does not compare equal
    // even to itself.
    QVERIFY(std::isnan(Conversion(converter().unit(Eur), converter().unit(Usd)).convert(1)));
}

void TestPublicApi::hashesAndSwaps()
{
    const QList<Unit> units = converter().category(LengthCategory).units();
    const QSet<Unit> set(units.cbegin(), units.cend());
    // The sizes match only if no two units of the list compare equal.
    QCOMPARE(set.size(), units.size());
    QVERIFY(set.contains(converter().unit(QStringLiteral("km"))));
    QVERIFY(!set.contains(converter().unit(QStringLiteral("kg"))));
    QVERIFY(!set.contains(Unit()));
    const QList<UnitCategory> categories = converter().categories();
    const QSet<UnitCategory> categorySet(categories.cbegin(), categories.cend());
    QCOMPARE(categorySet.size(), categories.size());
    QVERIFY(categorySet.contains(converter().category(LengthCategory)));
    QVERIFY(!categorySet.contains(UnitCategory()));
    // All four stay in the set, so equality looks at number and unit and does not convert: 1 km
    // and 1000 m are different values.
    const QSet<Value> values{Value(1, Kilometer), Value(1, Meter), Value(1000, Meter), Value(0.0, Meter)};
    QCOMPARE(values.size(), 4);
    QVERIFY(values.contains(Value(1, QStringLiteral("km"))));
    // -0.0 equals 0.0, so both must have the same hash, or the set would miss an equal value.
    QVERIFY(values.contains(Value(-0.0, Meter)));
    QVERIFY(!values.contains(Value(2, Kilometer)));
    QVERIFY(!values.contains(Value()));
    QCOMPARE(qHash(Value(), 7), qHash(Value(), 7));

    Unit a = converter().unit(Kilometer);
    Unit b;
    swap(a, b);
    QVERIFY(a.isNull());
    QCOMPARE(b.id(), Kilometer);
    Value x(1, QStringLiteral("m"));
    Value y;
    swap(x, y);
    QVERIFY(x.isNull());
    QCOMPARE(y.number(), 1.0);
    UnitCategory c = converter().category(AreaCategory);
    UnitCategory d;
    c.swap(d);
    QVERIFY(c.isNull());
    QCOMPARE(d.id(), AreaCategory);
    Converter first;
    // After the move, first is an empty shell that may still be swapped and asked for its
    // categories. The swap gives it the 29 categories back, and second then answers with an empty
    // list.
    Converter second(std::move(first));
    swap(first, second);
    QCOMPARE(first.categories().size(), 29);
    QVERIFY(second.categories().isEmpty());
}

void TestPublicApi::version()
{
    static_assert(TESMARA_VERSION_CHECK(6, 1, 0) > TESMARA_VERSION_CHECK(6, 0, 9));
    // Each part of the version has room up to 255 without spilling into the one above it, so
    // versions compare as plain integers.
    static_assert(TESMARA_VERSION_CHECK(7, 0, 0) > TESMARA_VERSION_CHECK(6, 255, 255));
    const QStringList parts = QStringLiteral(TESMARA_VERSION_STRING).split(QLatin1Char('.'));
    // QCOMPARE leaves the function on failure, so the three parts read below exist.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(TESMARA_VERSION, TESMARA_VERSION_CHECK(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()));
    QCOMPARE(parts[0].toInt(), 6);
}

void TestPublicApi::debugOutput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The numeric ids are part of the expected text, here 2007 and further down 2010, so
    // renumbering the units fails these rows.
    QTest::newRow("unit") << debugText(converter().unit(Kilometer)) << "Tesmara::Unit(2007, \"km\")";
    QTest::newRow("null unit") << debugText(Unit()) << "Tesmara::Unit()";
    QTest::newRow("category") << debugText(converter().category(LengthCategory))
                              << "Tesmara::UnitCategory(0, \"Length\")";
    QTest::newRow("null category") << debugText(UnitCategory()) << "Tesmara::UnitCategory()";
    QTest::newRow("value") << debugText(Value(0.1, QStringLiteral("km"))) << "Tesmara::Value(0.1, \"km\")";
    // The value keeps its number when the unit is unknown and prints an empty symbol; a
    // default-constructed value prints nothing between the parentheses.
    QTest::newRow("value in an unknown unit") << debugText(Value(2, QStringLiteral("?")))
                                              << "Tesmara::Value(2, \"\")";
    QTest::newRow("null value") << debugText(Value()) << "Tesmara::Value()";
    QTest::newRow("conversion") << debugText(Conversion(converter().unit(Kilometer), converter().unit(Mile)))
                                << "Tesmara::Conversion(\"km\", \"mi\")";
    QTest::newRow("null conversion") << debugText(Conversion()) << "Tesmara::Conversion()";
    // 1.8 m is about 70.87 in: 5 ft take 60 of them, and the remaining 10.87 are shown as 11.
    QTest::newRow("mixed value")
        << debugText(MixedValue(Value(1.8, Meter), {converter().unit(Foot), converter().unit(Inch)}))
        << "Tesmara::MixedValue(5 ft, 11 in)";
    QTest::newRow("null mixed value") << debugText(MixedValue()) << "Tesmara::MixedValue()";
    QTest::newRow("preferred value")
        << debugText(PreferredValue(Value(1.8, Meter), QStringLiteral("person-height"),
                                    QLocale(QLocale::English, QLocale::UnitedStates)))
        << "Tesmara::PreferredValue(person-height, US, ft, in)";
    QTest::newRow("null preferred value") << debugText(PreferredValue()) << "Tesmara::PreferredValue()";
    // Printing inside a list shows that the operators add no blanks of their own between the
    // list's separators.
    QTest::newRow("inside a list") << debugText(QList<Unit>{converter().unit(Meter), Unit()})
                                   << "QList(Tesmara::Unit(2010, \"m\"), Tesmara::Unit())";
}

// The texts were already made while the table was filled, so only strings are compared here.
void TestPublicApi::debugOutput()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Creates a QCoreApplication before the test object, so the test runs without a display.
QTEST_GUILESS_MAIN(TestPublicApi)
#include "tst_publicapi.moc"
