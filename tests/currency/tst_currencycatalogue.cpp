// The currency catalogue: its 52 units in table order, their lookup names,
// formats and fixed factors, before any exchange-rate data exists.
#include "currencytestsupport.h"
#include "currency/currencytable_p.h"
#include "core/unit_p.h"

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <QLocale>

using namespace Tesmara;
using namespace CurrencyTest;

// Checks the currency category of the converter against literal expectations, row by row, while
// online currencies still have no rates. initTestCase switches to a temporary home and stores the
// category in m_currency, which most of the later tests use to look up units. Each data-driven
// test takes its rows from the slot with the same name plus _data, and a failing row is reported
// by its tag. Most checks go through the public Converter, UnitCategory, Unit and Value interface.
// Synonym texts, translation contexts and format details are read from UnitPrivate or straight
// from the currency table, because exact wording matters there.
class TestCurrencyCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest finds these slots by name through the meta-object: initTestCase runs once before the
    // others, and if it fails the remaining tests are not run. A test and its _data slot must be
    // renamed together, or the test runs without its rows and QFETCH fails.
    void initTestCase();
    void categoryTexts();
    void unitsInTableOrder_data();
    void unitsInTableOrder();
    void mostCommonUnits();
    void lookupNames_data();
    void lookupNames();
    void composedSynonyms_data();
    void composedSynonyms();
    void irregularSynonymContexts_data();
    void irregularSynonymContexts();
    void formats_data();
    void formats();
    void fixedFactorConversions_data();
    void fixedFactorConversions();
    void onlineCurrenciesWithoutData_data();
    void onlineCurrenciesWithoutData();

private:
    // QTemporaryDir deletes its directory when destroyed. As a member it lasts as long as the test
    // object, so the home directory stays in place for every test function and not just for
    // initTestCase.
    QTemporaryDir m_home;
    // Filled in once by initTestCase and only read afterwards, so the tests that use it do not
    // depend on the order they run in.
    UnitCategory m_currency;
};

// Both checks leave the function at the first failure, so m_currency is not fetched unless the
// temporary home is in place.
void TestCurrencyCatalogue::initTestCase()
{
    // No cache file in a fresh home: the online currencies have no rate.
    QVERIFY(useTemporaryHome(m_home));
    // The home has to be switched before this first Converter is created; otherwise a rate file in
    // the real home of whoever runs the test could give the online currencies a rate, and
    // onlineCurrenciesWithoutData would fail.
    m_currency = Converter().category(CurrencyCategory);
    QVERIFY(!m_currency.isNull());
}

// Covers what belongs to the category as a whole. The default unit matters to the other tests too:
// onlineCurrenciesWithoutData converts to it and relies on its being the euro.
void TestCurrencyCatalogue::categoryTexts()
{
    QCOMPARE(m_currency.id(), CurrencyCategory);
    QCOMPARE(m_currency.name(), QStringLiteral("Currency"));
    QCOMPARE(m_currency.description(), QStringLiteral("From ECB"));
    QCOMPARE(m_currency.defaultUnit().id(), Eur);
    // Comparing two booleans checks both directions at once: the currency category must report an
    // online table, and a category with any other id must not.
    for (const UnitCategory &category : Converter().categories())
        QCOMPARE(category.hasOnlineConversionTable(), category.id() == CurrencyCategory);
}

