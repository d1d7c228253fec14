// The two lookups that clients ask for: every unit under a name, and the date
// of the exchange rates in use.
#include "currency/currencycategory_p.h"

#include <tesmara/converter.h>
#include <tesmara/currency.h>
#include <tesmara/value.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tesmara;

class TestClientLookups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void unitsForName_data();
    void unitsForName();
    void unitsForNameOfMovedFromConverter();
    void conversionTableDate();

private:
    QTemporaryDir m_home;
};

void TestClientLookups::initTestCase()
{
    // The cache file of this run lands in a folder that goes away with it.
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(cacheFilePath().startsWith(m_home.path()));
}

void TestClientLookups::unitsForName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<UnitId>>("expected");

    // Names that several categories list, untranslated.
    QTest::newRow("N: temperature, mass, force") << "N" << QList<UnitId>{DegreeNewton, NewtonMass, NewtonForce};
    QTest::newRow("nm: length, energy") << "nm" << QList<UnitId>{NanometerLength, NanometerEnergy};
    QTest::newRow("µm: length, force") << QStringLiteral("µm") << QList<UnitId>{Micrometer, Micronewton};
    QTest::newRow("double quote: length, angle") << "\"" << QList<UnitId>{Inch, ArcSecond};
    QTest::newRow("ms: speed, time") << "ms" << QList<UnitId>{MeterPerSecond, Millisecond};
    QTest::newRow("g: mass, acceleration") << "g" << QList<UnitId>{Gram, StandardGravity};
    QTest::newRow("newton: mass, force") << "newton" << QList<UnitId>{NewtonMass, NewtonForce};
    QTest::newRow("newtons: mass, force") << "newtons" << QList<UnitId>{NewtonMass, NewtonForce};
    QTest::newRow("kN: mass, force") << "kN" << QList<UnitId>{KilonewtonMass, KilonewtonForce};
    QTest::newRow("kilonewton: mass, force") << "kilonewton" << QList<UnitId>{KilonewtonMass, KilonewtonForce};
    QTest::newRow("second: time, angle") << "second" << QList<UnitId>{Second, ArcSecond};
    QTest::newRow("minute: time, angle") << "minute" << QList<UnitId>{Minute, ArcMinute};

    QTest::newRow("a name of one unit") << "km" << QList<UnitId>{Kilometer};
    QTest::newRow("a currency's composed name") << "USD" << QList<UnitId>{Usd};
    QTest::newRow("case counts") << "KM" << QList<UnitId>{};
    QTest::newRow("a symbol that is no name") << QStringLiteral("J/mol") << QList<UnitId>{};
    QTest::newRow("unknown") << "wibble" << QList<UnitId>{};
    QTest::newRow("empty") << "" << QList<UnitId>{};
}

void TestClientLookups::unitsForName()
{
    QFETCH(QString, name);
    QFETCH(QList<UnitId>, expected);

    const Converter converter;
    const QList<Unit> units = converter.unitsForName(name);
    QList<UnitId> ids;
    for (const Unit &unit : units) {
        QVERIFY(unit.isValid());
        // Each candidate is what its own category finds under the name.
        QCOMPARE(unit.category().unit(name), unit);
        ids.append(unit.id());
    }
    QCOMPARE(ids, expected);
    // The first-hit lookup keeps answering with the first candidate.
    QCOMPARE(converter.unit(name), units.value(0));
}

void TestClientLookups::unitsForNameOfMovedFromConverter()
{
    Converter converter;
    const Converter taker(std::move(converter));
    QVERIFY(converter.unitsForName(QStringLiteral("N")).isEmpty());
    QCOMPARE(taker.unitsForName(QStringLiteral("N")).size(), 3);
}

// The date comes from the table that the registry's currency category read,
// which the first call reads as a conversion would; the dates that each form of
// document gives are tst_ratetable's.
void TestClientLookups::conversionTableDate()
{
    const QString path = cacheFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile::remove(path);
    QVERIFY(QFile::copy(QFINDTESTDATA("data/eurofxref-daily.xml"), path));
    QCOMPARE(Currency::conversionTableDate(), QDate(2024, 3, 15));

    // Read once: another file in its place is not parsed by later calls, and
    // the conversions still use the rates of that date.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(QFINDTESTDATA("data/prefixed.xml"), path));
    QCOMPARE(Currency::conversionTableDate(), QDate(2024, 3, 15));
    const UnitCategory currencies = Converter().category(CurrencyCategory);
    QCOMPARE(Value(1, currencies.unit(Eur)).convertTo(currencies.unit(Usd)).number(), 1.0887);
}

QTEST_GUILESS_MAIN(TestClientLookups)
#include "tst_clientlookups.moc"
