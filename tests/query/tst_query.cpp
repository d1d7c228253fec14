// The query reader: what it reads from the forms people type, the order of its
// name matching (and where the forgiving steps must not fire), its errors and
// suggestions, the completions and the categories by name. Built once per
// language (TESMARA_TEST_LANGUAGE: C, de, fr or ja), which is active when the
// registry is built and whose locale the reader reads amounts in.
#include <tesmara/converter.h>
#include <tesmara/query.h>

#include "text/localizedstring_p.h"

#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTest>

#include <clocale>
#include <cmath>

using namespace Tesmara;

namespace
{

// A compile-time setting, so one build of this program tests one language. Tables branch on it
// where names or suggestions differ, and rows outside such branches must hold in each of the four
// builds.
const QByteArray language = TESMARA_TEST_LANGUAGE;

// A value other than de, fr or ja falls through to the C locale, whose decimal sign is a point and
// in which "1,5" is no amount.
QLocale languageLocale()
{
    if (language == "de")
        return QLocale(QLocale::German, QLocale::Germany);
    if (language == "fr")
        return QLocale(QLocale::French, QLocale::France);
    if (language == "ja")
        return QLocale(QLocale::Japanese, QLocale::Japan);
    return QLocale::c();
}

// Built on first use, once initTestCase has chosen the language.
const Query &query()
{
    // A function-local static is constructed at the first call. An object at namespace scope would
    // be constructed before main, ahead of the LANGUAGE and locale settings in initTestCase. Tests
    // about a particular locale build their own Query instead.
    static const Query reader(languageLocale());
    return reader;
}

// A target column's value for "all".
constexpr int EveryCommonUnit = -2;

// Lets a row end in the word Ambiguous rather than a bare true. The row helper turns it into the
// bool column.
enum Flag { Plain = 0, Ambiguous = 1 };

// Adds a row for a query that must be read without error. The defaults stand for the plain case:
// no target typed, one unit that fits, one part. For a compound, the amount is the total in the
// unit of its first part.
void reads(const char *tag, const QString &text, double amount, UnitId unit, int target = InvalidUnit,
           Flag flag = Plain, int parts = 1)
{
    // The values must follow the order and types of the columns in read_data, which Qt Test checks
    // at run time. Hence the casts of the enumerators to int.
    QTest::newRow(tag) << text << int(QueryResult::NoError) << amount << int(unit) << target << (flag == Ambiguous)
                       << parts << QString() << QStringList();
}

// Adds a row for a query that must be refused. Amount, unit, target, ambiguity and parts are
// fillers, since read() returns before comparing them. An empty suggestions list demands nothing
// of the suggestions, because read() compares as many as the row names.
void fails(const char *tag, const QString &text, QueryResult::Error error, const QString &unmatched,
           const QStringList &suggestions = {})
{
    QTest::newRow(tag) << text << int(error) << 0.0 << int(InvalidUnit) << int(InvalidUnit) << false << 0 << unmatched
                       << suggestions;
}

// Turns units into plain ids, in the same order, so that a list of units compares directly with a
// QList<int> column. The comparisons are therefore sensitive to order.
QList<int> idsOf(const QList<Unit> &units)
{
    QList<int> ids;
    for (const Unit &unit : units)
        ids.append(unit.id());
    return ids;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase before the
// others. A slot whose name ends in _data fills the table for the slot named without that ending,
// which then runs once for each row.
class TestQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void read_data();
    void read();
    void readings_data();
    void readings();
    void exactNamesAlwaysWin();
    void positions_data();
    void positions();
    void documentedErrors();
    void measurementSystems_data();
    void measurementSystems();
    void conventions_data();
    void conventions();
    void misspellings_data();
    void misspellings();
    void mixedTargets_data();
    void mixedTargets();
    void amounts_data();
    void amounts();
    void answers_data();
    void answers();
    void completions_data();
    void completions();
    void categories_data();
    void categories();
    void categoryInTheReadersLanguage();
    void namesInTheReadersLanguage_data();
    void namesInTheReadersLanguage();
    void handles();
};

// Chooses the language of the process and proves that it took effect. If this slot fails, Qt Test
// runs none of the tests after it, so a missing translation shows up here once instead of as many
// puzzling failures later.
void TestQuery::initTestCase()
{
    // All before the first Converter of the process builds the registry.
    if (language != "C") {
        bindTranslationDirectory(TESMARA_BUILD_LOCALEDIR);
        std::setlocale(LC_ALL, "C.UTF-8"); // glibc ignores LANGUAGE in the plain "C" locale
        // gettext takes the language from this variable, so no de, fr or ja locale has to be
        // installed: C.UTF-8 serves for all three.
        qputenv("LANGUAGE", language);
    }
    // One translated name for each language serves as the probe. "C" has no entry, so the lookup
    // below falls back to the untranslated "Length".
    const QHash<QByteArray, QString> lengths{{"de", QStringLiteral("Länge")},
                                             {"fr", QStringLiteral("Longueur")},
                                             {"ja", QStringLiteral("長さ")}};
    // This builds the first Converter, and with it the registry, so the language cannot be chosen
    // any later than this line.
    QCOMPARE(Converter().category(LengthCategory).name(), lengths.value(language, QStringLiteral("Length")));
}

// The main table of the reader. Rows outside the language branches use symbols, currency codes and
// English names, which have to read alike in each build. The branches at the end hold what depends
// on translated names or on the locale's way of writing numbers.
void TestQuery::read_data()
{
    // These columns are filled by both row helpers, so a column added, removed or moved here must
    // change in both of them and in the fetches of read().
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("ambiguous");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("unmatched");
    QTest::addColumn<QStringList>("suggestions"); // the first ones

    // Symbols, which every language keeps.
    reads("amount and unit", "5 km", 5, Kilometer);
    reads("no space", "5km", 5, Kilometer);
    reads("sign and degree sign", "-40°C", -40, DegreeCelsius);
    reads("exponent", "1.5e3 m", 1500, Meter);
    reads("no leading zero", ".5 l", 0.5, Liter);
    reads("target after in", "5 km in mi", 5, Kilometer, Mile);
    reads("target after to", "5 km to mi", 5, Kilometer, Mile);
    reads("target after as", "5 km as mi", 5, Kilometer, Mile);
    // The equals sign separates without spaces around it, so the unit's name has to end before it.
    reads("target after =", "5km=mi", 5, Kilometer, Mile);
    reads("target after nothing", "5 km mi", 5, Kilometer, Mile);
    reads("every common unit", "1 m all", 1, Meter, EveryCommonUnit);
    reads("every common unit after in", "1 m in ALL", 1, Meter, EveryCommonUnit);
    // The first "in" is the inch and the second the separator. Taking the first as a separator
    // would leave the amount without a unit.
    reads("the unit named in", "5 in in cm", 5, Inch, Centimeter);
    // Nothing follows this "in", so it is the target itself and not a separator. Compare "5 km to"
    // below, which is refused because "to" names no unit.
    reads("the target named in", "1 ft in", 1, Foot, Inch);
    // The parts add up in the unit of the first: 3 + 2/12 = 38/12 ft, about 3.167.
    reads("compound of feet and inches", "3 ft 2 in to cm", 38.0 / 12, Foot, Centimeter, Plain, 2);
    // 3 oz are 3/16 lb, so the total is 5 + 0.1875 = 5.1875 lb.
    reads("compound of pounds and ounces", "5 lb 3 oz", 5.1875, Pound, InvalidUnit, Plain, 2);
    reads("compound of hours and minutes", "1 h 30 min", 1.5, Hour, InvalidUnit, Plain, 2);
    // The primes are feet and inches, or arc minutes and seconds.
    reads("primes, no target", "3'2\"", 38.0 / 12, Foot, InvalidUnit, Ambiguous, 2);
    // The centimeter is a length, which rules out the arc minutes and leaves the query
    // unambiguous.
    reads("primes, length target", "3'2\" in cm", 38.0 / 12, Foot, Centimeter, Plain, 2);
    // The degree sign settles what the primes are, without a target: 3 + 2/60 + 6/3600 = 3.035
    // degrees.
    reads("primes after degrees", "3°2'6\"", 3 + 2.0 / 60 + 6.0 / 3600, Degree, InvalidUnit, Plain, 3);
    reads("currency sign before", "€100", 100, Eur);
    reads("currency sign after", "100 €", 100, Eur);
    // A currency may stand before its amount by code as well as by sign. Other units may not, as
    // the "km 5" row shows.
    reads("currency code before", "USD 100 in EUR", 100, Usd, Eur);
    reads("dollar sign before", "$5", 5, Usd);
    // Compatibility folding.
    reads("Greek mu", QStringLiteral("5 \u03bcm in nm"), 5, Micrometer, NanometerLength);
    reads("degree Celsius sign", QStringLiteral("100 \u2103"), 100, DegreeCelsius);
    reads("ohm sign", QStringLiteral("5 \u2126"), 5, Ohm);
    reads("square km", QStringLiteral("5 \u339e"), 5, Kilometer);
    reads("fullwidth", QStringLiteral("\uff15\uff4b\uff4d"), 5, Kilometer);
    // Letter case, where one unit remains.
    reads("symbol in capitals", "5 KM", 5, Kilometer);
    // "KN" is no exact name, and ignoring case leaves more than one category. The dyne fits one of
    // them. With the target N, which is itself shared by categories, the same name is refused
    // below.
    reads("one reading left by the target", "1 KN in dyn", 1, KilonewtonForce, Dyne);
    // As listed.
    reads("listed symbol", "1 W/m·K", 1, WattPerMeterKelvin);
    reads("listed symbol with a superscript", "1 oz/yd²", 1, OuncesPerSquareYard);
    reads("listed symbol in another case", "1 J/MOL", 1, JoulePerMole);
    // Names shared by categories.
    reads("first category without a target", "5 ms", 5, MeterPerSecond, InvalidUnit, Ambiguous);
    // The same name reads as a degree, a mass and a force. Without a target the first of them is
    // taken, and the result says that it was a choice.
    reads("three readings without a target", "10 N", 10, DegreeNewton, InvalidUnit, Ambiguous);
    // The second is a unit of time, so "ms" becomes the millisecond here, whereas "5 ms" alone
    // gives meters per second.
    reads("the target's category", "10 ms in s", 10, Millisecond, Second);
    reads("common units decide", "10 N in kN", 10, NewtonForce, KilonewtonForce);
    reads("only one category holds the target", "1000 N in dyn", 1000, NewtonForce, Dyne);
    // The target is as ambiguous as the amount's unit and so decides nothing. The first reading is
    // taken on both sides and the result stays marked.
    reads("a tie stays ambiguous", "5 nm in nm", 5, NanometerLength, NanometerLength, Ambiguous);
    // A target helps to choose between categories, not within one. The francs are all currencies,
    // so the ambiguity remains although EUR is clear.
    reads("several units of one category", "5 franc in EUR", 5, Chf, Eur, Ambiguous);
    // The Newton temperature scale reaches absolute zero at -273.15 × 33/100, about -90.14
    // degrees. So -300 cannot be the degree that "10 N" gives, and the next reading, the mass, is
    // taken.
    reads("a temperature would be below absolute zero", "-300 N", -300, NewtonMass, InvalidUnit, Ambiguous);
    // The limit itself is allowed: -273.15 °C is exactly 0 K, and what is refused lies below it.
    reads("absolute zero itself", "-273.15 °C", -273.15, DegreeCelsius);
    // The Delisle scale runs downwards: (100 + 273.15) × 3/2 = 559.725. Converting back may land a
    // rounding error below 0 K, so the check for absolute zero needs a tolerance.
    reads("absolute zero within rounding", "559.725 °De", 559.725, DegreeDelisle);
    // Exact names that the forgiving steps would read otherwise.
    reads("exact megameters", "5 Mm", 5, Megameter);
    // "mm" and "Mm" differ in case alone and are a factor of 10^9 apart. An exact match therefore
    // has to come before any matching that ignores case.
    reads("exact millimeters", "5 mm", 5, Millimeter);
    reads("exact micro sign", QStringLiteral("5 \u00b5m in nm"), 5, Micrometer, NanometerLength);

    fails("empty", "", QueryResult::EmptyQuery, "");
    fails("white space", " \t ", QueryResult::EmptyQuery, "");
    fails("a word for a number", "five km", QueryResult::NoAmount, "five");
    fails("not a currency before the amount", "km 5", QueryResult::NoAmount, "km");
    // The largest double is about 1.8e308. The amount must be refused rather than become infinity.
    fails("beyond a double", "1e400 m", QueryResult::NoAmount, "1e400");
    // With no unit to point at, the unmatched text is the amount itself.
    fails("no unit", "5", QueryResult::NoUnit, "5");
    fails("nothing after the separator", "5 km to", QueryResult::NoUnit, "to");
    fails("unknown", "5 wibble in m", QueryResult::UnknownUnit, "wibble");
    fails("unknown target", "5 km wibble", QueryResult::UnknownUnit, "wibble");
    // The unmatched text spans both words, so that the suggestion can replace the name as a whole.
    fails("a name of several words", "1 nautical mil in km", QueryResult::UnknownUnit, "nautical mil",
          {"nautical mile"});
    // Letter case that leaves two units: refused, and offered.
    fails("two units in capitals", "5 MM", QueryResult::UnknownUnit, "MM", {"mm", "Mm", "m"});
    fails("two categories in capitals", "1 KN in N", QueryResult::UnknownUnit, "KN", {"kN"});
    // The target narrows "gb" to its own category, but "GB" and "Gb" are both in it. The query is
    // refused rather than guessed, and both spellings are offered.
    fails("two units of the target's category", "1 gb in kB", QueryResult::UnknownUnit, "gb", {"GB", "Gb"});
    // "mb" is itself an exact name, in another category than the kilobyte. It is not reread as
    // "MB" or "Mb" to suit the target, so the error is about the target. Those two spellings come
    // back as suggestions in a later row.
    fails("an exact name of another category", "5 mb in kB", QueryResult::IncompatibleUnits, "kB");
    fails("another category", "5 km in kg", QueryResult::IncompatibleUnits, "kg");
    // The unmatched text is the part that does not fit the first one, not the whole compound.
    fails("a compound of two categories", "3 ft 2 kg", QueryResult::MixedCompound, "kg");
    // The zero of the Celsius scale is not the zero of the kelvin, so the sum of two such readings
    // has no one meaning.
    fails("a compound of offset scales", "5 °C 3 K", QueryResult::UnitsNotAdditive, "°C");
    // -300 °C would be -26.85 K. The unmatched text holds amount and unit together, since neither
    // is wrong alone.
    fails("below absolute zero", "-300 °C in K", QueryResult::BelowAbsoluteZero, "-300 °C");
    fails("a name of the amount's unit in the target's category", "5 mb in kB", QueryResult::IncompatibleUnits, "kB",
          {"MB", "Mb"});

    // The forms people type: fractions, vulgar ones alone and after a whole
    // number, times, questions, units without an amount, fullwidth forms.
    reads("fraction", "1/2 l", 0.5, Liter);
    // The space joins the whole number and the fraction into one amount: 1 + 1/2 = 1.5.
    reads("whole number and fraction", "1 1/2 l", 1.5, Liter);
    reads("fraction before a target", "3/4 in in cm", 0.75, Inch, Centimeter);
    reads("vulgar fraction", QStringLiteral("\u00bd l"), 0.5, Liter);
    reads("vulgar fraction after a number", QStringLiteral("1\u00bd in"), 1.5, Inch);
    reads("vulgar fraction after a space", QStringLiteral("1 \u00bd l"), 1.5, Liter);
    reads("vulgar thirds", QStringLiteral("\u2154 h"), 2.0 / 3, Hour);
    // The sign applies to the fraction character as well: -1/8 = -0.125.
    reads("negative vulgar fraction", QStringLiteral("-\u215b in"), -0.125, Inch);
    // The first field is in the unit named and the next in its sixtieths: 1 + 30/60 = 1.5 h.
    reads("hours and minutes", "1:30 h in min", 1.5, Hour, Minute);
    // 1 + 30/60 + 36/3600 = 1.51 h.
    reads("hours, minutes and seconds", "1:30:36 h", 1.51, Hour);
    // Here the unit named is the minute, so the same form means minutes and seconds: 2 + 30/60 =
    // 2.5 min.
    reads("minutes and seconds", "2:30 min", 2.5, Minute);
    // A unit without an amount counts as one of it.
    reads("no amount", "km to mi", 1, Kilometer, Mile);
    reads("an article for the amount", "a km in m", 1, Kilometer, Meter);
    // The question names the target first. It reads as "a km in m" would, with the amount and its
    // unit at the end.
    reads("a question", "how many m in a km", 1, Kilometer, Meter);
    reads("a question with an amount", "How many m in 3 km?", 3, Kilometer, Meter);
    reads("a question with a verb", "how many m are in a km ?", 1, Kilometer, Meter);
    // No unit stands between "many" and "are", so this does not count as a question. It is read as
    // an ordinary query, whose first word is then no amount.
    fails("a question of no unit", "how many are in a km", QueryResult::NoAmount, "how");
    reads("fullwidth amount", QStringLiteral("\uff15\uff0e\uff15 km"), 5.5, Kilometer);
    reads("fullwidth minus and target", QStringLiteral("\uff0d\uff15 km \uff49\uff4e m"), -5, Kilometer, Meter);
    // The sign is the whole compound's, unless a part has its own.
    reads("negative compound", "-1 h 30 min in min", -1.5, Hour, Minute, Plain, 2);
    // The minus covers the later parts too: -(5 + 3/16) = -5.1875. Applied to the first part alone
    // it would give -4.8125.
    reads("negative compound of masses", "-5 lb 3 oz", -5.1875, Pound, InvalidUnit, Plain, 2);
    reads("negative primes", "-3'2\" in cm", -38.0 / 12, Foot, Centimeter, Plain, 2);
    // A sign of its own frees the part from the leading minus: -1 + 30/60 = -0.5.
    reads("a part with its own sign", "-1 h +30 min", -0.5, Hour, InvalidUnit, Plain, 2);
    // Forty equal parts of one inch add up to 40, and each of them counts in parts().
    reads("a long compound", QStringLiteral("1 in ").repeated(40), 40, Inch, InvalidUnit, Plain, 40);
    fails("a fraction by zero", "1/0 l", QueryResult::NoAmount, "1/0");
    // The colon form is for units of time, so with a length the amount itself is the error.
    fails("a time of a length", "1:30 km", QueryResult::NoAmount, "1:30");
    // The field after the colon has to stay below sixty. 75 is refused, not carried over into the
    // hours.
    fails("sixty minutes", "1:75 h", QueryResult::NoAmount, "1:75");
    fails("no amount, unknown target", "km to zorkmid", QueryResult::UnknownUnit, "zorkmid");
    fails("a question of an unknown unit", "how many zorkmids in a km", QueryResult::UnknownUnit, "zorkmids");
    fails("a long compound ending unknown", QStringLiteral("1 in ").repeated(20) + QStringLiteral("1 zorkmid"),
          QueryResult::UnknownUnit, "zorkmid");
    // These Japanese names begin with digits. The 1 belongs to the name and must not start another
    // part of a compound, nor may "2 1/1000" be taken for the mixed number 2.001.
    if (language == "ja") {
        reads("a name that begins with a digit", QStringLiteral("2 1日の摂取目安量"), 2, GuidelineDailyAmount);
        reads("a name that begins with a fraction", QStringLiteral("2 1/1000インチ"), 2, ThousandthOfAnInch);
    }

    // The German build ranks German names ahead of the English ones, so its rows for the same
    // misspellings stand in its own branch.
    if (language != "de") {
        fails("close names", "10 kilomter", QueryResult::UnknownUnit, "kilomter", {"kilometer", "kiloliter"});
        fails("the one unit whose names begin so", "1 fahr", QueryResult::UnknownUnit, "fahr", {"Fahrenheit"});
    }
    if (language == "C") {
        fails("decimal comma in C", "1,5 km", QueryResult::NoAmount, "1,5");
        reads("name of several words", "1 nautical mile km", 1, NauticalMile, Kilometer);
        reads("names of several words on both sides", "2 square meters in square feet", 2, SquareMeter, SquareFoot);
        // "100 kilometers" looks like a second part of a compound, so the longer name has to be
        // tried before the amount is split into parts.
        reads("number inside a name", "5 liters per 100 kilometers in mpg", 5, LitersPer100Kilometers, MilePerUSGallon);
        reads("name in capitals", "1 Mile in km", 1, Mile, Kilometer);
        reads("name in lower case", "100 celsius in fahrenheit", 100, DegreeCelsius, DegreeFahrenheit);
        reads("symbol in lower case", "60 rpm", 60, RevolutionPerMinute);
        reads("currency code in lower case", "5 usd", 5, Usd);
        reads("name as formatted amounts print it", "100 degree Celsius to F", 100, DegreeCelsius, DegreeFahrenheit);
        reads("printed name in another case", "100 Degrees celsius", 100, DegreeCelsius);
        // The target is a currency, which selects the currency of that name. The next row, without
        // a target, gives the mass and is marked ambiguous.
        reads("a currency's name", "1 pound in EUR", 1, Gbp, Eur);
        reads("a mass's name", "1 pound", 1, Pound, InvalidUnit, Ambiguous);
    }
    if (language == "de") {
        reads("German decimal comma", "1,5 km", 1.5, Kilometer);
        // The comma after the point makes this no number in the C form, so the German reading
        // applies: the point groups and the comma is the decimal sign.
        reads("German grouping", "1.000,5 km", 1000.5, Kilometer);
        // Valid in both forms, 1.5 in C and 1500 in German. The C form is tried first, so a query
        // with a decimal point means the same in each locale.
        reads("the C form first", "1.500 km", 1.5, Kilometer);
        reads("German names", "5 Meilen in Kilometer", 5, Mile, Kilometer);
        reads("German name of several words", "1 Seemeile in km", 1, NauticalMile, Kilometer);
        reads("German name in lower case", "5 meilen", 5, Mile);
        // German and English names may be mixed within one compound: 3 + 2/12 = 38/12 ft.
        reads("German compound", "3 Fuß 2 in", 38.0 / 12, Foot, InvalidUnit, Plain, 2);
        reads("English names still", "100 celsius in fahrenheit", 100, DegreeCelsius, DegreeFahrenheit);
        reads("German formatted amount", "100 Grad Celsius in F", 100, DegreeCelsius, DegreeFahrenheit);
        fails("close German names", "5 Meiln", QueryResult::UnknownUnit, "Meiln", {"Meile"});
        fails("close names, German first", "10 kilomter", QueryResult::UnknownUnit, "kilomter",
              {"Kilometer", "Kiloliter"});
        // "Jahr" is one letter from it, but begins otherwise.
        fails("no name that begins otherwise", "1 fahr", QueryResult::UnknownUnit, "fahr", {"Fahrenheit"});
    }
    if (language == "fr") {
        reads("French decimal comma", "2,5 km", 2.5, Kilometer);
        // The space groups digits here. Split at the space, the text would be an amount of 1
        // followed by "000,5".
        reads("French grouping with a space", "1 000,5 m", 1000.5, Meter);
        reads("French grouping with a narrow space", QStringLiteral("1\u202f000 m"), 1000, Meter);
        reads("French names", "5 milles km", 5, Mile, Kilometer);
        reads("French name of several words", "1 mille terrestre to km", 1, Mile, Kilometer);
        reads("French compound", "3 pieds 2 in to cm", 38.0 / 12, Foot, Centimeter, Plain, 2);
        reads("French name in capitals", "100 DEGRÉS CELSIUS", 100, DegreeCelsius);
        // The accent may be left out, as many keyboards make it hard to type.
        reads("French name without accents", "5 kilometres", 5, Kilometer);
        fails("close French names", "5 mille terestre", QueryResult::UnknownUnit, "mille terestre",
              {"mille terrestre"});
    }
}

// Checks one row. The error and what belongs to it are compared for each query, the unit and
// target for those that were read.
void TestQuery::read()
{
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(double, amount);
    QFETCH(int, unit);
    QFETCH(int, target);
    QFETCH(bool, ambiguous);
    QFETCH(int, parts);
    QFETCH(QString, unmatched);
    QFETCH(QStringList, suggestions);

    const QueryResult result = query().read(text);
    QCOMPARE(int(result.error()), error);
    // Being valid and having no error must be the same thing. The error string below must be empty
    // in just that case too.
    QCOMPARE(result.isValid(), error == QueryResult::NoError);
    QCOMPARE(result.unmatchedText(), unmatched);
    // Compares as many suggestions as the row names, so rows can pin down the best ones and leave
    // the rest open.
    QCOMPARE(result.suggestions().mid(0, suggestions.size()), suggestions);
    // The reader never offers more than three names, whether or not the row lists any.
    QVERIFY(result.suggestions().size() <= 3);
    QCOMPARE(result.errorString().isEmpty(), result.isValid());
    if (!result.isValid())
        return;
    QCOMPARE(int(result.unit().id()), unit);
    // QCOMPARE allows doubles a small relative difference, which the sums of compounds such as
    // 38/12 need.
    QCOMPARE(result.amount(), amount);
    QCOMPARE(result.category(), result.unit().category());
    QCOMPARE(result.isAmbiguous(), ambiguous);
    QCOMPARE(result.parts().size(), parts);
    QVERIFY(result.readings().contains(result.unit()));
    // Tested first because this marker is no unit's id and must not reach the comparison with
    // target().
    if (target == EveryCommonUnit) {
        QCOMPARE(result.targetKind(), QueryResult::CommonUnitsTarget);
        QCOMPARE(result.targets(), result.category().mostCommonUnits());
    } else if (target == InvalidUnit) {
        // Without a typed target the result still proposes one: the default unit of the category,
        // or an empty list where the category has none.
        QCOMPARE(result.targetKind(), QueryResult::NoTarget);
        QCOMPARE(result.targets(), result.category().defaultUnit().isValid()
                                       ? QList<Unit>{result.category().defaultUnit()} : QList<Unit>());
    } else {
        QCOMPARE(result.targetKind(), QueryResult::UnitTarget);
        QCOMPARE(int(result.target().id()), target);
        // Reading a target settles the category for both sides, so unit and target can be
        // converted into each other.
        QCOMPARE(result.target().category(), result.category());
        QCOMPARE(result.targets(), QList<Unit>{result.target()});
    }
}

// The table for the full list of units that a typed name could mean, in the order in which the
// reader offers them.
void TestQuery::readings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<QString>("unitName");