// One row for each table entry. The position is written out instead of counted, so inserting,
// removing or swapping table entries fails at the rows that moved and names them by their code.
void TestCurrencyCatalogue::unitsInTableOrder_data()
{
    // QFETCH looks a column up by its name at run time and checks the type, so a name or type
    // changed here without changing unitsInTableOrder() still compiles and fails only when the
    // test runs.
    QTest::addColumn<int>("position");
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLocale::Territory>("territory");

    // The euro belongs to no single territory. AnyTerritory marks that, and makes the test skip
    // the lookup by territory name for this row.
    QTest::newRow("EUR") << 0 << Eur << QStringLiteral("EUR") << QStringLiteral("Euro") << QLocale::AnyTerritory;
    QTest::newRow("ATS") << 1 << Ats << QStringLiteral("ATS") << QStringLiteral("Austrian Schilling") << QLocale::Austria;
    QTest::newRow("BEF") << 2 << Bef << QStringLiteral("BEF") << QStringLiteral("Belgian Franc") << QLocale::Belgium;
    QTest::newRow("NLG") << 3 << Nlg << QStringLiteral("NLG") << QStringLiteral("Netherlands Guilder") << QLocale::Netherlands;
    QTest::newRow("FIM") << 4 << Fim << QStringLiteral("FIM") << QStringLiteral("Finnish Markka") << QLocale::Finland;
    QTest::newRow("FRF") << 5 << Frf << QStringLiteral("FRF") << QStringLiteral("French Franc") << QLocale::France;
    QTest::newRow("DEM") << 6 << Dem << QStringLiteral("DEM") << QStringLiteral("German Mark") << QLocale::Germany;
    QTest::newRow("IEP") << 7 << Iep << QStringLiteral("IEP") << QStringLiteral("Irish Pound") << QLocale::Ireland;
    QTest::newRow("ITL") << 8 << Itl << QStringLiteral("ITL") << QStringLiteral("Italian Lira") << QLocale::Italy;
    QTest::newRow("LUF") << 9 << Luf << QStringLiteral("LUF") << QStringLiteral("Luxembourgish Franc") << QLocale::Luxembourg;
    QTest::newRow("PTE") << 10 << Pte << QStringLiteral("PTE") << QStringLiteral("Portuguese Escudo") << QLocale::Portugal;
    QTest::newRow("ESP") << 11 << Esp << QStringLiteral("ESP") << QStringLiteral("Spanish Peseta") << QLocale::Spain;
    QTest::newRow("GRD") << 12 << Grd << QStringLiteral("GRD") << QStringLiteral("Greek Drachma") << QLocale::Greece;
    QTest::newRow("SIT") << 13 << Sit << QStringLiteral("SIT") << QStringLiteral("Slovenian Tolar") << QLocale::Slovenia;
    QTest::newRow("CYP") << 14 << Cyp << QStringLiteral("CYP") << QStringLiteral("Cypriot Pound") << QLocale::Cyprus;
    QTest::newRow("MTL") << 15 << Mtl << QStringLiteral("MTL") << QStringLiteral("Maltese Lira") << QLocale::Malta;
    QTest::newRow("SKK") << 16 << Skk << QStringLiteral("SKK") << QStringLiteral("Slovak Koruna") << QLocale::Slovakia;
    // The online currencies start at this position. Four of the rows from here on have a fixed
    // factor all the same: EEK at 22, LTL at 26, LVL at 27 and HRK at 33. That leaves 31 of the 35
    // rows, the ones listed in onlineCurrenciesWithoutData_data().
    QTest::newRow("USD") << 17 << Usd << QStringLiteral("USD") << QStringLiteral("United States Dollar") << QLocale::UnitedStates;
    QTest::newRow("JPY") << 18 << Jpy << QStringLiteral("JPY") << QStringLiteral("Japanese Yen") << QLocale::Japan;
    QTest::newRow("BGN") << 19 << Bgn << QStringLiteral("BGN") << QStringLiteral("Bulgarian Lev") << QLocale::Bulgaria;
    QTest::newRow("CZK") << 20 << Czk << QStringLiteral("CZK") << QStringLiteral("Czech Koruna") << QLocale::Czechia;
    QTest::newRow("DKK") << 21 << Dkk << QStringLiteral("DKK") << QStringLiteral("Danish Krone") << QLocale::Denmark;
    QTest::newRow("EEK") << 22 << Eek << QStringLiteral("EEK") << QStringLiteral("Estonian Kroon") << QLocale::Estonia;
    QTest::newRow("GBP") << 23 << Gbp << QStringLiteral("GBP") << QStringLiteral("British Pound") << QLocale::UnitedKingdom;
    QTest::newRow("HUF") << 24 << Huf << QStringLiteral("HUF") << QStringLiteral("Hungarian Forint") << QLocale::Hungary;
    QTest::newRow("ILS") << 25 << Ils << QStringLiteral("ILS") << QStringLiteral("Israeli New Shekel") << QLocale::Israel;
    QTest::newRow("LTL") << 26 << Ltl << QStringLiteral("LTL") << QStringLiteral("Lithuanian Litas") << QLocale::Lithuania;
    QTest::newRow("LVL") << 27 << Lvl << QStringLiteral("LVL") << QStringLiteral("Latvian Lats") << QLocale::Latvia;
    QTest::newRow("PLN") << 28 << Pln << QStringLiteral("PLN") << QStringLiteral("Polish Zloty") << QLocale::Poland;
    QTest::newRow("RON") << 29 << Ron << QStringLiteral("RON") << QStringLiteral("Romanian Leu") << QLocale::Romania;
    QTest::newRow("SEK") << 30 << Sek << QStringLiteral("SEK") << QStringLiteral("Swedish Krona") << QLocale::Sweden;
    QTest::newRow("CHF") << 31 << Chf << QStringLiteral("CHF") << QStringLiteral("Swiss Franc") << QLocale::Switzerland;
    QTest::newRow("NOK") << 32 << Nok << QStringLiteral("NOK") << QStringLiteral("Norwegian Krone") << QLocale::Norway;
    QTest::newRow("HRK") << 33 << Hrk << QStringLiteral("HRK") << QStringLiteral("Croatian Kuna") << QLocale::Croatia;
    QTest::newRow("RUB") << 34 << Rub << QStringLiteral("RUB") << QStringLiteral("Russian Ruble") << QLocale::Russia;
    QTest::newRow("TRY") << 35 << Try << QStringLiteral("TRY") << QStringLiteral("Turkish Lira") << QLocale::Turkey;
    QTest::newRow("AUD") << 36 << Aud << QStringLiteral("AUD") << QStringLiteral("Australian Dollar") << QLocale::Australia;
    QTest::newRow("BRL") << 37 << Brl << QStringLiteral("BRL") << QStringLiteral("Brazilian Real") << QLocale::Brazil;
    QTest::newRow("CAD") << 38 << Cad << QStringLiteral("CAD") << QStringLiteral("Canadian Dollar") << QLocale::Canada;
    QTest::newRow("CNY") << 39 << Cny << QStringLiteral("CNY") << QStringLiteral("Chinese Yuan") << QLocale::China;
    QTest::newRow("HKD") << 40 << Hkd << QStringLiteral("HKD") << QStringLiteral("Hong Kong Dollar") << QLocale::HongKong;
    QTest::newRow("IDR") << 41 << Idr << QStringLiteral("IDR") << QStringLiteral("Indonesian Rupiah") << QLocale::Indonesia;
    QTest::newRow("INR") << 42 << Inr << QStringLiteral("INR") << QStringLiteral("Indian Rupee") << QLocale::India;
    QTest::newRow("KRW") << 43 << Krw << QStringLiteral("KRW") << QStringLiteral("Korean Won") << QLocale::SouthKorea;
    QTest::newRow("MXN") << 44 << Mxn << QStringLiteral("MXN") << QStringLiteral("Mexican Peso") << QLocale::Mexico;
    QTest::newRow("MYR") << 45 << Myr << QStringLiteral("MYR") << QStringLiteral("Malaysian Ringgit") << QLocale::Malaysia;
    QTest::newRow("NZD") << 46 << Nzd << QStringLiteral("NZD") << QStringLiteral("New Zealand Dollar") << QLocale::NewZealand;
    QTest::newRow("PHP") << 47 << Php << QStringLiteral("PHP") << QStringLiteral("Philippine Peso") << QLocale::Philippines;
    QTest::newRow("SGD") << 48 << Sgd << QStringLiteral("SGD") << QStringLiteral("Singapore Dollar") << QLocale::Singapore;
    QTest::newRow("THB") << 49 << Thb << QStringLiteral("THB") << QStringLiteral("Thai Baht") << QLocale::Thailand;
    QTest::newRow("ZAR") << 50 << Zar << QStringLiteral("ZAR") << QStringLiteral("South African Rand") << QLocale::SouthAfrica;
    QTest::newRow("ISK") << 51 << Isk << QStringLiteral("ISK") << QStringLiteral("Icelandic Krona") << QLocale::Iceland;
}

