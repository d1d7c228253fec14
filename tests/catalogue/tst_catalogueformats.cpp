// The formats of the units that do not follow the catalogue's rule, with
// untranslated texts, next to a few that do.
#include "builtcatalogue_p.h"

#include <QTest>

using namespace Tesmara;

// Checks the exact text that catalogue units give for an amount, once with spelled-out names and
// once with symbols. Qt Test calls each slot ending in _data first and then runs the slot of the
// same name once per row, with the values fetched by column name. Both tests take the unit from
// BuiltCatalogue by its id and compare whole strings, so a change of word order, plural or letter
// case fails the row.
class TestCatalogueFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void symbols_data();
    void symbols();
};

void TestCatalogueFormats::names_data()
{
    // Ids travel as int and are cast back to UnitId in names(). Each value streamed into a row
    // must have its column's type; string literals are taken as QString.
    QTest::addColumn<int>("unitId");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    // Whole amounts take the integer format (singular or plural), others the real one.
    QTest::newRow("rule: 1 kilometer") << int(Kilometer) << 1.0 << "1 kilometer";
    QTest::newRow("rule: 2.5 kilometers") << int(Kilometer) << 2.5 << "2.5 kilometers";
    QTest::newRow("1 Ångström") << int(Angstrom) << 1.0 << "1 Ångström";
    QTest::newRow("2 Ångströms") << int(Angstrom) << 2.0 << "2 Ångströms";
    // 0.5 is not whole, so it gets the real format and with it the plural wording, although it is
    // less than one.
    QTest::newRow("0.5 Ångströms") << int(Angstrom) << 0.5 << "0.5 Ångströms";
    QTest::newRow("1 teaspoon") << int(Teaspoon) << 1.0 << "1 teaspoon";
    QTest::newRow("2 teaspoons") << int(Teaspoon) << 2.0 << "2 teaspoons";
    // The word comes before the number here, so the text cannot be built by putting the amount in
    // front of a unit name.
    QTest::newRow("2 Mach") << int(Mach) << 2.0 << "Mach 2";
    QTest::newRow("1.5 Mach") << int(Mach) << 1.5 << "Mach 1.5";
    QTest::newRow("3 Beaufort") << int(OnTheBeaufortScale) << 3.0 << "3 on the Beaufort scale";
    QTest::newRow("1 degree Celsius") << int(DegreeCelsius) << 1.0 << "1 degree Celsius";
    QTest::newRow("2 degrees Rømer") << int(DegreeRomer) << 2.0 << "2 degrees Rømer";
    QTest::newRow("2 torr") << int(Torr) << 2.0 << "2 torr";
    QTest::newRow("2 psi") << int(PoundForcePerSquareInch) << 2.0 << "2 pound-force per square inch";
    QTest::newRow("2.5 psi") << int(PoundForcePerSquareInch) << 2.5 << "2.5 pound-force per square inch";
    QTest::newRow("2 Hz") << int(Hertz) << 2.0 << "2 hertz";
    QTest::newRow("2.5 MHz") << int(Megahertz) << 2.5 << "2.5 megahertz";
    QTest::newRow("2 hp") << int(Horsepower) << 2.0 << "2 horsepower";
    QTest::newRow("2.5 hp(I)") << int(MechanicalHorsepower) << 2.5 << "2.5 mechanical horsepower";
    QTest::newRow("2 acre-feet") << int(AcreFoot) << 2.0 << "2 acre-feet";
    QTest::newRow("1 century") << int(Century) << 1.0 << "1 century";
    QTest::newRow("2.5 minutes per kilometer") << int(MinutePerKilometer) << 2.5 << "2.5 minutes per kilometer";
    QTest::newRow("2 BTU") << int(BTU) << 2.0 << "2 BTU";
    QTest::newRow("2.5 BTU") << int(BTU) << 2.5 << "2.5 BTU";
    // Erg words its two formats differently: the whole 2 gives erg, while 2.5 gives ergs. It takes
    // both rows to pin that.
    QTest::newRow("2 erg") << int(Erg) << 2.0 << "2 erg";
    QTest::newRow("2.5 ergs") << int(Erg) << 2.5 << "2.5 ergs";
    QTest::newRow("2 nanometers of photon wavelength") << int(NanometerEnergy) << 2.0 << "2 nanometers";
    QTest::newRow("2 years") << int(Year) << 2.0 << "2 years";
    QTest::newRow("2.5 years") << int(Year) << 2.5 << "2.5 years";
    QTest::newRow("1 standard gravity") << int(StandardGravity) << 1.0 << "1 standard gravity";
    QTest::newRow("2 times standard gravity") << int(StandardGravity) << 2.0 << "2 times standard gravity";
    QTest::newRow("1 watt per meter kelvin") << int(WattPerMeterKelvin) << 1.0 << "1 watt per meter kelvin";
    QTest::newRow("2 Milli-Darcys") << int(MilliDarcy) << 2.0 << "2 Milli-Darcys";
    QTest::newRow("2.5 micrometers²") << int(Micrometer2) << 2.5 << "2.5 micrometers²";
}

void TestCatalogueFormats::names()
{
    QFETCH(int, unitId);
    QFETCH(double, amount);
    QFETCH(QString, expected);

    QCOMPARE(BuiltCatalogue::unit(UnitId(unitId)).toString(amount), expected);
}

void TestCatalogueFormats::symbols_data()
{
    QTest::addColumn<int>("unitId");
    QTest::addColumn<QString>("expected");

    // The symbol format puts the number first, even for Mach.
    QTest::newRow("Mach") << int(Mach) << "2 Ma";
    QTest::newRow("Beaufort") << int(OnTheBeaufortScale) << "2 bft";
    QTest::newRow("arc second") << int(ArcSecond) << "2 \"";
    QTest::newRow("Réaumur") << int(DegreeReaumur) << "2 °Ré";
    // U+03A9 is the Greek capital omega. The ohm sign U+2126 looks the same but would compare
    // unequal.
    QTest::newRow("ohm") << int(Ohm) << "2 \u03A9";
    QTest::newRow("middle dot") << int(WattPerMeterKelvin) << "2 W/m\u00B7K";
}

void TestCatalogueFormats::symbols()
{
    QFETCH(int, unitId);
    QFETCH(QString, expected);

    // The amount is fixed for all rows; being whole, it must print as 2 without decimals.
    QCOMPARE(BuiltCatalogue::unit(UnitId(unitId)).toSymbolString(2.0), expected);
}

// Runs on QCoreApplication, so no display is needed. The .moc file is included because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogueFormats)
#include "tst_catalogueformats.moc"
