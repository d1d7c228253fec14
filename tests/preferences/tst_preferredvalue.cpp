// The units chosen by usage and territory, checked against what ICU itself
// formats for the same amount; the table of CLDR's unit identifiers against
// every unit that ICU's preferences name; the usages and the refusals.
#include <tesmara/converter.h>
#include <tesmara/preferredvalue.h>

#include "preferences/cldrunits_p.h"

#include <QRegularExpression>
#include <QTest>

#include <unicode/localpointer.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/ures.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace Tesmara;

namespace
{

// What ICU says about one amount. The identifier may name several units at once, such as
// foot-and-inch, and numbers then has one entry for each part as printed.
struct IcuAnswer {
    QByteArray identifier;
    QList<double> numbers; // the numbers in the text, the whole parts first
    double last; // the last part, unrounded
};

// ICU's own formatting of the amount, with every digit, in the world's
// notation of numbers.
IcuAnswer askIcu(const CldrQuantity &quantity, const QString &usage, const char *territory, double amount)
{
    // One status goes through all the ICU calls. They do nothing once it holds a failure, so a
    // single check at the end is enough.
    UErrorCode status = U_ZERO_ERROR;
    // Unlimited precision keeps ICU from rounding before the comparison. Grouping is off because
    // the expression below would read 1,234 as the two numbers 1 and 234. The locale has a
    // territory but no language, so only the territory steers the choice.
    const auto formatter =
        icu::number::NumberFormatter::with()
            .unit(icu::MeasureUnit::forIdentifier(cldrIdentifier(quantity.input).constData(), status))
            .usage(icu::StringPiece(usage.toStdString()))
            .precision(icu::number::Precision::unlimited())
            .grouping(UNUM_GROUPING_OFF)
            .locale(icu::Locale("und", territory));
    const icu::number::FormattedNumber formatted = formatter.formatDouble(amount, status);
    // The whole parts can be had only from the text, while the decimal number gives the last part
    // without the detour through formatting.
    IcuAnswer answer{formatted.getOutputUnit(status).getIdentifier(), {},
                     QByteArray::fromStdString(formatted.toDecimalNumber<std::string>(status)).toDouble()};
    std::string text;
    formatted.toString(status).toUTF8String(text);
    // Takes an optional minus, digits, a fraction and an exponent, so "5 ft 10.5 in" gives 5 and
    // 10.5. An infinity sign has no digits and leaves the list empty.
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?(E-?\\d+)?"));
    for (const QRegularExpressionMatch &match : number.globalMatch(QString::fromStdString(text)))
        answer.numbers.append(match.captured().toDouble());
    // A failure is only logged here. The test fails through its own comparisons with the answer.
    if (U_FAILURE(status))
        qWarning() << "ICU failed:" << u_errorName(status);
    return answer;
}

// Ids make the choices of both sides comparable as plain lists, in order.
QList<UnitId> idsOf(const QList<Unit> &units)
{
    QList<UnitId> ids;
    for (const Unit &unit : units)
        ids.append(unit.id());
    return ids;
}

// The catalogue's units for an identifier; InvalidUnit for those it lacks.
QList<UnitId> unitsForIdentifier(const QByteArray &identifier)
{
    // A mixed identifier is taken apart, so foot-and-inch gives two entries. An InvalidUnit stays
    // in the list, which lets the caller see that one of the parts is lacking.
    QList<UnitId> units;
    for (const QByteArrayView part : cldrIdentifierParts(identifier))
        units.append(unitForCldrIdentifier(part));
    return units;
}

// The unit identifiers that ICU's unit preferences hold for the quantity, in
// every usage and region.
QByteArrayList preferredIdentifiers(const char *quantity)
{
    // The data is nested as quantity, usage, region and then a list of preferences, each with a
    // unit string. The three outer bundles close themselves at the end of the scope.
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUResourceBundlePointer units(ures_openDirect(nullptr, "units", &status));
    icu::LocalUResourceBundlePointer data(ures_getByKey(units.getAlias(), "unitPreferenceData", nullptr, &status));
    icu::LocalUResourceBundlePointer usages(ures_getByKey(data.getAlias(), quantity, nullptr, &status));
    QByteArrayList found;
    // Every bundle in the returned list is newly opened and belongs to the caller, who has to
    // close it. The status is tested before the size is asked for, so after a failure no further
    // child is opened, and the loops below run out.
    const auto children = [&status](UResourceBundle *parent) {
        QList<UResourceBundle *> list;
        for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(parent); ++i)
            list.append(ures_getByIndex(parent, i, nullptr, &status));
        return list;
    };
    for (UResourceBundle *usage : children(usages.getAlias())) {
        for (UResourceBundle *region : children(usage)) {
            for (UResourceBundle *preference : children(region)) {
                int32_t length = 0;
                // The characters belong to ICU's data, so they are copied into the list before the
                // preference is closed.
                const UChar *unit = ures_getStringByKey(preference, "unit", &length, &status);
                found.append(QString::fromUtf16(unit, length).toLatin1());
                ures_close(preference);
            }
            // Closed only after its preferences have been read, as is the usage further down after
            // its regions.
            ures_close(region);
        }
        ures_close(usage);
    }
    // After a failure the list may be short or empty. tableCoversIcuUnits() rejects an empty one.
    if (U_FAILURE(status))
        qWarning() << "reading ICU's unit preferences failed:" << u_errorName(status);
    return found;
}

