// The exchange-rate table: which entries of a cached rate document become
// factors, and when a conversion reads the cache file.
#include "currencytestsupport.h"

#include <tesmara/conversion.h>
#include <tesmara/exchangeratenotifier.h>
#include <tesmara/value.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

using namespace Tesmara;
using namespace CurrencyTest;

// Feeds exchange-rate documents to a currency category and checks the unit factors, dates,
// messages and notices that result. A factor is the worth of one unit in euros, the reciprocal of
// the document's rate, and NaN stands for no known rate. Tests reach the reader in two ways: they
// install a cache file and convert, which goes through the lazy look at the cache, or they call
// readRateTable with a path, which leaves the cache out. The _data functions build rows that the
// function of the same name fetches, and init gives each row an empty cache and a new category.
class TestRateTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dailyDocument_data();
    void dailyDocument();
    void dollarAtOneTwentyFive_data();
    void dollarAtOneTwentyFive();
    void unusableRatesAreSkipped_data();
    void unusableRatesAreSkipped();
    void entryMatching_data();
    void entryMatching();
    void legacyCurrencyRates_data();
    void legacyCurrencyRates();
    void readResult_data();
    void readResult();
    void truncatedFileAppliesEntriesBeforeTheBreak();
    void lazyReadUntilOneSucceeds_data();
    void lazyReadUntilOneSucceeds();
    void documentForms_data();
    void documentForms();
    void tableDate_data();
    void tableDate();
    void newestDayOnly_data();
    void newestDayOnly();
    void failedReadNotRepeated_data();
    void failedReadNotRepeated();
    void tableReadNotice();

private:
    // Both units come from the test's own category, so the conversion uses the factors and the
    // read state that currencyData(m_category) exposes. A conversion that involves a currency
    // without a fixed factor may read the cache file first.
    Value convert(double amount, const QString &from, const QString &to) const
    {
        return m_category.convert(Value(amount, m_category.unit(from)), m_category.unit(to));
    }
    // Stays false after a read that broke off, even if that read supplied rates, so it tells a
    // complete table from a partial one.
    bool tableLoaded() const { return currencyData(m_category)->tableLoaded; }

    // Declared before m_category and therefore destroyed after it; the folder is deleted with this
    // object.
    QTemporaryDir m_home;
    UnitCategory m_category;
};

void TestRateTable::initTestCase()
{
    // When this fails, Qt Test runs none of the test functions, so none of them goes on to write
    // or remove cache files without the temporary home.
    QVERIFY(useTemporaryHome(m_home));
}

void TestRateTable::init()
{
    // Tests such as lazyReadUntilOneSucceeds start from the absence of a cache file; one left over
    // would be read by their first conversion.
    removeCacheFolder();
    // A category of its own for every test: factors and tableLoaded start as built.
    m_category = createCurrencyCategory();
}

// Qt Test calls this after a failed row too, so a QVERIFY that returns early leaves neither rates
// nor a file to the next row.
void TestRateTable::cleanup()
{
    m_category = UnitCategory();
    removeCacheFolder();
}

// The expected factors are written as divisions of the document's rates, so they round as the
// double division does. For the dollar, 1.0887 per euro gives 1 / 1.0887, about 0.9185 euros.
void TestRateTable::dailyDocument_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("factor");

    QTest::newRow("USD") << QStringLiteral("USD") << 1.0 / 1.0887;
    QTest::newRow("JPY") << QStringLiteral("JPY") << 1.0 / 162.09;
    QTest::newRow("BGN") << QStringLiteral("BGN") << 1.0 / 1.9558;
    QTest::newRow("CZK") << QStringLiteral("CZK") << 1.0 / 25.071;
    QTest::newRow("DKK") << QStringLiteral("DKK") << 1.0 / 7.4573;
    QTest::newRow("GBP") << QStringLiteral("GBP") << 1.0 / 0.85520;
    QTest::newRow("HUF") << QStringLiteral("HUF") << 1.0 / 395.20;
    QTest::newRow("PLN") << QStringLiteral("PLN") << 1.0 / 4.2973;
    QTest::newRow("RON") << QStringLiteral("RON") << 1.0 / 4.9721;
    QTest::newRow("SEK") << QStringLiteral("SEK") << 1.0 / 11.2895;
    QTest::newRow("CHF") << QStringLiteral("CHF") << 1.0 / 0.9619;
    QTest::newRow("ISK") << QStringLiteral("ISK") << 1.0 / 149.10;
    QTest::newRow("NOK") << QStringLiteral("NOK") << 1.0 / 11.5295;
    QTest::newRow("TRY") << QStringLiteral("TRY") << 1.0 / 35.0794;
    QTest::newRow("AUD") << QStringLiteral("AUD") << 1.0 / 1.6597;
    QTest::newRow("BRL") << QStringLiteral("BRL") << 1.0 / 5.4383;
    QTest::newRow("CAD") << QStringLiteral("CAD") << 1.0 / 1.4743;
    QTest::newRow("CNY") << QStringLiteral("CNY") << 1.0 / 7.8355;
    QTest::newRow("HKD") << QStringLiteral("HKD") << 1.0 / 8.5179;
    QTest::newRow("IDR") << QStringLiteral("IDR") << 1.0 / 17000.64;
    QTest::newRow("ILS") << QStringLiteral("ILS") << 1.0 / 3.9864;
    QTest::newRow("INR") << QStringLiteral("INR") << 1.0 / 90.2175;
    QTest::newRow("KRW") << QStringLiteral("KRW") << 1.0 / 1449.73;
    QTest::newRow("MXN") << QStringLiteral("MXN") << 1.0 / 18.1936;
    QTest::newRow("MYR") << QStringLiteral("MYR") << 1.0 / 5.1352;
    QTest::newRow("NZD") << QStringLiteral("NZD") << 1.0 / 1.7913;
    QTest::newRow("PHP") << QStringLiteral("PHP") << 1.0 / 60.431;
    QTest::newRow("SGD") << QStringLiteral("SGD") << 1.0 / 1.4552;
    QTest::newRow("THB") << QStringLiteral("THB") << 1.0 / 39.185;
    QTest::newRow("ZAR") << QStringLiteral("ZAR") << 1.0 / 20.4098;
    // A known currency that the document leaves out stays without a rate, and reading the rest
    // still succeeds.
    QTest::newRow("RUB, not listed") << QStringLiteral("RUB") << qQNaN();
    // From here on the factors are built in and do not depend on the document.
    QTest::newRow("LTL, fixed") << QStringLiteral("LTL") << 1.0 / 3.45280;
    QTest::newRow("ATS, fixed") << QStringLiteral("ATS") << 0.07267283416785972;
    QTest::newRow("HRK, fixed") << QStringLiteral("HRK") << 1.0 / 7.5345;
    QTest::newRow("EUR") << QStringLiteral("EUR") << 1.0;
}