    QTest::newRow("one") << "5 km" << QList<int>{Kilometer} << "km";
    QTest::newRow("two categories") << "5 ms" << QList<int>{MeterPerSecond, Millisecond} << "ms";
    // The target makes the force the unit of the result, but the list keeps the others and their
    // order, so a client can still offer them.
    QTest::newRow("three categories") << "10 N in dyn" << QList<int>{DegreeNewton, NewtonMass, NewtonForce} << "N";
    // The category's own unit for the name first, then the others that list it.
    QTest::newRow("one category") << "5 franc" << QList<int>{Chf, Bef, Frf, Luf} << "franc";
    // For a compound, the list and the unit name speak of the first part alone.
    QTest::newRow("compound: the first part") << "3 ft 2 in" << QList<int>{Foot} << "ft";
    QTest::newRow("primes in a compound") << "3'2\"" << QList<int>{Foot, ArcMinute} << "'";
}

void TestQuery::readings()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, readings);
    QFETCH(QString, unitName);

    const QueryResult result = query().read(text);
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    QCOMPARE(idsOf(result.readings()), readings);
    QCOMPARE(result.unitName(), unitName);
}

// Whatever the later steps could match, a name of the catalogue reads as the
// catalogue's lookup finds it.
void TestQuery::exactNamesAlwaysWin()
{
    const Converter converter;
    // Goes through the names of the registry, which was built in the language of this program, so
    // each build covers its own translations.
    for (const UnitCategory &category : converter.categories()) {
        for (const QString &name : category.allUnits()) {
            const QueryResult result = query().read(QStringLiteral("1 ") + name);
            QVERIFY2(result.isValid(), qPrintable(name + QStringLiteral(": ") + result.errorString()));
            // The comparison is with the catalogue's lookup, not with the category of the loop,
            // because a name shared by several categories belongs to the unit that the lookup
            // returns.
            QVERIFY2(result.unit() == converter.unit(name), qPrintable(name));
            QCOMPARE(idsOf(result.readings()).constFirst(), int(converter.unit(name).id()));
        }
    }
}