// Takes the unit at a position as the reference, checks its own fields, then looks it up again by
// id, code, full name and territory. All of these lookups must lead to the same unit, so a name
// claimed by a second currency shows up here as a mismatch.
void TestCurrencyCatalogue::unitsInTableOrder()
{
    QFETCH(int, position);
    QFETCH(UnitId, id);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QLocale::Territory, territory);

    const QList<Unit> units = m_currency.units();
    // This has to come before at(): QCOMPARE returns from the function on failure, so a list that
    // is too short is reported as a wrong size and the index 51 of the last row never reaches past
    // its end.
    QCOMPARE(units.size(), 52);
    const Unit unit = units.at(position);
    QCOMPARE(unit.id(), id);
    QCOMPARE(unit.categoryId(), CurrencyCategory);
    QCOMPARE(unit.category(), m_currency);
    // The symbol of a currency is its three-letter code, not its sign: the dollar has "USD" here,
    // while "$" is only a name it can be looked up by.
    QCOMPARE(unit.symbol(), code);
    QCOMPARE(unit.description(), name);
    QCOMPARE(m_currency.unit(id), unit);
    QCOMPARE(m_currency.unit(code), unit);
    QCOMPARE(m_currency.unit(name), unit);
    // The territory name comes from QLocale and is not spelled out in the rows, so the test
    // follows the wording of the Qt it runs with. The euro row has no territory and is left out.
    if (territory != QLocale::AnyTerritory)
        QCOMPARE(m_currency.unit(QLocale::territoryToString(territory)), unit);
}

// The order is part of the expectation, not just the set: the ids are collected in the order the
// category returns them and compared as a list.
void TestCurrencyCatalogue::mostCommonUnits()
{
    QList<UnitId> ids;
    for (const Unit &unit : m_currency.mostCommonUnits())
        ids.append(unit.id());
    // The parentheses are needed because the preprocessor does not treat braces as grouping:
    // without them the commas between the ids would split the list into extra macro arguments.
    QCOMPARE(ids, (QList<UnitId>{Eur, Usd, Jpy, Gbp, Cad}));
}

