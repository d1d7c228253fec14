// The shipped catalogues (po/de.po, po/fr.po) as msgfmt builds them into the
// build tree, seen through the library. The registry translates names once per
// process, so this test is built once per language: TESMARA_TEST_LANGUAGE is
// the language active when the registry is built, the other one is switched to
// later. Each row states what German and what French should read.
#include <tesmara/converter.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>

#include "../catalogue/lookupnamesbefore_p.h"

#include "core/localizedstring_p.h"
#include "core/unit_p.h"

#include <QLocale>
#include <QTest>

#include <clocale>

using namespace Tesmara;

namespace
{

const QByteArray thisLanguage = TESMARA_TEST_LANGUAGE;
const QByteArray otherLanguage = thisLanguage == "de" ? "fr" : "de";

// glibc ignores LANGUAGE in the plain "C" locale; C.UTF-8 changes nothing else.
void useLanguage(const QByteArray &language)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("LANGUAGE", language);
}

QString in(const QByteArray &language, const QString &german, const QString &french)
{
    return language == "de" ? german : french;
}

// Built on first use, once initTestCase has chosen the language.
const Converter &converter()
{
    static const Converter registry;
    return registry;
}

// French joins an amount to its unit with a non-breaking space.
QString nbsp(const char *before, const char *after)
{
    return QString::fromUtf8(before) + QChar(0x00a0) + QString::fromUtf8(after);
}

} // namespace

class TranslatedCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void categoryTexts_data();
    void categoryTexts();
    void unitTexts_data();
    void unitTexts();
    void formats_data();
    void formats();
    void lookups_data();
    void lookups();
    void everyNameFindsItsOwnUnit_data();
    void everyNameFindsItsOwnUnit();
    void earlierNamesKeepTheirUnits();
    void switchingLanguageChangesOnlyFormats_data();
    void switchingLanguageChangesOnlyFormats();
};

void TranslatedCatalogueTest::initTestCase()
{
    // All before the first Converter of the process builds the registry.
    bindTranslationDirectory(TESMARA_BUILD_LOCALEDIR);
    useLanguage(thisLanguage);
    // The decimal comma is the locale's business, not the catalogue's.
    QLocale::setDefault(thisLanguage == "de" ? QLocale(QLocale::German, QLocale::Germany)
                                             : QLocale(QLocale::French, QLocale::France));
    converter();
}

void TranslatedCatalogueTest::cleanup()
{
    useLanguage(thisLanguage);
}

void TranslatedCatalogueTest::categoryTexts_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("description");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("french");

    QTest::newRow("length") << int(LengthCategory) << false << u"Länge"_qs << u"Longueur"_qs;
    QTest::newRow("area, under its context") << int(AreaCategory) << false << u"Fläche"_qs << u"Superficie"_qs;
    QTest::newRow("currency") << int(CurrencyCategory) << false << u"Währung"_qs << u"Devise"_qs;
    QTest::newRow("binary data description")
        << int(BinaryDataCategory) << true << u"Größe binärer Daten"_qs << u"Taille des données binaires"_qs;
}

void TranslatedCatalogueTest::categoryTexts()
{
    QFETCH(int, category);
    QFETCH(bool, description);
    QFETCH(QString, german);
    QFETCH(QString, french);

    const UnitCategory found = converter().category(CategoryId(category));
    QCOMPARE(description ? found.description() : found.name(), in(thisLanguage, german, french));
    // Category names are names to look categories up by, too.
    if (!description)
        QCOMPARE(converter().category(in(thisLanguage, german, french)).id(), CategoryId(category));
}

void TranslatedCatalogueTest::unitTexts_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<QString>("germanDescription");
    QTest::addColumn<QString>("frenchDescription");
    QTest::addColumn<QString>("germanSymbol");
    QTest::addColumn<QString>("frenchSymbol");

    QTest::newRow("kilometer") << Kilometer << u"Kilometer"_qs << u"kilomètres"_qs << u"km"_qs << u"km"_qs;
    QTest::newRow("degree Celsius") << DegreeCelsius << u"Grad Celsius"_qs << u"degrés Celsius"_qs << u"°C"_qs
                                    << u"°C"_qs;
    QTest::newRow("symbol the language writes otherwise")
        << Teaspoon << u"Teelöffel"_qs << u"cuillères à café"_qs << u"TL"_qs << u"c. à c."_qs;
    QTest::newRow("French octets") << Kilobyte << u"Kilobyte"_qs << u"kilooctets"_qs << u"kB"_qs << u"ko"_qs;
    QTest::newRow("unit of everyday use") << KilowattHour << u"Kilowattstunden"_qs << u"kilowattheures"_qs
                                          << u"kWh"_qs << u"kWh"_qs;
    QTest::newRow("currency name, code kept")
        << Usd << u"US-Dollar"_qs << u"dollar des États-Unis"_qs << u"USD"_qs << u"USD"_qs;
    QTest::newRow("currency with German and French names")
        << Chf << u"Schweizer Franken"_qs << u"franc suisse"_qs << u"CHF"_qs << u"CHF"_qs;
}