void TestRateTable::dailyDocument()
{
    QFETCH(QString, code);
    QFETCH(double, factor);

    QVERIFY(installCacheFile(QFINDTESTDATA("data/eurofxref-daily.xml")));
    // This conversion triggers the read. Asking for factorOf does not look at the cache, so
    // without a conversion before it the factors would still be as built.
    QVERIFY(convert(1, QStringLiteral("EUR"), QStringLiteral("USD")).isValid());
    QVERIFY(tableLoaded());
    CURRENCY_COMPARE_EXACT(factorOf(m_category, code), factor);
}

// With 1.25 dollars per euro the dollar's factor is 0.8. A result is amount * from-factor /
// to-factor: 1 * 1 / 0.8 = 1.25, 10 * 0.8 / 1 = 8, and 100 * 0.0726728 / 0.8 = 9.08410.
void TestRateTable::dollarAtOneTwentyFive_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("expected");

    QTest::newRow("1 euro") << 1.0 << QStringLiteral("EUR") << QStringLiteral("USD") << 1.25;
    QTest::newRow("10 dollars") << 10.0 << QStringLiteral("USD") << QStringLiteral("EUR") << 8.0;
    QTest::newRow("100 schillings") << 100.0 << QStringLiteral("ATS") << QStringLiteral("USD") << 9.084104270982465;
}

void TestRateTable::dollarAtOneTwentyFive()
{
    QFETCH(double, amount);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, expected);

    QVERIFY(installCacheFile(QFINDTESTDATA("data/usd-only.xml")));
    // Has to exist before the conversion, because the message to check is written while the
    // conversion reads the file.
    MessageLog log;
    const Value result = convert(amount, from, to);

    QVERIFY(result.isValid());
    QCOMPARE(result.unit().symbol(), to);
    QCOMPARE(result.number(), expected);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), 0.8);
    // One message for the one listed currency. It gives the rate as the document writes it, 1.25,
    // and not the factor 0.8.
    QCOMPARE(log.texts(QtDebugMsg), QStringList{QStringLiteral("currency updated: United States Dollar 1.25")});
}

void TestRateTable::unusableRatesAreSkipped_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("factor");

    // The daily document gave each a rate; the second document's unusable
    // one gives none, as a process that reads it first has none.
    const double none = qQNaN();
    QTest::newRow("zero") << QStringLiteral("JPY") << none;
    QTest::newRow("negative zero") << QStringLiteral("BGN") << none;
    QTest::newRow("no rate attribute") << QStringLiteral("CZK") << none;
    QTest::newRow("5e-13, below the zero threshold") << QStringLiteral("DKK") << none;
    QTest::newRow("negative") << QStringLiteral("GBP") << none;
    QTest::newRow("NaN") << QStringLiteral("HUF") << none;
    QTest::newRow("infinite") << QStringLiteral("PLN") << none;
    QTest::newRow("too large for a double") << QStringLiteral("RON") << none;
    QTest::newRow("smallest denormal") << QStringLiteral("SEK") << none;
    QTest::newRow("not a number") << QStringLiteral("CHF") << none;
    QTest::newRow("not listed in the second") << QStringLiteral("AUD") << none;
    // A fixed currency keeps its built-in factor; an unusable entry for it neither clears nor
    // changes it.
    QTest::newRow("empty, on a fixed currency") << QStringLiteral("DEM") << 0.5112918811962185;
    // Rate 2 becomes 1 / 2 = 0.5, which shows that bad neighbours do not stop a good entry from
    // being applied.
    QTest::newRow("usable rate beside them") << QStringLiteral("USD") << 0.5;
}