// Positions are indexes into the text as typed, counted from 0 in the UTF-16 units of QString.
// They let a client mark the offending part.
void TestQuery::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    // -1 means that nothing is unmatched.
    QTest::newRow("read") << "5 km" << -1;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown unit") << "5 zorkmid in m" << 2;
    QTest::newRow("no unit after the separator") << "5 km to" << 5;
    QTest::newRow("no unit after the amount") << "5" << 0;
    // The two leading spaces count, although the reader skips them.
    QTest::newRow("no amount after white space") << "  five km" << 2;
    // The second part's unit is marked, not its amount: in "3 ft 2 kg" the k has index 7.
    QTest::newRow("a part of another category") << "3 ft 2 kg" << 7;
    QTest::newRow("below absolute zero") << "-300 °C in K" << 0;
    // The question's words keep their places, though it is read turned round.
    QTest::newRow("a question") << "how many zorkmids in a km" << 9;
    // Twenty times the five characters of "1 in " make 100, and "1 " two more.
    QTest::newRow("the end of a long compound") << QString(QStringLiteral("1 in ").repeated(20) + QStringLiteral("1 zorkmid"))
                                                << 102;
}

void TestQuery::positions()
{
    QFETCH(QString, text);
    QFETCH(int, position);

    const QueryResult result = query().read(text);
    QCOMPARE(result.unmatchedPosition(), position);
    // The position has to agree with the unmatched text. Valid queries have no position, and the
    // empty one has no text to look for.
    if (position >= 0 && !result.unmatchedText().isEmpty())
        QVERIFY(text.mid(position).startsWith(result.unmatchedText()));
}