void TranslatedCatalogueTest::unitTexts()
{
    QFETCH(UnitId, id);
    QFETCH(QString, germanDescription);
    QFETCH(QString, frenchDescription);
    QFETCH(QString, germanSymbol);
    QFETCH(QString, frenchSymbol);

    const Unit unit = converter().unit(id);
    QCOMPARE(unit.description(), in(thisLanguage, germanDescription, frenchDescription));
    QCOMPARE(unit.symbol(), in(thisLanguage, germanSymbol, frenchSymbol));
}

void TranslatedCatalogueTest::formats_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("withSymbol");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("french");

    QTest::newRow("2 km, plural") << Kilometer << 2.0 << false << u"2 Kilometer"_qs << nbsp("2", "kilomètres");
    QTest::newRow("1 km, singular") << Kilometer << 1.0 << false << u"1 Kilometer"_qs << nbsp("1", "kilomètre");
    QTest::newRow("2 miles, German plural") << Mile << 2.0 << false << u"2 Meilen"_qs << nbsp("2", "milles");
    QTest::newRow("1 mile") << Mile << 1.0 << false << u"1 Meile"_qs << nbsp("1", "mille");
    // French counts 0 as singular, German as plural.
    QTest::newRow("0 miles") << Mile << 0.0 << false << u"0 Meilen"_qs << nbsp("0", "mille");
    QTest::newRow("real amount, decimal comma")
        << Mile << 2.5 << false << u"2,5 Meilen"_qs << nbsp("2,5", "milles");
    QTest::newRow("degrees Celsius") << DegreeCelsius << 2.0 << false << u"2 Grad Celsius"_qs
                                     << nbsp("2", "degrés Celsius");
    QTest::newRow("1 short ton") << ShortTon << 1.0 << false << u"1 amerikanische Tonne"_qs
                                 << nbsp("1", "tonne courte");
    QTest::newRow("Mach, number after the word") << Mach << 2.0 << false << u"Mach 2"_qs << nbsp("Mach", "2");
    QTest::newRow("currency") << Usd << 2.0 << false << u"2 US-Dollar"_qs << nbsp("2", "dollars des États-Unis");
    QTest::newRow("symbol") << Kilometer << 2.0 << true << u"2 km"_qs << nbsp("2", "km");
    QTest::newRow("currency code") << Eur << 3.0 << true << u"3 EUR"_qs << nbsp("3", "EUR");
}

void TranslatedCatalogueTest::formats()
{
    QFETCH(UnitId, id);
    QFETCH(double, amount);
    QFETCH(bool, withSymbol);
    QFETCH(QString, german);
    QFETCH(QString, french);

    const Unit unit = converter().unit(id);
    QCOMPARE(withSymbol ? unit.toSymbolString(amount) : unit.toString(amount), in(thisLanguage, german, french));
}

void TranslatedCatalogueTest::lookups_data()
{
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("french");
    QTest::addColumn<UnitId>("id");

    QTest::newRow("translated name") << u"Meile"_qs << u"mille"_qs << Mile;
    QTest::newRow("English name still works") << u"mile"_qs << u"mile"_qs << Mile;
    QTest::newRow("translated name, other category") << u"Stunde"_qs << u"heure"_qs << Hour;
    QTest::newRow("English name, other category") << u"hour"_qs << u"hour"_qs << Hour;
    QTest::newRow("translated plural") << u"Zoll"_qs << u"pouces"_qs << Inch;
    QTest::newRow("name of several words") << u"Grad Celsius"_qs << u"degré Celsius"_qs << DegreeCelsius;
    QTest::newRow("translated symbol") << u"TL"_qs << u"c. à c."_qs << Teaspoon;
    QTest::newRow("German plural, French octets") << u"Kilobytes"_qs << u"kilooctets"_qs << Kilobyte;
    QTest::newRow("Swiss spelling without ß") << u"Quadratfuss"_qs << u"pieds carrés"_qs << SquareFoot;
    QTest::newRow("French without accents") << u"Kilometer"_qs << u"kilometres"_qs << Kilometer;
    QTest::newRow("currency synonym") << u"Dollar"_qs << u"dollar américain"_qs << Usd;
    QTest::newRow("currency, English synonym") << u"dollars"_qs << u"dollars"_qs << Usd;
    QTest::newRow("currency, translated name") << u"Schweizer Franken"_qs << u"franc suisse"_qs << Chf;
    QTest::newRow("currency code") << u"JPY"_qs << u"JPY"_qs << Jpy;
    QTest::newRow("unit of everyday use") << u"Kilowattstunde"_qs << u"kilowattheure"_qs << KilowattHour;
    QTest::newRow("alternative name, the same in every language") << u"L"_qs << u"L"_qs << Liter;
    QTest::newRow("alternative name of a translated unit") << u"kgf"_qs << u"kgf"_qs << Kilopond;
}