// Each usage is tried in all six territories with 14 amounts, which makes 84 rows, so one more
// territory adds 14 rows to every usage.
const char *const territories[] = {"US", "GB", "DE", "FR", "JP", "CA"};

// Only the territory is given, as in askIcu(), so that no language can influence the comparison.
QLocale localeOf(const char *territory)
{
    return QLocale(QLocale::AnyLanguage, QLocale::codeToTerritory(QString::fromLatin1(territory)));
}

} // namespace

// The tests look at the choice from several sides: ICU's live answers, ICU's raw data, fixed
// texts, and the cases where there is nothing to choose.
class tst_PreferredValue : public QObject
{
    Q_OBJECT

private slots:
    void againstIcu_data();
    void againstIcu();
    void tableCoversIcuUnits();
    void examples_data();
    void examples();
    void usages();
    void refused_data();
    void refused();
    void noPreference();
    void concurrentFirstChoices();
};

// The rows are built from the library's own tables, so a quantity or usage added there is compared
// with ICU without a change here.
void tst_PreferredValue::againstIcu_data()
{
    QTest::addColumn<CategoryId>("category");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QByteArray>("territory");
    QTest::addColumn<double>("amount");

    // Sizes in the input unit, around CLDR's thresholds (a tenth of a mile,
    // 3 feet, 0.9 km, 300 m) and far from them.
    const double amounts[] = {0, 0.0004, 0.9, 0.9144, 1.8, 12, 160.9344, 160.93, 299.9, 300, 899, 1234, -1000, 5e6};
    for (const CldrQuantity &quantity : cldrQuantities()) {
        // The untranslated name keeps the row names the same in every language, so a row can be
        // picked by name on the command line.
        const QString category = Converter().category(quantity.category).untranslatedName();
        for (const QString &usage : PreferredValue::usages(quantity.category)) {
            for (const char *territory : territories) {
                for (const double amount : amounts) {
                    // The amount is written with six significant digits. The amounts must stay
                    // distinct in that form: 160.9344 becomes 160.934, which still differs from
                    // 160.93.
                    const QString tag = QStringLiteral("%1 %2 %3 %4").arg(category, usage,
                        QLatin1String(territory)).arg(amount);
                    QTest::newRow(qPrintable(tag)) << quantity.category << usage << QByteArray(territory) << amount;
                }
            }
        }
    }
}