// Every example that the documentation of QueryResult::Error gives after
// "such as" gives that error.
void TestQuery::documentedErrors()
{
    // Reads the header's source at run time from a path set by the build, so the file has to exist
    // where the test runs.
    QFile header(QStringLiteral(TESMARA_QUERY_HEADER));
    QVERIFY(header.open(QIODevice::ReadOnly | QIODevice::Text));
    const QMetaEnum errors = QMetaEnum::fromType<QueryResult::Error>();
    // Captures the enumerator's name and what follows "such as" on the same line. An example that
    // is wrapped onto the next line of the header would not be found.
    const QRegularExpression line(QStringLiteral("^\\s*(\\w+),? ///< .*such as (.*)$"));
    const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    int examples = 0;
    for (const QString &text : QString::fromUtf8(header.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = line.match(text);
        bool isError = false;
        // The same comment style may occur in other enumerations of the header. A name that is no
        // key of Error leaves isError false, and its line is passed over.
        const int error = match.hasMatch() ? errors.keyToValue(match.captured(1).toLatin1(), &isError) : -1;
        if (!isError)
            continue;
        // One line may quote several examples, and each has to give the error it documents.
        for (const QRegularExpressionMatch &example : quoted.globalMatch(match.captured(2))) {
            const QueryResult result = query().read(example.captured(1));
            QVERIFY2(int(result.error()) == error,
                     qPrintable(example.captured(1) + QStringLiteral(": ") + QLatin1String(errors.valueToKey(result.error()))));
            ++examples;
        }
    }
    // Without this the test would pass on nothing if the header's comments changed their form.
    QVERIFY(examples > 0);
}

// The same names mean different units in different countries. This table gives each locale's
// choice, the answer that follows from it, and how many notes tell the user about the choice. A
// unit of -1 leaves the unit unchecked.
void TestQuery::measurementSystems_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("answer"); // in the target
    QTest::addColumn<int>("notes");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale c = QLocale::c();
    // The rows built from this array must have the same answer in each of the four locales,
    // whichever system its names fall into.
    const struct {
        const char *tag;
        QLocale locale;
    } locales[] = {{"en_US", us}, {"en_GB", uk}, {"de_DE", german}, {"C", c}};
    for (const auto &locale : locales) {
        // All names of a query in one system.
        QTest::addRow("%s: quarts in pints", locale.tag) << locale.locale << "2 quarts in pints" << -1 << 4.0 << 2;
        // Both names must come from one system. A US quart against an imperial pint would make 2
        // quarts about 3.33 pints instead of 4. Two notes are due, one for each name.
        QTest::addRow("%s: pints in quarts", locale.tag) << locale.locale << "2 pints in quarts" << -1 << 1.0 << 2;
        QTest::addRow("%s: gallons in pints", locale.tag) << locale.locale << "1 gal in pt" << -1 << 8.0 << 2;
        // Names of one system are not noted.
        QTest::addRow("%s: imperial pint", locale.tag) << locale.locale << "1 imperial gallon in l" << int(GallonImperial)
                                                       << 4.54609 << 0;
        // "PS" has one meaning everywhere, so there is nothing to note.
        QTest::addRow("%s: PS", locale.tag) << locale.locale << "1 PS in W" << int(Horsepower) << 735.49875 << 0;
    }
    QTest::newRow("en_US: pint") << us << "1 pint in ml" << int(PintUSLiquid) << 473.176473 << 1;
    QTest::newRow("en_GB: pint") << uk << "1 pint in ml" << int(PintImperial) << 568.26125 << 1;
    // Outside the two English-speaking countries the reader keeps the catalogue's choices, here
    // the imperial pint. For the quart that is the US one, as a row below shows.
    QTest::newRow("de_DE: pint") << german << "1 pint in ml" << int(PintImperial) << 568.26125 << 1;
    QTest::newRow("C: pint") << c << "1 pint in ml" << int(PintImperial) << 568.26125 << 1;
    QTest::newRow("en_US: quart") << us << "1 qt in l" << int(QuartUSLiquid) << 0.946352946 << 1;
    QTest::newRow("en_GB: quart") << uk << "1 qt in l" << int(QuartImperial) << 1.1365225 << 1;
    QTest::newRow("de_DE: quart") << german << "1 qt in l" << int(QuartUSLiquid) << 0.946352946 << 1;
    QTest::newRow("en_GB: gallon") << uk << "1 gallon in l" << int(GallonImperial) << 4.54609 << 1;
    QTest::newRow("C: gallon") << c << "1 gallon in l" << int(GallonUSLiquid) << 3.785411784 << 1;
    QTest::newRow("en_US: cup") << us << "1 cup in ml" << int(Cup) << 236.5882365 << 1;
    QTest::newRow("en_GB: cup") << uk << "1 cup in ml" << int(CupImperial) << 284.130625 << 1;
    QTest::newRow("C: cup") << c << "1 cup in ml" << int(Cup) << 236.5882365 << 1;
    QTest::newRow("en_US: fluid ounce") << us << "1 fl oz in ml" << int(FluidOunce) << 29.5735295625 << 1;
    QTest::newRow("en_GB: fluid ounce") << uk << "1 fluid ounce in ml" << int(FluidOunceImperial) << 28.4130625 << 1;
    QTest::newRow("de_DE: fluid ounce") << german << "1 fl oz in ml" << int(FluidOunce) << 29.5735295625 << 1;
    QTest::newRow("en_US: ton") << us << "1 ton in lb" << int(ShortTon) << 2000.0 << 1;
    // The long ton has 2240 lb, the short ton of the US row 2000.
    QTest::newRow("en_GB: ton") << uk << "1 tons in lb" << int(LongTon) << 2240.0 << 1;
    QTest::newRow("de_DE: ton") << german << "1 ton in kg" << int(Ton) << 1000.0 << 1;
    QTest::newRow("C: ton") << c << "1 ton in kg" << int(Ton) << 1000.0 << 1;
    QTest::newRow("en_US: hp") << us << "100 hp in W" << int(MechanicalHorsepower) << 74569.98715822702 << 1;
    QTest::newRow("en_GB: horsepower") << uk << "100 horsepower in W" << int(MechanicalHorsepower) << 74569.98715822702 << 1;
    // 100 × 735.49875 W = 73549.875 W, the metric horsepower, where en_US and en_GB take the
    // mechanical one.
    QTest::newRow("de_DE: hp") << german << "100 hp in W" << int(Horsepower) << 73549.875 << 1;
    QTest::newRow("C: hp") << c << "100 hp in W" << int(Horsepower) << 73549.875 << 1;
    // "long ton" is clear and "ton" is the short ton in this locale: 2240 / 2000 = 1.12. The
    // single note is about the target.
    QTest::newRow("en_US: a ton of another system's name") << us << "1 long ton in ton" << int(LongTon) << 1.12 << 1;
}