void TranslatedCatalogueTest::lookups()
{
    QFETCH(QString, german);
    QFETCH(QString, french);
    QFETCH(UnitId, id);

    QCOMPARE(converter().unit(in(thisLanguage, german, french)).id(), id);
}

void TranslatedCatalogueTest::everyNameFindsItsOwnUnit_data()
{
    QTest::addColumn<int>("category");

    for (const UnitCategory &category : converter().categories())
        QTest::newRow(category.name().toUtf8().constData()) << int(category.id());
}

void TranslatedCatalogueTest::everyNameFindsItsOwnUnit()
{
    QFETCH(int, category);

    // Within a category a name belongs to one unit: a translation that gave a
    // later unit the same name would take it from the earlier one. Currencies
    // share generic names on purpose (franc, koruna), so only their own
    // translated names and codes are held to this.
    const UnitCategory units = converter().category(CategoryId(category));
    for (const Unit &unit : units.units()) {
        const QStringList names = category == CurrencyCategory
            ? QStringList{unit.description(), unit.symbol()}
            : UnitPrivate::get(unit)->synonyms.split(u';', Qt::SkipEmptyParts);
        for (const QString &name : names)
            QVERIFY2(units.unit(name) == unit,
                     qPrintable(u"\"%1\" of %2 finds %3"_qs.arg(name, unit.description(), units.unit(name).description())));
    }
}

// What the catalogue found under each name in this language before the
// alternative names and the units of everyday use came in, it still finds:
// neither they nor the translations of the new units took a name.
void TranslatedCatalogueTest::earlierNamesKeepTheirUnits()
{
    const QList<LookupNamesBefore::Entry> entries = LookupNamesBefore::read(TESMARA_LOOKUP_NAMES_BEFORE, thisLanguage);
    QVERIFY(!entries.isEmpty());
    for (const LookupNamesBefore::Entry &entry : entries) {
        const Unit found = converter().category(CategoryId(entry.category)).unit(entry.name);
        QVERIFY2(int(found.id()) == entry.unit, qPrintable(entry.name));
    }
    const QHash<QString, int> first = LookupNamesBefore::firstUnits(entries);
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        QVERIFY2(int(converter().unit(it.key()).id()) == it.value(), qPrintable(it.key()));
}

void TranslatedCatalogueTest::switchingLanguageChangesOnlyFormats_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<QString>("germanName");
    QTest::addColumn<QString>("frenchName");
    QTest::addColumn<QString>("germanFormat");
    QTest::addColumn<QString>("frenchFormat");

    QTest::newRow("mile") << Mile << u"Meile"_qs << u"mille"_qs << u"2 Meilen"_qs << nbsp("2", "milles");
    QTest::newRow("hour") << Hour << u"Stunde"_qs << u"heure"_qs << u"2 Stunden"_qs << nbsp("2", "heures");
    QTest::newRow("currency") << Chf << u"Schweizer Franken"_qs << u"franc suisse"_qs << u"2 Schweizer Franken"_qs
                              << nbsp("2", "francs suisses");
}

void TranslatedCatalogueTest::switchingLanguageChangesOnlyFormats()
{
    QFETCH(UnitId, id);
    QFETCH(QString, germanName);
    QFETCH(QString, frenchName);
    QFETCH(QString, germanFormat);
    QFETCH(QString, frenchFormat);

    const Unit unit = converter().unit(id);
    const QString description = unit.description();
    const QString categoryName = unit.category().name();
    QCOMPARE(unit.toString(2), in(thisLanguage, germanFormat, frenchFormat));

    useLanguage(otherLanguage);
    QCOMPARE(unit.toString(2), in(otherLanguage, germanFormat, frenchFormat));
    // What the registry translated when it was built keeps that language.
    QCOMPARE(unit.description(), description);
    QCOMPARE(unit.category().name(), categoryName);
    QCOMPARE(converter().unit(in(thisLanguage, germanName, frenchName)), unit);
    QVERIFY(converter().unit(in(otherLanguage, germanName, frenchName)).isNull());

    useLanguage(thisLanguage);
    QCOMPARE(unit.toString(2), in(thisLanguage, germanFormat, frenchFormat));
}

QTEST_GUILESS_MAIN(TranslatedCatalogueTest)

#include "tst_translatedcatalogue.moc"
