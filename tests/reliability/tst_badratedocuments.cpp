// Rate documents that are broken, hostile or merely odd: each row says whether
// the read completes and which factors it leaves, and every read leaves every
// currency with its old factor or a finite, positive one.
#include "reliabilitysupport.h"

#include "../currency/currencytestsupport.h"

#include "core/unit_p.h"

#include <tesmara/value.h>

#include <cmath>

using namespace Tesmara;
using namespace CurrencyTest;

namespace
{

// Pairs a currency with the worth of one unit in the default unit, the euro, which is the inverse
// of the rate in a document: rate 1.25 for USD gives factor 0.8.
struct Factor {
    QString code;
    double factor; // NaN: the online currency kept the factor it was built with
};
using Factors = QList<Factor>;

// NaN does not compare equal to itself with ==, so code that meets this marker needs std::isnan()
// or a comparison that knows NaN, such as sameDouble().
const double Untouched = qQNaN();

// Joins the text unescaped, so that "&e9;" stays an entity reference. A quote or "<" in an
// argument would change the markup.
QByteArray entry(const QByteArray &currency, const QByteArray &rate)
{
    return "<Cube currency=\"" + currency + "\" rate=\"" + rate + "\"/>";
}

// A DTD whose last entity expands to ten to the power of levels copies of "1".
QByteArray entityBomb(int levels)
{
    // Level n is ten references to level n - 1, so entityBomb(9) asks for 10^9 characters from a
    // document of under 1 KB. JPY needs no entity and comes before USD, so its factor shows
    // whether anything was read before the failure.
    QByteArray dtd = "<!DOCTYPE Cube [\n<!ENTITY e0 \"1\">\n";
    for (int level = 1; level <= levels; ++level) {
        const QByteArray previous = "&e" + QByteArray::number(level - 1) + ';';
        dtd += "<!ENTITY e" + QByteArray::number(level) + " \"" + previous.repeated(10) + "\">\n";
    }
    return dtd + "]>\n<Cube>" + entry("JPY", "160") + entry("USD", "&e" + QByteArray::number(levels) + ';')
        + "</Cube>\n";
}

// At depth 50000 the tags alone take 50000 * (6 + 7) = 650000 bytes, which stays below 1 MiB, so
// the depth is tested and not the size.
QByteArray deeplyNested(int depth)
{
    return "<?xml version=\"1.0\"?>\n" + QByteArray("<Cube>").repeated(depth) + entry("USD", "1.25")
        + QByteArray("</Cube>").repeated(depth);
}

// Entries that cycle through every currency with a code, the dollar last at 2.
QByteArray manyEntries(int count)
{
    // The order of the codes decides which rate each currency ends with, and the 20 000 entries
    // row depends on it.
    const QList<QByteArray> codes{"JPY", "GBP", "CHF", "SEK", "NOK", "AUD", "CAD", "CNY", "USD"};
    QList<Reliability::RateEntry> list;
    list.reserve(count);
    for (int i = 0; i < count - 1; ++i)
        list.append(Reliability::RateEntry(codes.at(i % codes.size()), QByteArray::number(1 + i % 1000) + ".5"));
    list.append(Reliability::RateEntry("USD", "2"));
    return Reliability::rateDocument(list);
}

} // namespace

// QList<Factor> becomes usable as a test data column once Factor is a meta type. The macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Factor)

class TestBadRateDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void read_data();
    void read();

private:
    // Lives as long as the test object, so the directory outlasts all rows and is removed at the
    // end.
    QTemporaryDir m_home;
};

void TestBadRateDocuments::initTestCase()
{
    QVERIFY(useTemporaryHome(m_home));
}