// Names a user may type, with the unit each must lead to. InvalidUnit stands for a name that must
// not be found.
void TestCurrencyCatalogue::lookupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<UnitId>("id");

    // The signs are written as they are in the source, so the file has to be compiled as UTF-8 for
    // these literals to hold the intended characters.
    QTest::newRow("euro sign") << QStringLiteral("€") << Eur;
    QTest::newRow("dollar sign") << QStringLiteral("$") << Usd;
    QTest::newRow("yen sign") << QStringLiteral("¥") << Jpy;
    QTest::newRow("pound sign") << QStringLiteral("£") << Gbp;
    // Several currencies share this name and only one can get it. The expected one is the furthest
    // down the table: CHF at 31 comes after BEF at 2, FRF at 5 and LUF at 9. The same goes for
    // "koruna", where CZK at 20 comes after SKK at 16. Moving table rows can therefore change what
    // a shared name means.
    QTest::newRow("franc, four currencies") << QStringLiteral("franc") << Chf;
    QTest::newRow("francs, four currencies") << QStringLiteral("francs") << Chf;
    QTest::newRow("koruna, two currencies") << QStringLiteral("koruna") << Czk;
    QTest::newRow("korunas, two currencies") << QStringLiteral("korunas") << Czk;
    // A form that only one of the sharing currencies has still leads to that one: "koruna" gives
    // CZK but "koruny" gives SKK, just as "lira" gives TRY but "liras" gives ITL.
    QTest::newRow("koruny, Slovak only") << QStringLiteral("koruny") << Skk;
    QTest::newRow("lira, two currencies") << QStringLiteral("lira") << Try;
    QTest::newRow("liras, Italian only") << QStringLiteral("liras") << Itl;
    // USD at 17 gets the plain word although the Australian, Canadian, Hong Kong, New Zealand and
    // Singapore dollars all come later in the table. Giving one of those the bare "dollar" as a
    // synonym would put this row at risk.
    QTest::newRow("dollar") << QStringLiteral("dollar") << Usd;
    QTest::newRow("pound") << QStringLiteral("pound") << Gbp;
    // The name is looked up as a whole. Synonyms are separated by semicolons, as
    // composedSynonyms_data() shows, so a blank is an ordinary character inside a name.
    QTest::newRow("name with blanks") << QStringLiteral("pounds sterling") << Gbp;
    // The name of a euro country leads to its former currency, not to the euro, since the
    // territory is tied to the unit that has it in the table.
    QTest::newRow("German territory") << QLocale::territoryToString(QLocale::Germany) << Dem;
    // Lookup is sensitive to case: "USD" is found, "usd" is not.
    QTest::newRow("code in lower case") << QStringLiteral("usd") << InvalidUnit;
    QTest::newRow("name in lower case") << QStringLiteral("euro sign") << InvalidUnit;
}

// Checks unit() and hasUnit() against the same expected id, so the two cannot disagree. For an
// unknown name unit() must still return a unit, one whose id is InvalidUnit.
void TestCurrencyCatalogue::lookupNames()
{
    QFETCH(QString, name);
    QFETCH(UnitId, id);

    QCOMPARE(m_currency.unit(name).id(), id);
    QCOMPARE(m_currency.hasUnit(name), id != InvalidUnit);
}

// The expected text has a fixed order: the common names, the code, the sign if there is one, the
// territory if there is one, then the full name, joined by semicolons. The rows cover a currency
// without a territory, one without a sign and ones with both.
void TestCurrencyCatalogue::composedSynonyms_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<QString>("synonyms");

    QTest::newRow("euro, no territory") << Eur << QStringLiteral("euro;euros;EUR;€;Euro");
    // No sign here, so the territory follows the code directly; a missing part must not leave an
    // empty entry such as ";;" behind. For Austria the whole text is
    // "schilling;schillings;ATS;Austria;Austrian Schilling".
    QTest::newRow("schilling") << Ats
                               << QStringLiteral("schilling;schillings;ATS;") + QLocale::territoryToString(QLocale::Austria)
            + QStringLiteral(";Austrian Schilling");
    QTest::newRow("yen, with sign") << Jpy
                                    << QStringLiteral("yen;JPY;¥;") + QLocale::territoryToString(QLocale::Japan)
            + QStringLiteral(";Japanese Yen");
    QTest::newRow("dollar, with sign") << Usd
                                       << QStringLiteral("dollar;dollars;USD;$;")
            + QLocale::territoryToString(QLocale::UnitedStates) + QStringLiteral(";United States Dollar");
    QTest::newRow("kuna") << Hrk
                          << QStringLiteral("kuna;kune;HRK;") + QLocale::territoryToString(QLocale::Croatia)
            + QStringLiteral(";Croatian Kuna");
}

// Compares the stored text as a whole, so the order of the parts and the separators count as well
// as the names. It is read from the private data because lookups alone would not show a changed
// order.
void TestCurrencyCatalogue::composedSynonyms()
{
    QFETCH(UnitId, id);
    QFETCH(QString, synonyms);

    QCOMPARE(UnitPrivate::get(m_currency.unit(id))->synonyms, synonyms);
}