void TestRateTable::unusableRatesAreSkipped()
{
    QFETCH(QString, code);
    QFETCH(double, factor);

    auto *data = currencyData(m_category);
    // Gives the listed currencies a usable rate first. Otherwise a NaN after the second read could
    // not tell a cleared factor from one that was never set.
    QVERIFY(data->readRateTable(QFINDTESTDATA("data/eurofxref-daily.xml")));
    // Created between the two reads, so that the messages of the first one do not count below.
    MessageLog log;
    QVERIFY(data->readRateTable(QFINDTESTDATA("data/unusable-rates.xml")));

    CURRENCY_COMPARE_EXACT(factorOf(m_category, code), factor);
    // The currencies that lost their rate are not reported as updated; the dollar's is the one
    // message.
    QCOMPARE(log.texts(QtDebugMsg), QStringList{QStringLiteral("currency updated: United States Dollar 2")});
    // An unusable rate is not damage: the read returns true and logs nothing critical.
    QVERIFY(log.texts(QtCriticalMsg).isEmpty());
}

// An entry counts if its element's local name is exactly Cube and its currency attribute finds a
// unit. Case matters for the code and the element, while a synonym, a sign or a namespace prefix
// is accepted.
void TestRateTable::entryMatching_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<double>("dollarFactor");

    QTest::newRow("code in lower case") << QStringLiteral("data/lookup-code-lower-case.xml") << qQNaN();
    QTest::newRow("synonym dollar") << QStringLiteral("data/lookup-synonym.xml") << 0.8;
    QTest::newRow("sign $") << QStringLiteral("data/lookup-sign.xml") << 0.8;
    QTest::newRow("Cube with a prefix") << QStringLiteral("data/cube-prefixed.xml") << 0.8;
    QTest::newRow("cube in lower case") << QStringLiteral("data/cube-lower-case.xml") << qQNaN();
}

void TestRateTable::entryMatching()
{
    QFETCH(QString, fixture);
    QFETCH(double, dollarFactor);

    const QString path = QFINDTESTDATA(fixture);
    // QFINDTESTDATA returns an empty string for a missing file; checking it here keeps a lost
    // fixture from looking like a failed read.
    QVERIFY(!path.isEmpty());
    // The read succeeds in the NaN rows as well, since an entry that matches nothing is passed
    // over and is no error.
    QVERIFY(currencyData(m_category)->readRateTable(path));
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), dollarFactor);
}

void TestRateTable::legacyCurrencyRates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("perEuro");

    // Fixed by law: a table that lists them changes nothing.
    const UnitCategory built = createCurrencyCategory();
    // A category built here supplies the expected values, because init has not yet run for the
    // rows when Qt Test calls a _data function.
    for (const char *code : {"DEM", "HRK", "ATS", "LVL", "EEK"}) {
        // toDefault(1) is the worth of one unit in euros, hence the factor, and its reciprocal is
        // the amount for one euro. For ATS these are 0.0726728 and 13.7603.
        const Unit unit = built.unit(QLatin1String(code));
        QTest::newRow(code) << QString::fromLatin1(code) << unit.toDefault(1) << 1.0 / unit.toDefault(1);
    }
}

void TestRateTable::legacyCurrencyRates()
{
    QFETCH(QString, code);
    QFETCH(double, factor);
    QFETCH(double, perEuro);

    QVERIFY(currencyData(m_category)->readRateTable(QFINDTESTDATA("data/legacy-rates.xml")));
    const Value result = convert(1, QStringLiteral("EUR"), code);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, code), factor);
    // QCOMPARE allows doubles a small relative difference, which covers the rounding of the
    // reciprocal; the factor itself is compared exactly above.
    QCOMPARE(result.number(), perEuro);
}

// Three outcomes are told apart: a complete read, a missing file, which fails without a critical
// message, and a damaged one, which fails with exactly one.
void TestRateTable::readResult_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("damage"); // the start of what the one critical message says is wrong; none if null

    // The path of the absent file is put together from the folder's, since QFINDTESTDATA yields no
    // path for a file that does not exist.
    const QString data = QFINDTESTDATA("data");
    const QString xmlError = QStringLiteral("XML error at line ");
    // A null string in the last column means that no message is expected; the test asks isNull, so
    // an empty but non-null string would mean something else.
    QTest::newRow("daily document") << QFINDTESTDATA("data/eurofxref-daily.xml") << true << QString();
    QTest::newRow("no such file") << data + QStringLiteral("/absent.xml") << false << QString();
    QTest::newRow("a folder") << data << false << QStringLiteral("it is not a regular file");
    QTest::newRow("truncated document") << QFINDTESTDATA("data/truncated.xml") << false << xmlError;
    QTest::newRow("HTML page with a document type")
        << QFINDTESTDATA("data/captive-portal.html") << false
        << QStringLiteral("it has a document type declaration, which no rate document has");
    QTest::newRow("empty file") << QFINDTESTDATA("data/empty.xml") << false << xmlError;
}