// Each note names the unit read and, for each other unit, a name that the
// query reads as that unit alone.
void checkNotes(const Query &reader, const QueryResult &result)
{
    for (const QueryNote &note : result.notes()) {
        QVERIFY(!note.name().isEmpty());
        QVERIFY(!note.toString().isEmpty());
        // The two lists run in parallel, so the loop may index both with one counter.
        QCOMPARE(note.alternativeNames().size(), note.alternatives().size());
        for (qsizetype i = 0; i < note.alternatives().size(); ++i) {
            // The name offered is read back with the same reader, because whether a name is clear
            // depends on the locale.
            const QueryResult other = reader.read(QStringLiteral("1 ") + note.alternativeNames().at(i));
            QCOMPARE(other.unit(), note.alternatives().at(i));
            // A name offered as the way out must not need a note of its own.
            QVERIFY(other.notes().isEmpty());
        }
    }
}

void TestQuery::measurementSystems()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(double, answer);
    QFETCH(int, notes);

    const Query reader(locale);
    const QueryResult result = reader.read(text);
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    // The rows about pairs of names skip this, as their unit differs between the locales while the
    // answer does not.
    if (unit >= 0)
        QCOMPARE(int(result.unit().id()), unit);
    QCOMPARE(result.value().convertTo(result.target()).number(), answer);
    QCOMPARE(result.notes().size(), notes);
    // A note may concern either side of the query, but no unit that does not occur in it.
    for (const QueryNote &note : result.notes())
        QVERIFY(note.unit() == result.unit() || note.unit() == result.target());
    checkNotes(reader, result);
    // The catalogue's own lookup keeps its answers.
    const Converter converter;
    // The locale's choice belongs to the reader alone. Converter is asked after each row, to show
    // that reading in en_US or en_GB has not changed its answers for the rest of the process.
    QCOMPARE(converter.unit(QStringLiteral("pint")).id(), PintImperial);
    QCOMPARE(converter.unit(QStringLiteral("quart")).id(), QuartUSLiquid);
    QCOMPARE(converter.unit(QStringLiteral("hp")).id(), Horsepower);
    QCOMPARE(converter.unit(QStringLiteral("ton")).id(), Ton);
}