// By the rule, a context is the code, the full name and " - unit synonyms for matching user
// input". Two rows show the rule and the others are the exceptions to it.
void TestCurrencyCatalogue::irregularSynonymContexts_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<QByteArray>("context");

    QTest::newRow("EUR, the rule") << Eur << QByteArrayLiteral("EUR Euro - unit synonyms for matching user input");
    QTest::newRow("ILS, the rule") << Ils
                                   << QByteArrayLiteral("ILS Israeli New Shekel - unit synonyms for matching user input");
    // Keeps the code but has a small "h", unlike the name "Hungarian Forint" in the unit itself.
    // The comparison is exact, so bringing it into line with the name fails this row.
    QTest::newRow("HUF") << Huf << QByteArrayLiteral("HUF hungarian Forint - unit synonyms for matching user input");
    // From here to the end of the rows the context starts with the name and leaves out the code. A
    // context built by the rule, "NOK Norwegian Krone - ...", would not match.
    QTest::newRow("NOK") << Nok << QByteArrayLiteral("Norwegian Krone - unit synonyms for matching user input");
    QTest::newRow("CAD") << Cad << QByteArrayLiteral("Canadian Dollar - unit synonyms for matching user input");
    QTest::newRow("CNY") << Cny << QByteArrayLiteral("Chinese Yuan - unit synonyms for matching user input");
    QTest::newRow("HKD") << Hkd << QByteArrayLiteral("Hong Kong Dollar - unit synonyms for matching user input");
    QTest::newRow("ZAR") << Zar << QByteArrayLiteral("South African Rand - unit synonyms for matching user input");
    QTest::newRow("ISK") << Isk << QByteArrayLiteral("Icelandic Krona - unit synonyms for matching user input");
}

// Works on the rows of the static table and not on the units of m_currency, since
// synonymsContextOf() takes a table row.
void TestCurrencyCatalogue::irregularSynonymContexts()
{
    QFETCH(UnitId, id);
    QFETCH(QByteArray, context);

    const CurrencyTable &table = currencyTable();
    // The table is a plain array with a count, so rows + rowCount is the end pointer, and it is
    // also what find_if returns when no row has the id.
    const auto row = std::find_if(table.rows, table.rows + table.rowCount,
                                  [id](const CurrencyRow &candidate) { return candidate.id == id; });
    // Must come before the next line, which dereferences the row: the end pointer points at no
    // row.
    QVERIFY(row != table.rows + table.rowCount);
    QCOMPARE(synonymsContextOf(*row), context);
}