// A damaged file is named, with what is wrong with it, in one message.
void TestRateTable::readResult()
{
    QFETCH(QString, path);
    QFETCH(bool, result);
    QFETCH(QString, damage);

    MessageLog log;
    QCOMPARE(currencyData(m_category)->readRateTable(path), result);
    const QStringList critical = log.texts(QtCriticalMsg);
    QCOMPARE(critical.size(), damage.isNull() ? 0 : 1);
    // Only the start is compared, so the line number and the parser's own wording after "XML error
    // at line " stay open.
    if (!damage.isNull())
        QVERIFY2(critical.first().startsWith(QStringLiteral("the exchange-rate cache %1 is damaged: %2").arg(path, damage)),
                 qPrintable(critical.first()));
}

void TestRateTable::truncatedFileAppliesEntriesBeforeTheBreak()
{
    QVERIFY(installCacheFile(QFINDTESTDATA("data/truncated.xml")));
    // With a zero interval each conversion looks at the file. At the default of one look a second,
    // the changed file at the end of this test could go unnoticed.
    currencyData(m_category)->cacheLookInterval = std::chrono::nanoseconds(0);
    MessageLog log;

    // The conversion that meets the damaged file already uses the entries read before the break,
    // here a dollar at 1.25.
    QCOMPARE(convert(1, QStringLiteral("EUR"), QStringLiteral("USD")).number(), 1.25);
    // The yen stands before the break too: 160 per euro gives 1 / 160 = 0.00625.
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("JPY")), 1.0 / 160);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("GBP")), qQNaN());
    // The rates are in use, but the table does not count as loaded.
    QVERIFY(!tableLoaded());
    const QStringList critical = log.texts(QtCriticalMsg);
    // A single message shows that the failed file was read once; the factor checks in between do
    // not read it again.
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.first().startsWith(QStringLiteral("the exchange-rate cache %1 is damaged: XML error at line ")
                                             .arg(cacheFilePath())),
             qPrintable(critical.first()));

    // The next conversion reads the file again once it changed.
    QVERIFY(installCacheFile(QFINDTESTDATA("data/eurofxref-later.xml")));
    // The later document has 2 dollars per euro, so 2.0 shows that its rate replaced the 1.25 of
    // the partial read.
    QCOMPARE(convert(1, QStringLiteral("EUR"), QStringLiteral("USD")).number(), 2.0);
    QVERIFY(tableLoaded());
}

void TestRateTable::lazyReadUntilOneSucceeds_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("online"); // else both have fixed factors

    QTest::newRow("online currencies") << QStringLiteral("EUR") << QStringLiteral("USD") << true;
    // The tag's ending "array" makes the test go through a Conversion object and not
    // UnitCategory::convert. Renaming the row without that ending would silently drop this path.
    QTest::newRow("online currencies, array") << QStringLiteral("JPY") << QStringLiteral("USD") << true;
    QTest::newRow("fixed currencies only") << QStringLiteral("DEM") << QStringLiteral("FRF") << false;
    QTest::newRow("euro to euro") << QStringLiteral("EUR") << QStringLiteral("EUR") << false;
}

// Conversions of online currencies look at the cache file until one read
// succeeds, and read it again whenever it changes; conversions between
// currencies with fixed factors never look at it.
void TestRateTable::lazyReadUntilOneSucceeds()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, online);

    // The read and look counters belong to this category's data and start at zero for each row, as
    // init builds a new category.
    auto *data = currencyData(m_category);
    data->cacheLookInterval = std::chrono::nanoseconds(0);
    const auto convertOnce = [&] {
        if (QByteArray(QTest::currentDataTag()).endsWith("array"))
            Conversion(m_category.unit(from), m_category.unit(to)).convert(1.0);
        else
            convert(1, from, to);
    };
    // Without a file, repeated attempts must leave tableLoaded false, or the file installed
    // afterwards might not be picked up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        convertOnce();
        QVERIFY(!tableLoaded());
    }
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), qQNaN());

    QVERIFY(installCacheFile(QFINDTESTDATA("data/usd-only.xml")));
    convertOnce();
    QCOMPARE(tableLoaded(), online);
    // The online rows now have 1 / 1.25 = 0.8. The fixed rows show that an installed file stays
    // unread as long as no conversion needs it.
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), online ? 0.8 : qQNaN());

    // Another process saved new rates.
    QVERIFY(installCacheFile(QFINDTESTDATA("data/eurofxref-later.xml")));
    // A table that loaded completely does not end the looking: the changed file is read although
    // tableLoaded is already true.
    convertOnce();
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), online ? 0.5 : qQNaN());
    // The three reads are one for the absent file, whose unchanged state is not read again in the
    // other two attempts, one for usd-only.xml and one for eurofxref-later.xml.
    QCOMPARE(data->cacheReads.load(), online ? 3u : 0u);
    // Fixed currencies skip even the check of the file's state, not just the read.
    if (!online)
        QCOMPARE(data->cacheLooks.load(), 0u);
}