// Names for which the reader has to pick one of several customary meanings. The rows carry no
// guard for the language, so the choices must be the same with each locale that this program is
// built for.
void TestQuery::conventions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<int>>("alternatives");

    QTest::newRow("year") << "1 year" << int(Year) << QList<int>{JulianYear};
    QTest::newRow("calorie") << "1 calorie" << int(Kilocalorie) << QList<int>{Calorie};
    QTest::newRow("point") << "1 point" << int(ThousandthOfAnInch) << QList<int>{TypographicPoint};
    QTest::newRow("ton") << "1 ton" << int(Ton) << QList<int>{ShortTon, LongTon};
    QTest::newRow("horsepower") << "1 horsepower" << int(Horsepower) << QList<int>{MechanicalHorsepower};
    // The list {-1} marks a name that must come without any note.
    QTest::newRow("a name of no convention") << "1 kcal" << int(Kilocalorie) << QList<int>{-1};
}

// The conventions are noted, the answer stays.
void TestQuery::conventions()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(QList<int>, alternatives);

    const QueryResult result = query().read(text);
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    QCOMPARE(int(result.unit().id()), unit);
    if (alternatives == QList<int>{-1}) {
        QVERIFY(result.notes().isEmpty());
        return;
    }
    QCOMPARE(result.notes().size(), 1);
    QCOMPARE(result.notes().constFirst().unit(), result.unit());
    // The order counts too: for "ton" the short ton is offered before the long one.
    QCOMPARE(idsOf(result.notes().constFirst().alternatives()), alternatives);
    checkNotes(query(), result);
}

// Typing errors with the names that must come first among the suggestions and, for some, a name
// that is similar but misleading.
void TestQuery::misspellings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("first"); // the first suggestions
    QTest::addColumn<QString>("misleading"); // a name that must not be offered

    // Skipping while the table is built skips the whole test in the other language builds.
    if (language != "C")
        QSKIP("The table is of English names");
    // Slips of letters.
    QTest::newRow("kilomter") << "kilomter" << QStringList{"kilometer"} << QString();
    QTest::newRow("milimeter") << "milimeter" << QStringList{"millimeter"} << QString();
    QTest::newRow("mililiter") << "mililiter" << QStringList{"milliliter"} << QString();
    QTest::newRow("celcius") << "celcius" << QStringList{"Celsius"} << QString();
    QTest::newRow("fahrenhiet") << "fahrenhiet" << QStringList{"Fahrenheit"} << QString();
    QTest::newRow("kilogramm") << "kilogramm" << QStringList{"kilogram"} << QString();
    QTest::newRow("pund") << "pund" << QStringList{"pound"} << QString();
    QTest::newRow("ounzes") << "ounzes" << QStringList{"ounces"} << QString();
    QTest::newRow("galon") << "galon" << QStringList{"gallon"} << QString();
    QTest::newRow("litter") << "litter" << QStringList{"liter"} << QString();
    QTest::newRow("secnd") << "secnd" << QStringList{"second"} << QString();
    // "minute" is one change away and "pints" two, so the second is too far off to be offered
    // beside it.
    QTest::newRow("minuts") << "minuts" << QStringList{"minute"} << QStringLiteral("pints");
    QTest::newRow("hourz") << "hourz" << QStringList{"hour"} << QString();
    QTest::newRow("tablespon") << "tablespon" << QStringList{"tablespoon"} << QString();
    QTest::newRow("joul") << "joul" << QStringList{"joule"} << QString();
    // Two letters swapped count as a near miss.
    QTest::newRow("acer") << "acer" << QStringList{"acre"} << QString();
    QTest::newRow("hectar") << "hectar" << QStringList{"hectare"} << QString();
    QTest::newRow("knotts") << "knotts" << QStringList{"knots"} << QString();
    QTest::newRow("nauticle mile") << "nauticle mile" << QStringList{"nautical mile"} << QString();
    // A whole word of a longer name.
    QTest::newRow("mercury") << "mercury" << QStringList{"inch of mercury", "inHg"} << QString();
    // The other number before a name as close.
    QTest::newRow("mils") << "mils" << QStringList{"mil"} << QString();
    // Dropping one letter gives "stone", dropping two gives "tons". The latter is a different unit
    // and must not appear.
    QTest::newRow("stones") << "stones" << QStringList{"stone"} << QStringLiteral("tons");
    // Other words that hold a unit's name.
    QTest::newRow("pinch") << "pinch" << QStringList{} << QStringLiteral("inch");
    // One missing letter leads to "degree". "metre" shares most of its letters but is another
    // word.
    QTest::newRow("degre") << "degre" << QStringList{"degree"} << QStringLiteral("metre");
}

void TestQuery::misspellings()
{
    QFETCH(QString, name);
    QFETCH(QStringList, first);
    QFETCH(QString, misleading);

    // The amount is there so that the misspelled name is the one thing that can fail.
    const QueryResult result = query().read(QStringLiteral("1 ") + name);
    // None of these words may be read as a unit, however close: the reader suggests and leaves the
    // choice to the user.
    QCOMPARE(result.error(), QueryResult::UnknownUnit);
    // An empty list, as for "pinch", demands nothing here, and the row then rests on the
    // misleading name below.
    QCOMPARE(result.suggestions().mid(0, first.size()), first);
    if (!misleading.isEmpty())
        QVERIFY2(!result.suggestions().contains(misleading), qPrintable(result.suggestions().join(u',')));
}

// Targets of several units joined by a plus, a semicolon or "and". The order typed is the order in
// which the targets are expected.
void TestQuery::mixedTargets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<int>>("targets");
    QTest::addColumn<QString>("unmatched");

    // These local helpers hide the functions of the same names above, because this table has other
    // columns: a list of targets, and neither parts nor suggestions.
    const auto reads = [](const char *tag, const QString &text, double amount, UnitId unit, const QList<int> &targets) {
        QTest::newRow(tag) << text << int(QueryResult::NoError) << amount << int(unit) << targets << QString();
    };
    const auto fails = [](const char *tag, const QString &text, QueryResult::Error error, const QString &unmatched) {
        QTest::newRow(tag) << text << int(error) << 0.0 << int(InvalidUnit) << QList<int>() << unmatched;
    };
    reads("ft+in", QStringLiteral("1.8 m ft+in"), 1.8, Meter, {Foot, Inch});
    reads("in ft+in", QStringLiteral("1.8 m in ft+in"), 1.8, Meter, {Foot, Inch});
    reads("with spaces", QStringLiteral("1.8 m to ft + in"), 1.8, Meter, {Foot, Inch});
    reads("ft;in", QStringLiteral("1.8 m ft;in"), 1.8, Meter, {Foot, Inch});
    reads("feet and inches", QStringLiteral("1.8 m in feet and inches"), 1.8, Meter, {Foot, Inch});
    // The first "in" follows the amount and is its unit, the second ends the list.
    reads("an amount in inches", QStringLiteral("71 in ft+in"), 71, Inch, {Foot, Inch});
    reads("h+min+s", QStringLiteral("5415 s h+min+s"), 5415, Second, {Hour, Minute, Second});
    reads("st+lb", QStringLiteral("70 kg st+lb"), 70, Kilogram, {Stone, Pound});
    reads("lb+oz", QStringLiteral("1 kg = lb+oz"), 1, Kilogram, {Pound, Ounce});
    // After the degree in the list the primes are arc minutes and seconds, as they are in an
    // amount.
    reads("degrees and primes", QStringLiteral("12.5125° °+′+″"), 12.5125, Degree, {Degree, ArcMinute, ArcSecond});
    reads("any list of one category", QStringLiteral("5 km mi+yd+ft"), 5, Kilometer, {Mile, Yard, Foot});
    // A compound amount and a mixed target may meet in one query. The amount is still the total in
    // feet, 38/12.
    reads("a compound amount", QStringLiteral("3 ft 2 in m+cm"), 38.0 / 12, Foot, {Meter, Centimeter});
    // A list cannot be the unit of an amount. It is reported as one unknown name, not split at the
    // plus.
    fails("no amount's unit before the list", QStringLiteral("5 km+mi"), QueryResult::UnknownUnit,
          QStringLiteral("km+mi"));
    fails("units of two categories", QStringLiteral("1.8 m ft+kg"), QueryResult::IncompatibleUnits,
          QStringLiteral("kg"));
    fails("first unit of another category", QStringLiteral("1.8 m kg+g"), QueryResult::IncompatibleUnits,
          QStringLiteral("kg"));
    fails("unknown unit in the list", QStringLiteral("1.8 m ft+furlongz"), QueryResult::UnknownUnit,
          QStringLiteral("furlongz"));
    // Splitting a temperature over two scales with different zeros has no meaning, so this fails
    // for the same reason as "5 °C 3 K".
    fails("scales that do not add up", QStringLiteral("300 K K+°C"), QueryResult::UnitsNotAdditive,
          QStringLiteral("°C"));
}