// The three texts are for the amount 1, for a whole amount other than 1 and for an amount with a
// fraction. They are kept apart because a plural need not be formed with an "s", as in "leva",
// "kroner" or "reais", and may equal the singular, as in "yen" or "baht".
void TestCurrencyCatalogue::formats_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("singular");
    QTest::addColumn<QString>("plural");
    QTest::addColumn<QString>("real");

    QTest::newRow("EUR") << QStringLiteral("EUR") << QStringLiteral("%1 euro") << QStringLiteral("%1 euros") << QStringLiteral("%1 euros");
    QTest::newRow("ATS") << QStringLiteral("ATS") << QStringLiteral("%1 schilling") << QStringLiteral("%1 schillings") << QStringLiteral("%1 schillings");
    QTest::newRow("BEF") << QStringLiteral("BEF") << QStringLiteral("%1 Belgian franc") << QStringLiteral("%1 Belgian francs") << QStringLiteral("%1 Belgian francs");
    QTest::newRow("NLG") << QStringLiteral("NLG") << QStringLiteral("%1 guilder") << QStringLiteral("%1 guilders") << QStringLiteral("%1 guilders");
    QTest::newRow("FIM") << QStringLiteral("FIM") << QStringLiteral("%1 markka") << QStringLiteral("%1 markkas") << QStringLiteral("%1 markkas");
    QTest::newRow("FRF") << QStringLiteral("FRF") << QStringLiteral("%1 French franc") << QStringLiteral("%1 French francs") << QStringLiteral("%1 French francs");
    QTest::newRow("DEM") << QStringLiteral("DEM") << QStringLiteral("%1 mark") << QStringLiteral("%1 marks") << QStringLiteral("%1 marks");
    QTest::newRow("IEP") << QStringLiteral("IEP") << QStringLiteral("%1 Irish pound") << QStringLiteral("%1 Irish pounds") << QStringLiteral("%1 Irish pounds");
    QTest::newRow("ITL") << QStringLiteral("ITL") << QStringLiteral("%1 Italian lira") << QStringLiteral("%1 Italian lira") << QStringLiteral("%1 Italian lira");
    QTest::newRow("LUF") << QStringLiteral("LUF") << QStringLiteral("%1 Luxembourgish franc") << QStringLiteral("%1 Luxembourgish francs") << QStringLiteral("%1 Luxembourgish francs");
    QTest::newRow("PTE") << QStringLiteral("PTE") << QStringLiteral("%1 escudo") << QStringLiteral("%1 escudos") << QStringLiteral("%1 escudos");
    QTest::newRow("ESP") << QStringLiteral("ESP") << QStringLiteral("%1 peseta") << QStringLiteral("%1 pesetas") << QStringLiteral("%1 pesetas");
    QTest::newRow("GRD") << QStringLiteral("GRD") << QStringLiteral("%1 drachma") << QStringLiteral("%1 drachmas") << QStringLiteral("%1 drachmas");
    QTest::newRow("SIT") << QStringLiteral("SIT") << QStringLiteral("%1 tolar") << QStringLiteral("%1 tolars") << QStringLiteral("%1 tolars");
    QTest::newRow("CYP") << QStringLiteral("CYP") << QStringLiteral("%1 Cypriot pound") << QStringLiteral("%1 Cypriot pounds") << QStringLiteral("%1 Cypriot pounds");
    QTest::newRow("MTL") << QStringLiteral("MTL") << QStringLiteral("%1 Maltese lira") << QStringLiteral("%1 Maltese lira") << QStringLiteral("%1 Maltese lira");
    QTest::newRow("SKK") << QStringLiteral("SKK") << QStringLiteral("%1 Slovak koruna") << QStringLiteral("%1 Slovak korunas") << QStringLiteral("%1 Slovak korunas");
    QTest::newRow("USD") << QStringLiteral("USD") << QStringLiteral("%1 United States dollar") << QStringLiteral("%1 United States dollars") << QStringLiteral("%1 United States dollars");
    QTest::newRow("JPY") << QStringLiteral("JPY") << QStringLiteral("%1 yen") << QStringLiteral("%1 yen") << QStringLiteral("%1 yen");
    QTest::newRow("BGN") << QStringLiteral("BGN") << QStringLiteral("%1 lev") << QStringLiteral("%1 leva") << QStringLiteral("%1 leva");
    QTest::newRow("CZK") << QStringLiteral("CZK") << QStringLiteral("%1 Czech koruna") << QStringLiteral("%1 Czech korunas") << QStringLiteral("%1 Czech korunas");
    QTest::newRow("DKK") << QStringLiteral("DKK") << QStringLiteral("%1 Danish krone") << QStringLiteral("%1 Danish kroner") << QStringLiteral("%1 Danish kroner");
    QTest::newRow("EEK") << QStringLiteral("EEK") << QStringLiteral("%1 kroon") << QStringLiteral("%1 kroons") << QStringLiteral("%1 kroons");
    QTest::newRow("GBP") << QStringLiteral("GBP") << QStringLiteral("%1 pound sterling") << QStringLiteral("%1 pounds sterling") << QStringLiteral("%1 pounds sterling");
    QTest::newRow("HUF") << QStringLiteral("HUF") << QStringLiteral("%1 forint") << QStringLiteral("%1 forint") << QStringLiteral("%1 forint");
    QTest::newRow("ILS") << QStringLiteral("ILS") << QStringLiteral("%1 shekel") << QStringLiteral("%1 shekels") << QStringLiteral("%1 shekels");
    // The one row whose text for fractions differs from its plural: 2 gives "2 litai" but 2.5
    // gives "2.5 litas". Without it, using the plural text for fractions would go unnoticed.
    QTest::newRow("LTL") << QStringLiteral("LTL") << QStringLiteral("%1 litas") << QStringLiteral("%1 litai") << QStringLiteral("%1 litas");
    QTest::newRow("LVL") << QStringLiteral("LVL") << QStringLiteral("%1 lats") << QStringLiteral("%1 lati") << QStringLiteral("%1 lati");
    QTest::newRow("PLN") << QStringLiteral("PLN") << QStringLiteral("%1 zloty") << QStringLiteral("%1 zlotys") << QStringLiteral("%1 zlotys");
    QTest::newRow("RON") << QStringLiteral("RON") << QStringLiteral("%1 leu") << QStringLiteral("%1 lei") << QStringLiteral("%1 lei");
    QTest::newRow("SEK") << QStringLiteral("SEK") << QStringLiteral("%1 krona") << QStringLiteral("%1 kronor") << QStringLiteral("%1 kronor");
    QTest::newRow("CHF") << QStringLiteral("CHF") << QStringLiteral("%1 Swiss franc") << QStringLiteral("%1 Swiss francs") << QStringLiteral("%1 Swiss francs");
    QTest::newRow("NOK") << QStringLiteral("NOK") << QStringLiteral("%1 Norwegian krone") << QStringLiteral("%1 Norwegian kroner") << QStringLiteral("%1 Norwegian kroner");
    QTest::newRow("HRK") << QStringLiteral("HRK") << QStringLiteral("%1 kuna") << QStringLiteral("%1 kune") << QStringLiteral("%1 kune");
    QTest::newRow("RUB") << QStringLiteral("RUB") << QStringLiteral("%1 ruble") << QStringLiteral("%1 rubles") << QStringLiteral("%1 rubles");
    QTest::newRow("TRY") << QStringLiteral("TRY") << QStringLiteral("%1 Turkish lira") << QStringLiteral("%1 Turkish lira") << QStringLiteral("%1 Turkish lira");
    QTest::newRow("AUD") << QStringLiteral("AUD") << QStringLiteral("%1 Australian dollar") << QStringLiteral("%1 Australian dollars") << QStringLiteral("%1 Australian dollars");
    QTest::newRow("BRL") << QStringLiteral("BRL") << QStringLiteral("%1 real") << QStringLiteral("%1 reais") << QStringLiteral("%1 reais");
    QTest::newRow("CAD") << QStringLiteral("CAD") << QStringLiteral("%1 Canadian dollar") << QStringLiteral("%1 Canadian dollars") << QStringLiteral("%1 Canadian dollars");
    QTest::newRow("CNY") << QStringLiteral("CNY") << QStringLiteral("%1 yuan") << QStringLiteral("%1 yuan") << QStringLiteral("%1 yuan");
    QTest::newRow("HKD") << QStringLiteral("HKD") << QStringLiteral("%1 Hong Kong dollar") << QStringLiteral("%1 Hong Kong dollars") << QStringLiteral("%1 Hong Kong dollars");
    QTest::newRow("IDR") << QStringLiteral("IDR") << QStringLiteral("%1 rupiah") << QStringLiteral("%1 rupiahs") << QStringLiteral("%1 rupiahs");
    QTest::newRow("INR") << QStringLiteral("INR") << QStringLiteral("%1 rupee") << QStringLiteral("%1 rupees") << QStringLiteral("%1 rupees");
    QTest::newRow("KRW") << QStringLiteral("KRW") << QStringLiteral("%1 won") << QStringLiteral("%1 won") << QStringLiteral("%1 won");
    QTest::newRow("MXN") << QStringLiteral("MXN") << QStringLiteral("%1 Mexican peso") << QStringLiteral("%1 Mexican pesos") << QStringLiteral("%1 Mexican pesos");
    QTest::newRow("MYR") << QStringLiteral("MYR") << QStringLiteral("%1 ringgit") << QStringLiteral("%1 ringgit") << QStringLiteral("%1 ringgit");
    QTest::newRow("NZD") << QStringLiteral("NZD") << QStringLiteral("%1 New Zealand dollar") << QStringLiteral("%1 New Zealand dollars") << QStringLiteral("%1 New Zealand dollars");
    QTest::newRow("PHP") << QStringLiteral("PHP") << QStringLiteral("%1 Philippine peso") << QStringLiteral("%1 Philippine pesos") << QStringLiteral("%1 Philippine pesos");
    QTest::newRow("SGD") << QStringLiteral("SGD") << QStringLiteral("%1 Singapore dollar") << QStringLiteral("%1 Singapore dollars") << QStringLiteral("%1 Singapore dollars");
    QTest::newRow("THB") << QStringLiteral("THB") << QStringLiteral("%1 baht") << QStringLiteral("%1 baht") << QStringLiteral("%1 baht");
    QTest::newRow("ZAR") << QStringLiteral("ZAR") << QStringLiteral("%1 rand") << QStringLiteral("%1 rand") << QStringLiteral("%1 rand");
    QTest::newRow("ISK") << QStringLiteral("ISK") << QStringLiteral("%1 Icelandic krona") << QStringLiteral("%1 Icelandic kronar") << QStringLiteral("%1 Icelandic kronar");
}