void TestRateTable::documentForms_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<double>("dollarFactor");

    const double untouched = qQNaN();
    // The fixtures of the other tests run through the same checks as the inline documents below:
    // whether the read is complete and which dollar factor it leaves.
    const struct {
        const char *file;
        bool complete;
        double dollarFactor;
    } fixtures[] = {
        {"eurofxref-daily.xml", true, 1.0 / 1.0887}, {"eurofxref-earlier.xml", true, 0.8},
        {"eurofxref-later.xml", true, 0.5},          {"legacy-rates.xml", true, untouched},
        {"lookup-code-lower-case.xml", true, untouched}, {"lookup-sign.xml", true, 0.8},
        {"lookup-synonym.xml", true, 0.8},           {"no-known-currency.xml", true, untouched},
        {"usd-only.xml", true, 0.8},                 {"cube-prefixed.xml", true, 0.8},
        {"cube-lower-case.xml", true, untouched},    {"unusable-rates.xml", true, 0.5},
        {"truncated.xml", false, 0.8},               {"captive-portal.html", false, untouched},
        {"empty.xml", false, untouched},
    };
    for (const auto &fixture : fixtures) {
        QFile file(QFINDTESTDATA(QStringLiteral("data/") + QLatin1String(fixture.file)));
        // A failed check returns from the _data function, so the remaining rows would not be
        // added.
        QVERIFY2(file.open(QIODevice::ReadOnly), fixture.file);
        QTest::newRow(fixture.file) << file.readAll() << fixture.complete << fixture.dollarFactor;
    }

    // Rate 1.25 gives the factor 0.8. Rows that write their own entry mostly use rate 2, factor
    // 0.5, so the result shows which entry was applied.
    const QByteArray entry = "<Cube currency='USD' rate='1.25'/>";
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const auto row = [](const char *tag, const QByteArray &document, bool complete, double dollarFactor) {
        QTest::newRow(tag) << document << complete << dollarFactor;
    };
    // The bank's own form and its harmless variants.
    row("no declaration", entry, true, 0.8);
    row("declaration without encoding, blanks before ?>", "<?xml version='1.0' ?>" + entry, true, 0.8);
    row("encoding in lower case", "<?xml version='1.0' encoding='utf-8'?>" + entry, true, 0.8);
    row("blanks around =, no rate", "<Cube currency = \"USD\"\t/>", true, untouched);
    // Inside single quotes XML allows both > and a double quote, so neither may end the tag or the
    // value early. The entry then names no currency and changes nothing.
    row("markup characters in values", "<Cube currency='a>\"b' rate=\"'\"/>", true, untouched);
    row("CR LF line breaks", declaration + "<Cube>\r\n" + entry + "\r\n</Cube >\r\n", true, 0.8);
    // A namespace declaration holds for the whole start tag it stands in, the element's own name
    // included, wherever it comes among the attributes.
    row("prefix declared after its use", "<x:Cube currency='USD' xmlns:x='urn:x' rate='2'/>", true, 0.5);
    row("prefix declared on an ancestor", "<a xmlns:x='urn:x'><b><x:Cube currency='USD' rate='2'/></b></a>", true,
        0.5);
    row("default namespace", "<a xmlns='urn:a'><Cube currency='USD' rate='2'></Cube></a>", true, 0.5);
    // The element name currency must not be taken for the attribute, and the empty attributes of
    // the inner Cube match no unit.
    row("element named like an attribute", "<currency><Cube currency='' rate=''/></currency>", true, untouched);
    row("deep nesting", QByteArray("<a>").repeated(40) + entry + QByteArray("</a>").repeated(40), true, 0.8);
    // XML that the bank does not write, read all the same.
    row("byte order mark", "\xef\xbb\xbf" + declaration + entry, true, 0.8);
    row("Latin-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?>" + entry, true, 0.8);
    row("standalone declared", "<?xml version='1.0' standalone='yes'?>" + entry, true, 0.8);
    row("processing instruction", "<?xml-stylesheet href='a'?>" + entry, true, 0.8);
    row("comment", "<!-- rates -->" + entry, true, 0.8);
    // The bank sends none, and only a document type brings entities.
    row("document type", "<!DOCTYPE Cube>" + entry, false, untouched);
    row("CDATA section", "<Cube><![CDATA[x]]>" + entry + "</Cube>", true, 0.8);
    // The value decodes to US&D, which names no currency; the document is still complete.
    row("entity reference in a value", "<Cube currency='US&amp;D' rate='1'/>", true, untouched);
    // The references decode to U and 1, which makes this the same entry as USD at 1.25.
    row("character references in values", "<Cube currency='&#85;SD' rate='&#x31;.25'/>", true, 0.8);
    row("character reference in text", "<Cube>&#49;" + entry + "</Cube>", true, 0.8);
    // XML turns the tab into a space when it normalises the attribute, and the blank before the
    // number does not make the rate unusable.
    row("tab in a value", "<Cube currency='USD' rate='\t1.25'/>", true, 0.8);
    row("non-ASCII text", "<Cube note='\xc2\xa3'>" + entry + "</Cube>", true, 0.8);
    // An attribute with a prefix belongs to another namespace and does not count as currency.
    row("prefixed currency attribute", "<Cube xmlns:x='urn:x' x:currency='USD' rate='1'/>", true, untouched);
    // Not well-formed, but QXmlStreamReader lets a repeated declaration of a prefix pass.
    row("duplicate namespace declaration", "<Cube xmlns:x='urn:x' xmlns:x='urn:y' currency='USD' rate='2'/>", true,
        0.5);
    // Not well-formed: the entries before the error count.
    row("blank before the declaration", " " + declaration + entry, false, untouched);
    row("XML 1.1", "<?xml version='1.1'?>" + entry, false, untouched);
    // The sequence is forbidden in plain text and comes before the entry, so parsing ends with no
    // rate applied.
    row("]]> in text", "<Cube>]]>" + entry + "</Cube>", false, untouched);
    // The literal ends right after the escape; text joined to it in the same literal could be read
    // as more hexadecimal digits.
    row("control character", "<Cube>\x01" + entry + "</Cube>", false, untouched);
    row("undeclared element prefix", "<x:Cube currency='USD' rate='1'/>", false, untouched);
    // The prefix is declared on b and goes out of scope when b ends, so its later use is
    // undeclared.
    row("prefix out of scope", "<a><b xmlns:x='urn:x'/><x:Cube currency='USD' rate='2'/></a>", false, untouched);
    row("prefix bound to the XML namespace",
        "<x:Cube xmlns:x='http://www.w3.org/XML/1998/namespace' currency='USD' rate='2'/>", false, untouched);
    row("empty namespace declaration", "<Cube xmlns:x='' currency='USD' rate='2'/>", false, untouched);
    row("two colons in a name", "<x:y:Cube xmlns:x='urn:x' currency='USD' rate='2'/>", false, untouched);
    // The error lies within the start tag, so the whole element is lost, including its first
    // currency attribute.
    row("duplicate attribute", "<Cube currency='USD' currency='JPY' rate='1'/>", false, untouched);
    row("no blank between attributes", "<Cube currency='USD'rate='1'/>", false, untouched);
    // From here to the unclosed root the error comes after the entry, so the read fails but 0.8 is
    // already in place.
    row("mismatched end tag", "<Cube>" + entry + "</cube>", false, 0.8);
    // Both prefixes stand for the same namespace, yet an end tag has to repeat the name as
    // written, prefix included.
    row("end tag with another prefix", "<a xmlns:x='u' xmlns:y='u'><x:b>" + entry + "</y:b></a>", false, 0.8);
    // The second root is rejected, so its rate of 2 does not replace the factor 0.8 from the
    // first.
    row("second root", entry + "<Cube currency='USD' rate='2'/>", false, 0.8);
    row("text after the root", entry + "x", false, 0.8);
    row("unclosed root", "<Cube>" + entry, false, 0.8);
    // The bank's day may be tomorrow somewhere; later is no table of the bank's.
    const auto dated = [&entry](const QDate &date) {
        return "<Cube time='" + date.toString(Qt::ISODate).toLatin1() + "'>" + entry + "</Cube>";
    };
    // Dates are counted from the current day, so these rows keep their meaning whenever the test
    // runs.
    row("dated tomorrow", dated(QDate::currentDate().addDays(1)), true, 0.8);
    // Unlike an XML error after an entry, a date too far ahead leaves none of the entries applied.
    row("dated the day after tomorrow", dated(QDate::currentDate().addDays(2)), false, untouched);
    row("dated 9999-01-01", dated(QDate(9999, 1, 1)), false, untouched);
}