// A document damaged as a whole gives complete = false, while an entry with an unusable rate is
// passed over and the read still completes. Expected factors are inverted rates.
void TestBadRateDocuments::read_data()
{
    using Reliability::rateDocument;
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<Factors>("factors");

    // The pound sign is two bytes in UTF-8 and one in Latin-1, which is what makes the encoding
    // rows differ.
    const QByteArray utf8Body = "<Cube>" + entry("USD", "1.25") + entry("£", "0.8") + "</Cube>\n";

    // The explicit size is needed because the leading NUL would otherwise end the string at once;
    // 22 counts the literal's closing NUL too.
    QTest::newRow("binary bytes, not XML")
        << QByteArray("\x00\x01\x02\xff\xfe\x80 not a document", 22) << false << Factors{{"USD", Untouched}};
    QTest::newRow("plain text, not XML") << QByteArray("USD 1.25\nJPY 160\n") << false << Factors{{"USD", Untouched}};
    QTest::newRow("UTF-16 declared, UTF-8 written")
        << "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + utf8Body << false
        << Factors{{"USD", Untouched}, {"GBP", Untouched}};
    QTest::newRow("unknown encoding declared")
        << "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>\n" + utf8Body << false
        << Factors{{"USD", Untouched}, {"GBP", Untouched}};
    QTest::newRow("Latin-1 declared and written")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + QString::fromUtf8(utf8Body).toLatin1() << true
        << Factors{{"USD", 0.8}, {"GBP", 1.25}};
    // The bytes do not decode, so the reader fails before the first entry.
    QTest::newRow("UTF-8 declared, Latin-1 written")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + QString::fromUtf8(utf8Body).toLatin1() << false
        << Factors{{"USD", Untouched}, {"GBP", Untouched}};
    // A document type is where entities come from: the read stops there.
    QTest::newRow("entity expansion (billion laughs)")
        << entityBomb(9) << false << Factors{{"JPY", Untouched}, {"USD", Untouched}};
    QTest::newRow("external entity, never fetched")
        << QByteArray("<!DOCTYPE Cube [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>\n<Cube>")
            + entry("JPY", "160") + entry("USD", "&ext;") + "</Cube>"
        << false << Factors{{"JPY", Untouched}, {"USD", Untouched}};
    // The euro is the base; the others are fixed by law.
    QTest::newRow("the euro re-based, by its code and by a name")
        << rateDocument({{"EUR", "2"}, {"euro", "3"}, {"USD", "1.25"}}) << true
        << Factors{{"EUR", 1.0}, {"USD", 0.8}};
    // Neither 2 nor 3 may replace the built-in factor, so the expected value comes from a fresh
    // category.
    QTest::newRow("the mark by its territory's name")
        << rateDocument({{"Germany", "2"}, {"DEM", "3"}}) << true
        << Factors{{"DEM", createCurrencyCategory().unit(Dem).toDefault(1)}};
    QTest::newRow("50 000 nested elements") << deeplyNested(50000) << true << Factors{{"USD", 0.8}};
    // The loop ends at i = 19998, where 19998 % 9 = 0 picks JPY and 1 + 19998 % 1000 = 999 gives
    // the rate 999.5. The closing USD entry at 2 gives 0.5.
    QTest::newRow("20 000 entries, the last one counts")
        << manyEntries(20000) << true << Factors{{"USD", 0.5}, {"JPY", 1.0 / 999.5}};
    // Past the bound of a download: damaged, and not read at all.
    QTest::newRow("100 000 entries, past 1 MiB")
        << manyEntries(100000) << false << Factors{{"USD", Untouched}, {"JPY", Untouched}};
    QTest::newRow("duplicate entries, the last one counts")
        << rateDocument({{"USD", "1.25"}, {"JPY", "160"}, {"USD", "2"}}) << true
        << Factors{{"USD", 0.5}, {"JPY", 1.0 / 160}};
    // Zero has no finite inverse, so the entry is skipped and 1 / 1.25 = 0.8 from the first one
    // stays.
    QTest::newRow("duplicate entries, a later unusable one skipped")
        << rateDocument({{"USD", "1.25"}, {"$", "0"}}) << true << Factors{{"USD", 0.8}};
    QTest::newRow("one currency under two names") << rateDocument({{"USD", "2"}, {"dollar", "1.25"}}) << true
                                                  << Factors{{"USD", 0.8}};
    QTest::newRow("rate nan") << rateDocument({{"USD", "nan"}}) << true << Factors{{"USD", Untouched}};
    QTest::newRow("rate inf") << rateDocument({{"USD", "inf"}}) << true << Factors{{"USD", Untouched}};
    QTest::newRow("rate -1") << rateDocument({{"USD", "-1"}}) << true << Factors{{"USD", Untouched}};
    QTest::newRow("rate 1e309, beyond a double") << rateDocument({{"USD", "1e309"}}) << true
                                                 << Factors{{"USD", Untouched}};
    QTest::newRow("rate with a decimal comma") << rateDocument({{"USD", "1,25"}}) << true
                                               << Factors{{"USD", Untouched}};
    QTest::newRow("rate in hexadecimal") << rateDocument({{"USD", "0x10"}}) << true << Factors{{"USD", Untouched}};
    QTest::newRow("rate between blanks") << rateDocument({{"USD", " 1.25 "}}) << true << Factors{{"USD", 0.8}};
    // The number at the front must not be salvaged: the whole text has to be a rate, apart from
    // the blanks around it that the row above allows.
    QTest::newRow("rate with trailing text") << rateDocument({{"USD", "1.25 USD"}}) << true
                                             << Factors{{"USD", Untouched}};
    // A reader that matched local names alone would accept this entry and set 0.8.
    QTest::newRow("currency attribute in another namespace")
        << QByteArray("<Cube xmlns:x=\"urn:x\"><Cube x:currency=\"USD\" rate=\"1.25\"/></Cube>") << true
        << Factors{{"USD", Untouched}};
    QTest::newRow("rate attribute in another namespace")
        << QByteArray("<Cube xmlns:x=\"urn:x\"><Cube currency=\"USD\" x:rate=\"1.25\"/></Cube>") << true
        << Factors{{"USD", Untouched}};
}