void tst_PreferredValue::againstIcu()
{
    QFETCH(CategoryId, category);
    QFETCH(QString, usage);
    QFETCH(QByteArray, territory);
    QFETCH(double, amount);

    // The pointer can be followed without a check because the category of each row comes from
    // cldrQuantities().
    const CldrQuantity &quantity = *cldrQuantity(category);
    // The amount is in the quantity's input unit, the same unit that askIcu() hands to ICU, so
    // both sides start from equal numbers.
    const Value value(amount, quantity.input);
    const PreferredValue preferred(value, usage, localeOf(territory.constData()));
    const IcuAnswer icu = askIcu(quantity, usage, territory.constData(), amount);
    QVERIFY(preferred.isValid());

    const QList<UnitId> icuUnits = unitsForIdentifier(icu.identifier);
    // One lacking part is enough: a mixed answer is then not given in half, and the amount keeps
    // its own unit.
    if (icuUnits.contains(InvalidUnit)) {
        // A unit that the catalogue lacks: the amount as it is.
        QVERIFY(!preferred.isPreferred());
        QCOMPARE(preferred.value(), value);
        return;
    }
    QVERIFY(preferred.isPreferred());
    QCOMPARE(idsOf(preferred.units()), icuUnits);
    // This has to come before the split, because MixedValue refuses an infinite amount and would
    // return no parts.
    if (std::isinf(preferred.value().number())) {
        // No fuel used: infinitely many miles per gallon (ICU writes "∞"), which no split has.
        QVERIFY(icu.numbers.isEmpty());
        return;
    }
    // The -1 turns rounding off, since ICU's numbers are unrounded too.
    const QList<Value> parts = preferred.split(-1).parts();
    QCOMPARE(parts.size(), icuUnits.size());
    // Guards the indexing in the loop, which takes whole parts from numbers by position.
    QVERIFY(icu.numbers.size() >= parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const double ours = parts[i].number();
        const double theirs = i + 1 < parts.size() ? icu.numbers[i] : icu.last;
        // The numbers come from the catalogue's factors, which differ from
        // CLDR's by less than a thousandth (the kilocalorie is the
        // international one, 4186.8 J, CLDR's the thermochemical, 4184 J):
        // far less than a wrongly mapped unit (a US for an imperial gallon,
        // a metric for a US tablespoon) would. The last part of a large
        // amount keeps fewer digits in ICU's split.
        const double scale = std::max({1.0, std::abs(theirs), std::abs(parts.back().unit().fromDefault(
                                                                   value.unit().toDefault(amount)))});
        // Whole parts must agree exactly. The last may differ by a thousandth of the whole amount
        // in its unit: for 1.8 m in feet and inches that is about 70.87 in, so 0.07 in is allowed.
        // The 1.0 in the scale keeps the tolerance from shrinking to nothing for amounts near
        // zero.
        QVERIFY2(std::abs(ours - theirs) <= (i + 1 < parts.size() ? 0.0 : 1e-3 * scale),
                 qPrintable(QStringLiteral("part %1: %2, ICU %3").arg(i).arg(ours, 0, 'g', 17).arg(theirs, 0, 'g', 17)));
    }
}

// Goes through ICU's data itself and not through chosen amounts, so it also reaches units of
// regions that againstIcu() does not try.
void tst_PreferredValue::tableCoversIcuUnits()
{
    const Converter converter;
    for (const CldrQuantity &quantity : cldrQuantities()) {
        QCOMPARE(converter.unit(quantity.input).categoryId(), quantity.category);
        QVERIFY(!cldrIdentifier(quantity.input).isEmpty());
        const QByteArrayList identifiers = preferredIdentifiers(quantity.quantity);
        // Without identifiers the loops below would check nothing and pass, for instance when the
        // quantity's name is not found in ICU.
        QVERIFY2(!identifiers.isEmpty(), quantity.quantity);
        for (const QByteArray &mixed : identifiers) {
            for (const QByteArrayView identifier : cldrIdentifierParts(mixed)) {
                // Being known and having a unit are two things. An identifier may be in the table
                // and still map to InvalidUnit because the catalogue lacks the unit. One that is
                // not in the table at all fails, which shows up when ICU brings new units.
                QVERIFY2(isKnownCldrIdentifier(identifier), mixed.constData());
                const UnitId unit = unitForCldrIdentifier(identifier);
                // A mapped unit of another category would make the conversion from the input unit
                // impossible.
                if (unit != InvalidUnit)
                    QVERIFY2(converter.unit(unit).categoryId() == quantity.category, mixed.constData());
            }
        }
    }
}