// Whatever form a document takes, QXmlStreamReader reads it: a complete read
// for well-formed XML, the entries up to the first error otherwise.
void TestRateTable::documentForms()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, complete);
    QFETCH(double, dollarFactor);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rates.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(document) == document.size());
    // QFile buffers writes; closing it puts the bytes on disk before readRateTable opens the same
    // path.
    file.close();

    MessageLog log;
    QCOMPARE(currencyData(m_category)->readRateTable(path), complete);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), dollarFactor);
    // Ties the message to the result: a critical message appears exactly when the read is
    // incomplete.
    QCOMPARE(log.texts(QtCriticalMsg).isEmpty(), complete);
}

// A null QDate stands for a table without a date, and two null dates compare equal.
void TestRateTable::tableDate_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("daily document") << "data/eurofxref-daily.xml" << QDate(2024, 3, 15);
    QTest::newRow("prefixed elements") << "../tool/data/prefixed.xml" << QDate(2023, 12, 29);
    // With the newer date first, a reader that kept the last date it met would report the older
    // one.
    QTest::newRow("the newer of two dates, listed first") << "data/two-dates.xml" << QDate(2024, 2, 2);
    QTest::newRow("the newest of three days, listed first") << "data/eurofxref-hist-90d.xml" << QDate(2025, 2, 25);
    QTest::newRow("no dated element") << "data/undated.xml" << QDate();
    QTest::newRow("date not in ISO form") << "data/not-iso-date.xml" << QDate();
    QTest::newRow("XML broken before the date") << "data/broken-before-date.xml" << QDate();
    QTest::newRow("a web page instead") << "data/captive-portal.html" << QDate();
}

void TestRateTable::tableDate()
{
    QFETCH(QString, fixture);
    QFETCH(QDate, expected);

    const QString path = QFINDTESTDATA(fixture);
    QVERIFY(!path.isEmpty());
    auto *data = currencyData(m_category);
    // The result is left unchecked because some rows use documents that fail to read; what matters
    // here is the date they leave.
    data->readRateTable(path);
    QCOMPARE(data->tableDate(), expected);
}