// Runs once per row with a new category, so factors set by one row do not reach the next.
void TestBadRateDocuments::read()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, complete);
    QFETCH(Factors, factors);

    // The cache file itself, so that a conversion finds it read.
    const QString path = cacheFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(Reliability::writeFile(path, document));
    const UnitCategory category = createCurrencyCategory();
    // Taken before the read and matched by index further down, so both loops rely on units()
    // keeping its order.
    QList<double> built;
    for (const Unit &unit : category.units())
        built.append(unit.toDefault(1));

    // Has to exist before the read to catch its messages: a failed read logs exactly one critical
    // message, a complete one none.
    MessageLog log;
    QCOMPARE(currencyData(category)->readRateTable(path), complete);
    QCOMPARE(log.texts(QtCriticalMsg).size(), complete ? 0 : 1);

    for (const Factor &expected : factors) {
        CURRENCY_COMPARE_EXACT(factorOf(category, expected.code), expected.factor);
        // A currency without a rate converts to an invalid value, never to a number.
        const Value converted = category.convert(Value(1, category.defaultUnit()), category.unit(expected.code));
        QCOMPARE(converted.isValid(), !std::isnan(expected.factor));
    }
    // Covers the currencies that the row does not list as well. sameDouble() lets a factor that
    // was NaN stay NaN, while a changed one must be finite and above zero.
    const QList<Unit> units = category.units();
    for (qsizetype i = 0; i < units.size(); ++i) {
        const double factor = units.at(i).toDefault(1);
        QVERIFY2(sameDouble(factor, built.at(i)) || (std::isfinite(factor) && factor > 0),
                 qPrintable(units.at(i).symbol()));
    }
}

QTEST_GUILESS_MAIN(TestBadRateDocuments)
#include "tst_badratedocuments.moc"