// Formats the amounts 1, 2 and 2.5 to reach the singular, plural and real texts of one currency,
// then looks at the private format data behind them.
void TestCurrencyCatalogue::formats()
{
    QFETCH(QString, code);
    QFETCH(QString, singular);
    QFETCH(QString, plural);
    QFETCH(QString, real);

    const Unit unit = m_currency.unit(code);
    // The expected text is made by filling in the row's pattern, so "%1 euro" becomes "1 euro".
    // The precision of 0 asks for a number without decimals.
    QCOMPARE(unit.toString(1, 0, 'g', 0), singular.arg(1));
    QCOMPARE(unit.toString(2, 0, 'g', 0), plural.arg(2));
    // QString::arg() with a plain %1 ignores the locale and writes "2.5" with a point, so the
    // unit's own output has to use a point as well.
    QCOMPARE(unit.toString(2.5), real.arg(2.5));
    // The symbol form uses the code even for a currency with a sign: two euros are "2 EUR", not "2
    // €".
    QCOMPARE(unit.toSymbolString(2), QStringLiteral("2 ") + code);

    const UnitPrivate *data = UnitPrivate::get(unit);
    // The contexts and the pattern are the same for all currencies, so they are written here and
    // not in the rows. In the pattern "%1 %2" the amount comes first and the symbol second, which
    // gives the "2 EUR" form checked above.
    QCOMPARE(data->symbolFormat.context(), QByteArrayLiteral("%1 value, %2 unit symbol (currency)"));
    QCOMPARE(data->symbolFormat.text(), QByteArrayLiteral("%1 %2"));
    QCOMPARE(data->realFormat.context(), QByteArrayLiteral("amount in units (real)"));
    QCOMPARE(data->integerFormat.context(), QByteArrayLiteral("amount in units (integer)"));
    // The integer format must carry a singular and a plural text, as the results for 1 and 2 need
    // both.
    QVERIFY(data->integerFormat.isPlural());
}