// The texts stay English with a decimal point for the German and French locales too, so a row
// shows that the locale passed in picks the units and not the language.
void tst_PreferredValue::examples_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("height in the US") << 1.8 << Meter << QStringLiteral("person-height") << us
                                      << QStringLiteral("5 feet 11 inches");
    QTest::newRow("height in France") << 1.8 << Meter << QStringLiteral("person-height")
                                      << QLocale(QLocale::French, QLocale::France)
                                      << QStringLiteral("1 meter 80 centimeters");
    // 70 kg is 11 stone 0.32 pounds. The text of a mixed choice rounds its last part to a whole
    // number, hence 0 pounds.
    QTest::newRow("body weight in the UK") << 70.0 << Kilogram << QStringLiteral("person") << gb
                                           << QStringLiteral("11 stone 0 pounds");
    // 100 m is below a tenth of a mile, about 161 m, so the road is given in feet and not in
    // miles.
    QTest::newRow("road in the US, short") << 100.0 << Meter << QStringLiteral("road") << us
                                           << QStringLiteral("328.084 feet");
    QTest::newRow("road in Germany") << 1234.0 << Meter << QStringLiteral("road") << de
                                     << QStringLiteral("1.234 kilometers");
    QTest::newRow("weather in the US") << 20.0 << DegreeCelsius << QStringLiteral("weather") << us
                                       << QStringLiteral("68 degrees Fahrenheit");
    // An empty usage stands for the default one. The tablespoon is converted from its own unit,
    // which is not the category's input unit in CLDR's table.
    QTest::newRow("a tablespoon, metric") << 1.0 << Tablespoon << QString() << de
                                          << QStringLiteral("15 cubic centimeters");
    QTest::newRow("C locale: the world's") << 1500.0 << Meter << QString() << QLocale::c()
                                           << QStringLiteral("1.5 kilometers");
}

void tst_PreferredValue::examples()
{
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(QString, usage);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);

    // isPreferred() is checked first, because an amount left in its own unit has a text as well
    // and would fail with a less telling message.
    const PreferredValue preferred(Value(number, unit), usage, locale);
    QVERIFY(preferred.isPreferred());
    QCOMPARE(preferred.toString(), text);
}

void tst_PreferredValue::usages()
{
    const QStringList length = PreferredValue::usages(LengthCategory);
    // value(0) gives an empty text for an empty list, so a missing list fails here and never
    // reaches the iterator arithmetic of the sort check.
    QCOMPARE(length.value(0), QStringLiteral("default"));
    for (const char *usage : {"road", "person-height", "rainfall", "snowfall", "visiblty"})
        QVERIFY2(length.contains(QLatin1String(usage)), usage);
    // The default comes first regardless of the alphabet, so only the entries after it are in
    // order.
    QVERIFY(std::is_sorted(length.cbegin() + 1, length.cend()));
    QVERIFY(PreferredValue::usages(MassCategory).contains(QStringLiteral("person")));
    QVERIFY(PreferredValue::usages(TemperatureCategory).contains(QStringLiteral("weather")));
    QVERIFY(PreferredValue::usages(FuelEfficiencyCategory).contains(QStringLiteral("vehicle-fuel")));
    QVERIFY(PreferredValue::usages(VolumeCategory).contains(QStringLiteral("fluid")));
    QVERIFY(PreferredValue::usages(SpeedCategory).contains(QStringLiteral("wind")));
    QVERIFY(PreferredValue::usages(EnergyCategory).contains(QStringLiteral("food")));
    // A category without preferences has no usages at all, not even the default. An amount in it
    // is still accepted with an empty usage, see noPreference().
    QVERIFY(PreferredValue::usages(AngleCategory).isEmpty());
    QVERIFY(PreferredValue::usages(InvalidCategory).isEmpty());

    // The words for CLDR's shortened keys.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(PreferredValue(Value(5000, Meter), QStringLiteral("visibility"), us).usage(),
             QStringLiteral("visiblty"));
    // usage() reports the key that was really applied, so an empty request reads back as default.
    QCOMPARE(PreferredValue(Value(5000, Meter), QString(), us).usage(), QStringLiteral("default"));
}

void tst_PreferredValue::refused_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<UnitId>("unit");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<PreferredValue::Error>("error");
    QTest::addColumn<QString>("errorString");

    // A usage that no category has and one that belongs to another category are separate errors
    // with texts of their own. The second text names the category of the amount.
    QTest::newRow("unknown usage") << 1.0 << Meter << QStringLiteral("roads") << PreferredValue::UnknownUsage
                                   << QStringLiteral("unknown usage: roads");
    QTest::newRow("usage of another category") << 1.0 << Meter << QStringLiteral("weather")
                                               << PreferredValue::UsageOfOtherCategory
                                               << QStringLiteral("usage weather is not one of Length");
    // For angles every named usage is refused, even one that exists elsewhere.
    QTest::newRow("usage for a category without preferences")
        << 1.0 << Degree << QStringLiteral("road") << PreferredValue::UsageOfOtherCategory
        << QStringLiteral("usage road is not one of Angle");
    QTest::newRow("NaN") << qQNaN() << Meter << QString() << PreferredValue::InvalidValue
                         << QStringLiteral("no amount to give in preferred units");
    QTest::newRow("infinity") << qInf() << Meter << QString() << PreferredValue::InvalidValue
                              << QStringLiteral("no amount to give in preferred units");
    QTest::newRow("no unit") << 1.0 << InvalidUnit << QString() << PreferredValue::InvalidValue
                             << QStringLiteral("no amount to give in preferred units");
}

