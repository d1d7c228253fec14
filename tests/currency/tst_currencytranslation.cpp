// The currency texts under a translation: which contexts the names, lookup
// texts and formats are translated with, and that the codes never are.
#include "currencytestsupport.h"
#include "text/localizedstring_p.h"
#include "core/unit_p.h"

#include <QLocale>

#include <clocale>

using namespace Tesmara;
using namespace CurrencyTest;

namespace
{
// glibc ignores LANGUAGE in the plain "C" locale; C.UTF-8 changes nothing else.
void useLanguage(const QByteArray &language)
{
    std::setlocale(LC_ALL, language.isEmpty() ? "C" : "C.UTF-8");
    qputenv("LANGUAGE", language);
}
} // namespace

// The category is built anew under German before every test. Its names are fixed at that moment,
// while its formats are looked up at each call, which the last test shows by changing the language
// in between.
class TestCurrencyTranslation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void categoryTexts();
    void lookupNames_data();
    void lookupNames();
    void composedSynonyms();
    void formatsFollowTheLanguageOfEachCall_data();
    void formatsFollowTheLanguageOfEachCall();

private:
    QTemporaryDir m_home;
    UnitCategory m_german; // built while German is the language
};

void TestCurrencyTranslation::initTestCase()
{
    QVERIFY(useTemporaryHome(m_home));
    // Numbers keep the decimal point under German too, so the rows below expect "2.5 Litas" and
    // not "2,5 Litas".
    QLocale::setDefault(QLocale::c());
    bindTranslationDirectory(TESMARA_TEST_LOCALEDIR);
}

void TestCurrencyTranslation::init()
{
    // The language must be set before the category is built, because the names are translated
    // while it is built.
    useLanguage("de");
    m_german = createCurrencyCategory();
}

void TestCurrencyTranslation::cleanup()
{
    useLanguage(QByteArray());
}

void TestCurrencyTranslation::categoryTexts()
{
    QCOMPARE(m_german.name(), QStringLiteral("Währung"));
    QCOMPARE(m_german.description(), QStringLiteral("Von der EZB"));
    QCOMPARE(m_german.unit(Usd).symbol(), QStringLiteral("USD"));
    QCOMPARE(m_german.unit(Chf).description(), QStringLiteral("Schweizer Franken"));
    QCOMPARE(m_german.unit(Eur).description(), QStringLiteral("Euro"));
}

void TestCurrencyTranslation::lookupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<UnitId>("id");

    QTest::newRow("translated name") << QStringLiteral("Schweizer Franken") << Chf;
    QTest::newRow("synonym, context with code and name") << QStringLiteral("Dollars") << Usd;
    QTest::newRow("synonym, context with lower-case h") << QStringLiteral("Forinth") << Huf;
    QTest::newRow("synonym, context without code") << QStringLiteral("norwegische Kronen") << Nok;
    QTest::newRow("synonym, context without code, one name") << QStringLiteral("isländische Krone") << Isk;
    // A translated synonym takes the place of the English one, so the English word finds no unit
    // while German is in use.
    QTest::newRow("untranslated synonym replaced") << QStringLiteral("forint") << InvalidUnit;
    QTest::newRow("untranslated name replaced") << QStringLiteral("Swiss Franc") << InvalidUnit;
    QTest::newRow("code") << QStringLiteral("USD") << Usd;
    // A hit on a decoy would mean that a synonym was translated under the wrong context.
    QTest::newRow("decoy under the capitalised context") << QStringLiteral("decoy forint") << InvalidUnit;
    QTest::newRow("decoy under the context with code") << QStringLiteral("decoy krone") << InvalidUnit;
}

void TestCurrencyTranslation::lookupNames()
{
    QFETCH(QString, name);
    QFETCH(UnitId, id);

    // A name that is not found gives a unit with the id InvalidUnit, so hits and misses share this
    // one comparison.
    QCOMPARE(m_german.unit(name).id(), id);
}

void TestCurrencyTranslation::composedSynonyms()
{
    // The whole string is compared, so the order and any duplicate count. The territory name is
    // asked of Qt rather than spelled out here, since its wording belongs to Qt.
    QCOMPARE(UnitPrivate::get(m_german.unit(Usd))->synonyms,
             QStringLiteral("Dollar;Dollars;USD;$;") + QLocale::territoryToString(QLocale::UnitedStates)
                 + QStringLiteral(";US-Dollar"));
}

void TestCurrencyTranslation::formatsFollowTheLanguageOfEachCall_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("euros");
    QTest::addColumn<QString>("litas");
    QTest::addColumn<QString>("symbol");

    // The translation also decides the order of number and symbol: "EUR 2" in German, "2 EUR"
    // without it.
    QTest::newRow("German") << QByteArray("de") << QStringLiteral("2 Euro") << QStringLiteral("2.5 Litas")
                            << QStringLiteral("EUR 2");
    QTest::newRow("untranslated") << QByteArray() << QStringLiteral("2 euros") << QStringLiteral("2.5 litas")
                                  << QStringLiteral("2 EUR");
}

void TestCurrencyTranslation::formatsFollowTheLanguageOfEachCall()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, euros);
    QFETCH(QString, litas);
    QFETCH(QString, symbol);

    // init() built the category under German. Switching now makes the untranslated row expect "2
    // euros" from a category whose names are still German.
    useLanguage(language);
    QCOMPARE(m_german.unit(Eur).toString(2, 0, 'g', 0), euros);
    QCOMPARE(m_german.unit(Ltl).toString(2.5), litas);
    QCOMPARE(m_german.unit(Eur).toSymbolString(2), symbol);
}

QTEST_GUILESS_MAIN(TestCurrencyTranslation)
#include "tst_currencytranslation.moc"