void TestRateTable::newestDayOnly_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("dollarFactor");
    QTest::addColumn<double>("poundFactor");

    // Wraps entries in a dated Cube; nesting a call gives a day within a day, as the last row
    // needs.
    const auto day = [](const char *date, const QByteArray &entries) {
        return "<Cube time='" + QByteArray(date) + "'>" + entries + "</Cube>";
    };
    const QByteArray newest = day("2025-02-25", "<Cube currency='USD' rate='1.0497'/>");
    const QByteArray middle = day("2025-02-24", "<Cube currency='USD' rate='1.0465'/>");
    // Only the oldest day lists the pound. If entries of an older day leaked through, the pound
    // would have the factor 1 / 0.8366 where the rows expect NaN.
    const QByteArray oldest =
        day("2024-11-27", "<Cube currency='USD' rate='1.0542'/><Cube currency='GBP' rate='0.8366'/>");
    const double untouched = qQNaN();

    QTest::newRow("90-day form, newest first") << readFile(QFINDTESTDATA("data/eurofxref-hist-90d.xml"))
                                               << QDate(2025, 2, 25) << 1.0 / 1.0497 << untouched;
    QTest::newRow("oldest first") << "<Cube>" + oldest + middle + newest + "</Cube>" << QDate(2025, 2, 25)
                                  << 1.0 / 1.0497 << untouched;
    QTest::newRow("newest in the middle") << "<Cube>" + middle + newest + oldest + "</Cube>" << QDate(2025, 2, 25)
                                          << 1.0 / 1.0497 << untouched;
    // Parts with the same date count as one day even with another day between them, so the dollar
    // of the first part and the pound of the last both apply.
    QTest::newRow("one day in two parts")
        << "<Cube>" + newest + middle + day("2025-02-25", "<Cube currency='GBP' rate='0.8272'/>") + "</Cube>"
        << QDate(2025, 2, 25) << 1.0 / 1.0497 << 1.0 / 0.8272;
    // Undated entries are applied when a document has no dated ones, as in documentForms; beside a
    // dated day they are dropped.
    QTest::newRow("undated entries beside a day")
        << "<Cube><Cube currency='GBP' rate='0.8272'/>" + middle + "</Cube>" << QDate(2025, 2, 24) << 1.0 / 1.0465
        << untouched;
    // The newest day is chosen among the entries that name a known currency. XAU is none here, so
    // the table is that of the 24th and reports that date.
    QTest::newRow("a newer day without a known currency")
        << "<Cube>" + day("2025-02-26", "<Cube currency='XAU' rate='0.0004'/>") + middle + "</Cube>"
        << QDate(2025, 2, 24) << 1.0 / 1.0465 << untouched;
    // An unreadable date does not make the read fail; its entries are dropped like undated ones
    // beside a day.
    QTest::newRow("a date that is not ISO beside a day")
        << "<Cube>" + day("26.02.2025", "<Cube currency='GBP' rate='0.8272'/>") + middle + "</Cube>"
        << QDate(2025, 2, 24) << 1.0 / 1.0465 << untouched;
    // The dollar belongs to the inner, older day and is dropped. Once that element closes, the
    // outer date holds again, so the pound counts for the 24th.
    QTest::newRow("the innermost date counts")
        << day("2025-02-24", day("2024-11-27", "<Cube currency='USD' rate='1.0542'/>")
                                 + "<Cube currency='GBP' rate='0.8272'/>")
        << QDate(2025, 2, 24) << untouched << 1.0 / 0.8272;
}

// A document of several days applies the entries of its newest day alone, in
// whatever order the days come, and reports that day's date.
void TestRateTable::newestDayOnly()
{
    QFETCH(QByteArray, document);
    QFETCH(QDate, date);
    QFETCH(double, dollarFactor);
    QFETCH(double, poundFactor);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rates.xml"));
    QVERIFY(writeFile(path, document));

    auto *data = currencyData(m_category);
    // Leaving out older days is no failure: the read is complete in all these rows.
    QVERIFY(data->readRateTable(path));
    QCOMPARE(data->tableDate(), date);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("USD")), dollarFactor);
    CURRENCY_COMPARE_EXACT(factorOf(m_category, QStringLiteral("GBP")), poundFactor);
}

void TestRateTable::failedReadNotRepeated_data()
{
    QTest::addColumn<QByteArray>("document"); // empty: no cache file
    QTest::addColumn<bool>("lookEveryTime");

    // Never reads to its end: the XML declaration must come first.
    const QByteArray damaged = " " + readFile(QFINDTESTDATA("data/eurofxref-daily.xml"));
    // Each state of the file is tried with both intervals: the default one limits the looks, while
    // a zero interval leaves only the unchanged state to prevent another read.
    QTest::newRow("damaged file, looked at once a second") << damaged << false;
    QTest::newRow("damaged file, looked at every time") << damaged << true;
    QTest::newRow("no file, looked at once a second") << QByteArray() << false;
    QTest::newRow("no file, looked at every time") << QByteArray() << true;
}