void TestQuery::mixedTargets()
{
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(double, amount);
    QFETCH(int, unit);
    QFETCH(QList<int>, targets);
    QFETCH(QString, unmatched);

    const QueryResult result = query().read(text);
    QCOMPARE(int(result.error()), error);
    QCOMPARE(result.unmatchedText(), unmatched);
    if (!result.isValid())
        return;
    QCOMPARE(result.targetKind(), QueryResult::MixedUnitsTarget);
    QCOMPARE(result.amount(), amount);
    QCOMPARE(int(result.unit().id()), unit);
    QCOMPARE(idsOf(result.targets()), targets);
    // Several targets leave the single target null, so a client must look at targetKind() or
    // targets() first.
    QVERIFY(result.target().isNull());
}

// How the amount is read in three locales. NaN stands for a text that must be refused, since it is
// no amount that a row could expect.
void TestQuery::amounts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("number"); // NaN: no amount

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    const double none = qQNaN();
    QTest::newRow("C") << QLocale::c() << "1.5" << 1.5;
    QTest::newRow("C, comma") << QLocale::c() << "1,5" << none;
    QTest::newRow("C, sign") << QLocale::c() << "+2" << 2.0;
    // U+2212, the typographic minus, has to work like the hyphen.
    QTest::newRow("C, minus sign") << QLocale::c() << QStringLiteral("\u22122") << -2.0;
    QTest::newRow("C, exponent") << QLocale::c() << "2E-3" << 0.002;
    QTest::newRow("C, fullwidth digits") << QLocale::c() << QStringLiteral("\uff11\uff12") << 12.0;
    // Qt's own number parsing accepts "inf", so the reader has to refuse it separately.
    QTest::newRow("C, infinity") << QLocale::c() << "inf" << none;
    QTest::newRow("German comma") << german << "1,5" << 1.5;
    QTest::newRow("German negative") << german << "-0,25" << -0.25;
    QTest::newRow("German grouping") << german << "1.000.000,5" << 1000000.5;
    // Grouping would make this 1500, but the C form is tried first and gives 1.5.
    QTest::newRow("German, C form first") << german << "1.500" << 1.5;
    // A decimal sign may occur once, so neither the C form nor the German one fits.
    QTest::newRow("German, two commas") << german << "1,5,5" << none;
    QTest::newRow("French comma") << french << "2,5" << 2.5;
    QTest::newRow("French grouping") << french << "1 000 000" << 1000000.0;
    // The kind of space does not matter: ordinary, no-break and narrow ones all group digits in
    // French.
    QTest::newRow("French grouping, no-break space") << french << QStringLiteral("12\u00a0345,5") << 12345.5;
}

// The amount of "<amount> m" read with the locale.
void TestQuery::amounts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, amount);
    QFETCH(double, number);

    // A reader for each row, because the shared one is bound to the locale of the program's
    // language.
    const QueryResult result = Query(locale).read(amount + QStringLiteral(" m"));
    if (qIsNaN(number)) {
        QCOMPARE(result.error(), QueryResult::NoAmount);
        // The amount is reported as typed and whole, not from the first character that does not
        // fit.
        QCOMPARE(result.unmatchedText(), amount);
        return;
    }
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    QCOMPARE(result.amount(), number);
    QCOMPARE(result.unit().id(), Meter);
}

// Conversions whose steps leave rounding noise where the exact answer is zero, and small answers
// that must not be mistaken for such noise.
void TestQuery::answers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // 491.67 × 5/9 = 273.15 K, which is 0 °C. In doubles the subtraction can leave a tiny
    // remainder, which must not be shown.
    QTest::newRow("Rankine at the ice point") << "491.67 °R in °C" << 0.0;
    QTest::newRow("Delisle at absolute zero") << "559.725 °De in K" << 0.0;
    QTest::newRow("ice point in kelvins") << "273.15 K in °C" << 0.0;
    QTest::newRow("ordinary") << "5 km in mi" << 3.1068559611866697;
    // Small, but as exact as its input: only a factor is applied and nothing cancels out, so it
    // must not be rounded to zero.
    QTest::newRow("a small amount is no noise") << "1e-20 m in km" << 1e-23;
    QTest::newRow("a unit to itself") << "1e-14 °C in °C" << 1e-14;
    // 1e-7 °R above the ice point are 1e-7 × 5/9, about 5.56e-8 °C. That is more than the rounding
    // of the steps, so it has to survive.
    QTest::newRow("near the ice point, above the rounding") << "491.6700001 °R in °C" << 5.5555555e-8;
}

// What every client shows: the answer without the rounding noise of the steps.
void TestQuery::answers()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    const QueryResult result = Query(QLocale::c()).read(text);
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    const Value answer = result.convertedTo(result.target());
    QCOMPARE(answer.unit(), result.target());
    // A relative tolerance around zero is itself zero, so QCOMPARE asks for an exact 0 here. The
    // other answers are compared within a millionth of their size.
    if (number == 0.0)
        QCOMPARE(answer.number(), 0.0);
    else
        QVERIFY2(std::abs(answer.number() - number) <= 1e-6 * std::abs(number), qPrintable(answer.toString()));
    // The static function has to give the same cleaned answer, for clients that hold a value
    // without its query.
    QCOMPARE(QueryResult::convert(result.value(), result.target()), answer);
    QVERIFY(QueryResult().convertedTo(result.target()).isNull());
    // No answer stays none, rather than passing for a zero.
    QVERIFY(!QueryResult::convert(result.value(), Converter().unit(Kilogram)).isValid());
    QVERIFY(!result.convertedTo(Unit()).isValid());
}

// Completions of a prefix: their order, the cap on their number and the spelling in which a name
// is offered.
void TestQuery::completions_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing") << "" << 0 << QStringList();
    QTest::newRow("nothing begins so") << "xq" << 10 << QStringList();
    // The prefix matches in any case, and the name comes back as the catalogue writes it.
    QTest::newRow("one unit") << "FAHR" << 10 << QStringList{"Fahrenheit"};
    // The knot is a common unit, the nautical mile is not.
    QTest::newRow("common units first") << "nautical"
                                        << 10 << QStringList{"nautical miles per hour", "nautical mile"};
    // The cap applies after the ordering, so the best name is the one that stays.
    QTest::newRow("capped") << "nautical" << 1 << QStringList{"nautical miles per hour"};
    // Each unit once, and a name of several units once.
    if (language != "de")
        QTest::newRow("shared name") << "newton" << 10 << QStringList{"newton", "newton meter", "Newton"};
    if (language == "C")
        QTest::newRow("the spelling that matched") << "KILOMETR" << 1 << QStringList{"kilometre"};
    if (language == "de")
        QTest::newRow("German") << "meil" << 4
                                << QStringList{"Meile", "Meile pro Stunde", "Meile pro britische Gallone", "Meile pro US-Gallone"};
    if (language == "fr") {
        QTest::newRow("French") << "kilomè" << 3 << QStringList{"kilomètre", "kilomètre carré", "kilomètre-heure"};
        // The accents are left out of the completions as well, so that they continue what has been
        // typed.
        QTest::newRow("French spelling without accents") << "KILOMETR" << 3
                                                         << QStringList{"kilometre", "kilometre carre", "kilometre-heure"};
    }
}