// A refused request keeps its error but gives no amount, units, split or text, so nothing of the
// input can be mistaken for a result.
void tst_PreferredValue::refused()
{
    QFETCH(double, number);
    QFETCH(UnitId, unit);
    QFETCH(QString, usage);
    QFETCH(PreferredValue::Error, error);
    QFETCH(QString, errorString);

    const PreferredValue preferred(Value(number, unit), usage, QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(!preferred.isNull());
    QVERIFY(!preferred.isValid());
    QVERIFY(!preferred.isPreferred());
    QCOMPARE(preferred.error(), error);
    QCOMPARE(preferred.errorString(), errorString);
    QVERIFY(preferred.value().isNull());
    QVERIFY(preferred.units().isEmpty());
    QVERIFY(!preferred.split().isValid());
    QVERIFY(preferred.toString().isNull());
}

// Having no preference is not an error: the result is valid and holds the amount unchanged, and
// only isPreferred() tells the difference.
void tst_PreferredValue::noPreference()
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const Value angle(90, Degree);
    const PreferredValue asItIs(angle, QString(), us);
    QVERIFY(asItIs.isValid());
    QVERIFY(!asItIs.isPreferred());
    QCOMPARE(asItIs.value(), angle);
    QCOMPARE(asItIs.units(), QList<Unit>{angle.unit()});
    QCOMPARE(asItIs.toString(), angle.toString());

    // A unit that the catalogue lacks (litres per kilometre in Japan).
    const Value fuel(6, LitersPer100Kilometers);
    const PreferredValue lacking(fuel, QStringLiteral("vehicle-fuel"), QLocale(QLocale::Japanese, QLocale::Japan));
    QVERIFY(lacking.isValid());
    QVERIFY(!lacking.isPreferred());
    QCOMPARE(lacking.value(), fuel);

    const PreferredValue null;
    QVERIFY(null.isNull());
    QVERIFY(!null.isValid());
    // A null handle reports NoError although it is not valid, so error() alone does not show that
    // there is a result.
    QCOMPARE(null.error(), PreferredValue::NoError);
    QVERIFY(null.usage().isEmpty());
    QVERIFY(null.toString().isNull());
}

// Threads that ask for the same territories at once, each the first to ask,
// all learn the thresholds and agree with what one thread sees afterwards.
void tst_PreferredValue::concurrentFirstChoices()
{
    // None of these regions occurs in the other tests of this class. One that does would already
    // have been asked for when the threads start, and no first request would be left to race.
    const char *const regions[] = {"AU", "IN", "BR", "SE", "NL", "ZA"};
    const double amounts[] = {50, 400, 2000, 50000};
    constexpr int ThreadCount = 8;
    // Has its full size before the threads start. Each thread appends only to its own entry, so
    // the outer vector never moves and the test needs no lock.
    std::vector<std::vector<QList<UnitId>>> seen(ThreadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        // The index is captured by value because the loop goes on changing it. The other locals
        // are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (const char *region : regions) {
                for (const double amount : amounts)
                    seen[t].push_back(idsOf(PreferredValue(Value(amount, Meter), QStringLiteral("road"),
                                                        localeOf(region)).units()));
            }
        });
    }
    // All threads must be finished before their results are read and before the locals they refer
    // to go away.
    for (std::thread &thread : threads)
        thread.join();
    // Built in the same order of regions and amounts as in the threads, 6 times 4 entries, so
    // whole lists can be compared.
    std::vector<QList<UnitId>> expected;
    for (const char *region : regions) {
        for (const double amount : amounts)
            expected.push_back(idsOf(PreferredValue(Value(amount, Meter), QStringLiteral("road"),
                                                    localeOf(region)).units()));
    }
    // The checks run on the main thread after the joins, so a failure ends the test function
    // itself and not a worker.
    for (const std::vector<QList<UnitId>> &one : seen)
        QVERIFY(one == expected);
}

QTEST_GUILESS_MAIN(tst_PreferredValue)
#include "tst_preferredvalue.moc"