// The expected values are written with as many digits as a double needs, because they are not
// meant to be compared with a tolerance.
void TestCurrencyCatalogue::fixedFactorConversions_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<UnitId>("from");
    QTest::addColumn<UnitId>("to");
    QTest::addColumn<double>("expected");

    QTest::newRow("1 euro in schillings") << 1.0 << Eur << Ats << 13.760299999999999;
    // One euro is 1.95583 marks, so one mark is 1 / 1.95583 = 0.51129... euros.
    QTest::newRow("1 mark in euros") << 1.0 << Dem << Eur << 0.5112918811962185;
    // Neither side is the euro, so both factors take part: 100 / 1.95583 is about 51.129 euros,
    // and times 6.55957 francs per euro that is about 335.385.
    QTest::newRow("100 marks in French francs") << 100.0 << Dem << Frf << 335.3854885138279;
    // This row and the next three cover the fixed currencies that sit among the online ones in the
    // table. They must convert without any rate data.
    QTest::newRow("1 euro in kuna") << 1.0 << Eur << Hrk << 7.5345;
    QTest::newRow("1 euro in kroons") << 1.0 << Eur << Eek << 15.6466;
    QTest::newRow("1 euro in lats") << 1.0 << Eur << Lvl << 0.702804;
    QTest::newRow("1 euro in litai") << 1.0 << Eur << Ltl << 3.4528;
    // Both francs have the same rate to the euro, so the two factors cancel and the amount must
    // come back unchanged.
    QTest::newRow("Belgian and Luxembourgish franc at par") << 40.0 << Bef << Luf << 40.0;
}

// Converts through Value alone, without m_currency: the unit ids are enough to find the category.
// The result must also carry the target unit, not just the right number.
void TestCurrencyCatalogue::fixedFactorConversions()
{
    QFETCH(double, amount);
    QFETCH(UnitId, from);
    QFETCH(UnitId, to);
    QFETCH(double, expected);

    const Value result = Value(amount, from).convertTo(to);
    QVERIFY(result.isValid());
    QCOMPARE(result.unit().id(), to);
    // QCOMPARE accepts doubles that differ by about one part in 10^12, which would hide a change
    // in the order of the multiplications and divisions; hence a macro of its own here.
    CURRENCY_COMPARE_EXACT(result.number(), expected);
}

// The currencies whose rate comes only from downloaded data: the 52 units less the euro, the 16
// rows after it and EEK, LTL, LVL and HRK. A currency that gets a fixed factor has to leave this
// list.
void TestCurrencyCatalogue::onlineCurrenciesWithoutData_data()
{
    QTest::addColumn<QString>("code");

    QTest::newRow("USD") << QStringLiteral("USD");
    QTest::newRow("JPY") << QStringLiteral("JPY");
    QTest::newRow("BGN") << QStringLiteral("BGN");
    QTest::newRow("CZK") << QStringLiteral("CZK");
    QTest::newRow("DKK") << QStringLiteral("DKK");
    QTest::newRow("GBP") << QStringLiteral("GBP");
    QTest::newRow("HUF") << QStringLiteral("HUF");
    QTest::newRow("ILS") << QStringLiteral("ILS");
    QTest::newRow("PLN") << QStringLiteral("PLN");
    QTest::newRow("RON") << QStringLiteral("RON");
    QTest::newRow("SEK") << QStringLiteral("SEK");
    QTest::newRow("CHF") << QStringLiteral("CHF");
    QTest::newRow("NOK") << QStringLiteral("NOK");
    QTest::newRow("RUB") << QStringLiteral("RUB");
    QTest::newRow("TRY") << QStringLiteral("TRY");
    QTest::newRow("AUD") << QStringLiteral("AUD");
    QTest::newRow("BRL") << QStringLiteral("BRL");
    QTest::newRow("CAD") << QStringLiteral("CAD");
    QTest::newRow("CNY") << QStringLiteral("CNY");
    QTest::newRow("HKD") << QStringLiteral("HKD");
    QTest::newRow("IDR") << QStringLiteral("IDR");
    QTest::newRow("INR") << QStringLiteral("INR");
    QTest::newRow("KRW") << QStringLiteral("KRW");
    QTest::newRow("MXN") << QStringLiteral("MXN");
    QTest::newRow("MYR") << QStringLiteral("MYR");
    QTest::newRow("NZD") << QStringLiteral("NZD");
    QTest::newRow("PHP") << QStringLiteral("PHP");
    QTest::newRow("SGD") << QStringLiteral("SGD");
    QTest::newRow("THB") << QStringLiteral("THB");
    QTest::newRow("ZAR") << QStringLiteral("ZAR");
    QTest::newRow("ISK") << QStringLiteral("ISK");
}

// A missing rate has to show in the result and must not pass for a real amount such as 0 or 1. It
// is checked in both directions, from the euro and to it, and through both Value and UnitCategory.
void TestCurrencyCatalogue::onlineCurrenciesWithoutData()
{
    QFETCH(QString, code);

    const Value there = Value(1, QStringLiteral("EUR")).convertTo(code);
    // Not null but not valid either: the conversion does return a value, but its number is NaN.
    // Code that only asks isNull() would take it for a result, so isValid() is the check to use.
    QVERIFY(!there.isNull());
    // NaN compares unequal even to itself, so isnan() is used in place of a comparison.
    QVERIFY(std::isnan(there.number()));
    QVERIFY(!there.isValid());
    QVERIFY(std::isnan(m_currency.convert(Value(1, m_currency.unit(code)), m_currency.defaultUnit()).number()));
}

// Creates a main() with a QCoreApplication, so the test needs no display. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCurrencyCatalogue)
#include "tst_currencycatalogue.moc"