// A cache file that failed to read is read again, and logged again, only when
// its state has changed; an absent one is looked for once a second. Either way
// a conversion reads and logs nothing meanwhile.
void TestRateTable::failedReadNotRepeated()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, lookEveryTime);

    const QString path = cacheFilePath();
    if (!document.isEmpty()) {
        // init removed the cache folder, so it has to be made again before the file can be
        // written.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeFile(path, document));
    }
    auto *data = currencyData(m_category);
    if (lookEveryTime)
        data->cacheLookInterval = std::chrono::nanoseconds(0);

    MessageLog log;
    QElapsedTimer elapsed;
    elapsed.start();
    const int conversions = 10000;
    // The damage comes before the first entry, so no rate is picked up and each conversion stays
    // invalid.
    for (int i = 0; i < conversions; ++i)
        QVERIFY(!convert(1, QStringLiteral("EUR"), QStringLiteral("USD")).isValid());
    // Whole seconds, rounded down. The bound below is the first look plus one for each full
    // second: a loop of 2.3 seconds may look at 0, 1 and 2 seconds, 1 + 2 = 3 times.
    const unsigned seconds = unsigned(elapsed.elapsed() / 1000);

    // Finding no file counts as one read as well, and neither case repeats it over all the
    // conversions.
    QCOMPARE(data->cacheReads.load(), 1u);
    if (lookEveryTime)
        QCOMPARE(data->cacheLooks.load(), unsigned(conversions));
    else
        QVERIFY2(data->cacheLooks.load() <= 1 + seconds, QByteArray::number(data->cacheLooks.load()));
    QCOMPARE(log.texts(QtCriticalMsg).size(), document.isEmpty() ? 0 : 1);
    // The steps below expect the very next conversion to notice a change, which holds only with a
    // zero interval.
    if (!lookEveryTime)
        return;

    // A new state is read: the same bytes with another time, then a good file.
    if (!document.isEmpty()) {
        // The content stays the same, so the modification time alone must be enough to cause a
        // second read and a second message.
        QVERIFY(setModificationTime(path, QDateTime::currentDateTime().addSecs(-60)));
        QVERIFY(!convert(1, QStringLiteral("EUR"), QStringLiteral("USD")).isValid());
        QCOMPARE(data->cacheReads.load(), 2u);
        QCOMPARE(log.texts(QtCriticalMsg).size(), 2);
    }
    QVERIFY(installCacheFile(QFINDTESTDATA("data/usd-only.xml")));
    // The failures before do not stand in the way of a good file: the next conversion reads it and
    // succeeds.
    QCOMPARE(convert(1, QStringLiteral("EUR"), QStringLiteral("USD")).number(), 1.25);
    QVERIFY(tableLoaded());
}

// Every new table is announced once it is in use: the first one, one that
// another process put in the file's place, and none at all once the file is
// gone; a file that did not change is not read, and not announced.
void TestRateTable::tableReadNotice()
{
    auto *data = currencyData(m_category);
    data->cacheLookInterval = std::chrono::nanoseconds(0);
    // Connected before the first conversion, so that the first table's notice is caught as well.
    QSignalSpy spy(ExchangeRateNotifier::instance(), &ExchangeRateNotifier::tableRead);
    QVERIFY(spy.isValid());
    const auto convertDollar = [this] { return convert(1, QStringLiteral("EUR"), QStringLiteral("USD")); };
    // Made by another process, as a download of another application or
    // instance saves it: a new file moved over the old one.
    const auto otherProcess = [](const QString &program, const QStringList &arguments) {
        // execute waits for the program to end, so the file is in its final state when this
        // returns. A program that cannot start or crashes gives a negative code and thus false.
        return QProcess::execute(QStandardPaths::findExecutable(program), arguments) == 0;
    };

    QVERIFY(!convertDollar().isValid());
    QCOMPARE(spy.count(), 0); // no file, as before
    QVERIFY(installCacheFile(QFINDTESTDATA("data/eurofxref-earlier.xml")));
    QCOMPARE(convertDollar().number(), 1.25);
    QCOMPARE(spy.count(), 1);
    // takeFirst also empties the spy, so the next count starts from zero. The signal's first
    // argument is the table's date.
    QCOMPARE(spy.takeFirst().at(0).toDate(), QDate(2024, 3, 14));
    convertDollar();
    QCOMPARE(spy.count(), 0);

    const QString path = cacheFilePath();
    // The new file lies in the same folder, so mv can rename it over the old one and a reader
    // finds either the old or the new file, not half of one.
    const QString next = path + QStringLiteral(".new");
    QVERIFY(otherProcess(QStringLiteral("cp"), {QFINDTESTDATA("data/eurofxref-later.xml"), next}));
    QVERIFY(otherProcess(QStringLiteral("mv"), {next, path}));
    QCOMPARE(convertDollar().number(), 2.0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toDate(), QDate(2024, 3, 18));

    QVERIFY(otherProcess(QStringLiteral("rm"), {path}));
    // Once the file is gone its rates are dropped too; the conversion does not go on with the last
    // known 2.0.
    QVERIFY(!convertDollar().isValid());
    QCOMPARE(spy.count(), 1);
    // An invalid date in the notice tells listeners that there is no table any more.
    QVERIFY(!spy.takeFirst().at(0).toDate().isValid());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output has to be
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestRateTable)
#include "tst_ratetable.moc"