void TestQuery::completions()
{
    QFETCH(QString, prefix);
    QFETCH(int, limit);
    QFETCH(QStringList, expected);

    // Compares the whole list, so an extra completion or another order fails too.
    QCOMPARE(query().completions(prefix, limit), expected);
}

// A category can be given by name, in any case, or by the number of its id. Text that is neither
// gives the invalid category.
void TestQuery::categories_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("category");

    QTest::newRow("untranslated name") << "Temperature" << int(TemperatureCategory);
    QTest::newRow("untranslated name in capitals") << "TEMPERATURE" << int(TemperatureCategory);
    QTest::newRow("name of several words") << "weight per area" << int(WeightPerAreaCategory);
    QTest::newRow("id") << "3" << int(TemperatureCategory);
    // White space around the number is ignored.
    QTest::newRow("id with spaces") << " 25 " << int(BinaryDataCategory);
    QTest::newRow("no such id") << "29" << int(InvalidCategory);
    QTest::newRow("no such name") << "Colour" << int(InvalidCategory);
    QTest::newRow("empty") << "" << int(InvalidCategory);
    // Every shipped language, whichever the process's is.
    QTest::newRow("Spanish name") << "Longitud" << int(LengthCategory);
    QTest::newRow("Russian name in lower case") << "длина" << int(LengthCategory);
    QTest::newRow("Japanese name") << "温度" << int(TemperatureCategory);
    QTest::newRow("Brazilian Portuguese name") << "Comprimento" << int(LengthCategory);
    if (language == "de") {
        QTest::newRow("German name") << "Temperatur" << int(TemperatureCategory);
        QTest::newRow("German name in lower case") << "flächengewicht" << int(WeightPerAreaCategory);
    }
    if (language == "fr") {
        QTest::newRow("French name") << "Température" << int(TemperatureCategory);
        QTest::newRow("French name in capitals") << "MASSE SURFACIQUE" << int(WeightPerAreaCategory);
    }
}

void TestQuery::categories()
{
    QFETCH(QString, text);
    QFETCH(int, category);

    const UnitCategory found = query().category(text);
    QCOMPARE(int(found.id()), category);
    // The category found must equal the one that Converter gives for the id, not merely carry the
    // same number.
    if (!found.isNull())
        QCOMPARE(found, Converter().category(CategoryId(category)));
}

// Whatever the process's language, a reader finds a category by its name in
// the language of its locale, and in any other shipped language.
void TestQuery::categoryInTheReadersLanguage()
{
    QCOMPARE(Query(QLocale(u"ru"_qs)).category(u"температура"_qs).id(), TemperatureCategory);
    QCOMPARE(Query(QLocale(u"de"_qs)).category(u"Temperatur"_qs).id(), TemperatureCategory);
    // The C locale has no language to prefer, so the name is found by searching the shipped
    // languages.
    QCOMPARE(Query(QLocale::c()).category(u"Temperatura"_qs).id(), TemperatureCategory);
}

// Rows in which the names are of the locale's language while the separator, where there is one,
// stays the English "in".
void TestQuery::namesInTheReadersLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("target");

    QTest::newRow("German") << QLocale(u"de_DE"_qs) << "3 Fuß 2 Zoll in Zentimeter" << int(Foot) << int(Centimeter);
    QTest::newRow("German in lower case") << QLocale(u"de_DE"_qs) << "1 pfund in kg" << int(Pound) << int(Kilogram);
    QTest::newRow("French") << QLocale(u"fr_FR"_qs) << "5 kilomètres in milles" << int(Kilometer) << int(Mile);
    QTest::newRow("Russian") << QLocale(u"ru_RU"_qs) << "2 фута in см" << int(Foot) << int(Centimeter);
    // Without a separator the reader has to find the end of the first name by itself.
    QTest::newRow("Japanese") << QLocale(u"ja_JP"_qs) << "5 キロメートル マイル" << int(Kilometer) << int(Mile);
    // English names stay readable beside the locale's own, even on two sides of one query.
    QTest::newRow("English beside them") << QLocale(u"ru_RU"_qs) << "5 miles in км" << int(Mile) << int(Kilometer);
}

// A reader takes the names of its locale's language and English, whatever
// language the process runs in.
void TestQuery::namesInTheReadersLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(int, target);

    // The reader is built for the locale of the row, so the same rows hold in each of the four
    // builds.
    const QueryResult result = Query(locale).read(text);
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    QCOMPARE(int(result.unit().id()), unit);
    QCOMPARE(int(result.target().id()), target);
    // The C process's registry has the English names alone.
    if (language == "C")
        QVERIFY(!Query(QLocale::c()).read(text).isValid());
}

// How the result, note and reader objects behave when they are default constructed, copied or
// moved from.
void TestQuery::handles()
{
    // A default result is the same as reading nothing: an error rather than a valid zero, with
    // each accessor still safe to call.
    const QueryResult empty;
    QCOMPARE(empty.error(), QueryResult::EmptyQuery);
    QVERIFY(!empty.isValid());
    QVERIFY(empty.value().isNull());
    QVERIFY(empty.readings().isEmpty());
    QVERIFY(empty.targets().isEmpty());
    QVERIFY(empty.notes().isEmpty());
    QCOMPARE(empty.targetKind(), QueryResult::NoTarget);
    // Logs show the error's name.
    QCOMPARE(QMetaEnum::fromType<QueryResult::Error>().valueToKey(QueryResult::NoUnit), "NoUnit");
    // Qt's containers may then move these objects as raw memory. A type that held a pointer into
    // itself could not allow that.
    static_assert(bool(QTypeInfo<QueryResult>::isRelocatable));
    static_assert(bool(QTypeInfo<Query>::isRelocatable));
    static_assert(bool(QTypeInfo<QueryNote>::isRelocatable));
    const QueryNote none;
    QVERIFY(none.unit().isNull() && none.alternatives().isEmpty() && none.toString().isEmpty());

    QueryResult read = query().read(QStringLiteral("5 km in mi"));
    // Copied before the move, so that the original value can be compared after it has gone.
    const QueryResult copy = read;
    QueryResult moved = std::move(read);
    QCOMPARE(copy.value(), moved.value());
    // A moved-from result falls back to the default state, the empty query.
    QCOMPARE(read.error(), QueryResult::EmptyQuery);

    // The errors after reading the amount keep it, for messages.
    const QueryResult mismatch = query().read(QStringLiteral("5 km in kg"));
    // The amount's side had been read before the target failed, so a message can still name the
    // kilometer as typed. The target that does not fit is not kept.
    QCOMPARE(mismatch.unit().id(), Kilometer);
    QCOMPARE(mismatch.unitName(), QStringLiteral("km"));
    QVERIFY(mismatch.target().isNull());

    Query reader{QLocale(QLocale::German)};
    const Query other = std::move(reader);
    QCOMPARE(other.locale(), QLocale(QLocale::German));
    // A moved-from reader takes the default locale and goes on reading, as the next line shows.
    QCOMPARE(reader.locale(), QLocale());
    QCOMPARE(reader.read(QStringLiteral("5 km")).amount(), 5.0);
}

// Runs the slots under a QCoreApplication, without Qt GUI. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
