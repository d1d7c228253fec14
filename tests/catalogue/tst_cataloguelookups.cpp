// Finding units by name: within each category, where names are unique, and
// across the registry, where the lowest category id wins a shared name.
#include "builtcatalogue_p.h"

#include <tesmara/converter.h>

#include <QTest>

using namespace Tesmara;

// Looks units up by name, first in one category and then through Converter over all of them, and
// looks categories up by their own names. Spellings such as nm, N and ms appear in both unit
// tables, which can be read side by side: a category answers with its own unit, the registry with
// a single winner. Names that must not be found carry invalid ids as their expected result and go
// through the same comparisons as the rest.
class TestCatalogueLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withinCategory_data();
    void withinCategory();
    void acrossRegistry_data();
    void acrossRegistry();
    void categoryNames_data();
    void categoryNames();
};

void TestCatalogueLookups::withinCategory_data()
{
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected"); // InvalidUnit: nothing found

    // Names that several categories list: each category finds its own unit.
    QTest::newRow("nm in Length") << int(LengthCategory) << "nm" << int(NanometerLength);
    // The registry gives nm to Length, so this name reaches the energy unit only when the Energy
    // category is asked directly.
    QTest::newRow("nm in Energy") << int(EnergyCategory) << "nm" << int(NanometerEnergy);
    QTest::newRow("µm in Length") << int(LengthCategory) << "µm" << int(Micrometer);
    QTest::newRow("µm in Force") << int(ForceCategory) << "µm" << int(Micronewton);
    QTest::newRow("double quote in Length") << int(LengthCategory) << "\"" << int(Inch);
    QTest::newRow("double quote in Angle") << int(AngleCategory) << "\"" << int(ArcSecond);
    // Three categories list N, and each must answer with something different: a temperature
    // degree, a mass and a force.
    QTest::newRow("N in Temperature") << int(TemperatureCategory) << "N" << int(DegreeNewton);
    QTest::newRow("N in Mass") << int(MassCategory) << "N" << int(NewtonMass);
    QTest::newRow("N in Force") << int(ForceCategory) << "N" << int(NewtonForce);
    // Speed accepts ms without a slash, although Time uses the same letters for milliseconds. The
    // category that is asked decides.
    QTest::newRow("ms in Speed") << int(SpeedCategory) << "ms" << int(MeterPerSecond);
    QTest::newRow("ms in Time") << int(TimeCategory) << "ms" << int(Millisecond);
    QTest::newRow("g in Mass") << int(MassCategory) << "g" << int(Gram);
    QTest::newRow("g in Acceleration") << int(AccelerationCategory) << "g" << int(StandardGravity);
    QTest::newRow("newtons in Mass") << int(MassCategory) << "newtons" << int(NewtonMass);
    QTest::newRow("newtons in Force") << int(ForceCategory) << "newtons" << int(NewtonForce);
    QTest::newRow("kilonewton in Mass") << int(MassCategory) << "kilonewton" << int(KilonewtonMass);
    QTest::newRow("kN in Force") << int(ForceCategory) << "kN" << int(KilonewtonForce);
    QTest::newRow("second in Time") << int(TimeCategory) << "second" << int(Second);
    // Inside Angle a plain second means the arc second. This does not disturb Time, as each lookup
    // stays within its category.
    QTest::newRow("second in Angle") << int(AngleCategory) << "second" << int(ArcSecond);
    QTest::newRow("minute in Angle") << int(AngleCategory) << "minute" << int(ArcMinute);

    // Synonyms beyond the symbol.
    QTest::newRow("um") << int(LengthCategory) << "um" << int(Micrometer);
    QTest::newRow("mil") << int(LengthCategory) << "mil" << int(ThousandthOfAnInch);
    QTest::newRow("hectare") << int(AreaCategory) << "hectare" << int(SquareHectometer);
    QTest::newRow("p is the imperial pint") << int(VolumeCategory) << "p" << int(PintImperial);
    QTest::newRow("gal is the US gallon") << int(VolumeCategory) << "gal" << int(GallonUSLiquid);
    QTest::newRow("Bft") << int(SpeedCategory) << "Bft" << int(OnTheBeaufortScale);
    QTest::newRow("C") << int(TemperatureCategory) << "C" << int(DegreeCelsius);
    QTest::newRow("Ra") << int(TemperatureCategory) << "Ra" << int(Rankine);
    QTest::newRow("Re") << int(TemperatureCategory) << "Re" << int(DegreeReaumur);
    // Letter case counts: Torr is found here, while the torr row further down finds nothing.
    QTest::newRow("Torr") << int(PressureCategory) << "Torr" << int(Torr);
    QTest::newRow("j/mol") << int(EnergyCategory) << "j/mol" << int(JoulePerMole);
    QTest::newRow("photon wavelength") << int(EnergyCategory) << "photon wavelength" << int(NanometerEnergy);
    QTest::newRow("dB(mW)") << int(PowerCategory) << "dB(mW)" << int(DecibelMilliwatt);
    QTest::newRow("dBuW") << int(PowerCategory) << "dBuW" << int(DecibelMicrowatt);
    // Force knows Micronewton by uN, by µN and, as checked above, by µm, which Length uses for the
    // micrometer.
    QTest::newRow("uN") << int(ForceCategory) << "uN" << int(Micronewton);
    QTest::newRow("µN") << int(ForceCategory) << "µN" << int(Micronewton);
    QTest::newRow("gsm") << int(WeightPerAreaCategory) << "gsm" << int(GramsPerSquareMeter);
    QTest::newRow("oz/yd2") << int(WeightPerAreaCategory) << "oz/yd2" << int(OuncesPerSquareYard);
    // The name has no middle dot, unlike the symbol the unit prints. Printed text is therefore not
    // always accepted as a name, which the W/m·K row below confirms.
    QTest::newRow("W/mK") << int(ThermalConductivityCategory) << "W/mK" << int(WattPerMeterKelvin);
    QTest::newRow("W/m2") << int(ThermalFluxDensityCategory) << "W/m2" << int(WattPerSquareMeter);
    QTest::newRow("Btu/hr/ft3") << int(ThermalGenerationCategory) << "Btu/hr/ft3" << int(BtuPerHourPerCubicFoot);
    QTest::newRow("milliamps") << int(ElectricalCurrentCategory) << "milliamps" << int(Milliampere);
    QTest::newRow("kΩ with omega") << int(ElectricalResistanceCategory) << "k\u03A9" << int(Kiloohm);
    QTest::newRow("Permeability") << int(PermeabilityCategory) << "Permeability" << int(Micrometer2);
    // Case and single letters separate the units here: KB is the kilobyte, kiB the kibibyte, and
    // Mb with a small b counts bits, not bytes. Ignoring case in this lookup would blur such
    // names.
    QTest::newRow("KB is the kilobyte") << int(BinaryDataCategory) << "KB" << int(Kilobyte);
    QTest::newRow("kiB is the kibibyte") << int(BinaryDataCategory) << "kiB" << int(Kibibyte);
    QTest::newRow("Mb is the megabit") << int(BinaryDataCategory) << "Mb" << int(Megabit);

    // Symbols and near misses that are no names.
    QTest::newRow("bft") << int(SpeedCategory) << "bft" << int(InvalidUnit);
    QTest::newRow("torr") << int(PressureCategory) << "torr" << int(InvalidUnit);
    // The accepted spelling has a small j, so the capital letter alone is enough to make this
    // lookup fail.
    QTest::newRow("J/mol") << int(EnergyCategory) << "J/mol" << int(InvalidUnit);
    QTest::newRow("w") << int(TimeCategory) << "w" << int(InvalidUnit);
    QTest::newRow("lpy") << int(TimeCategory) << "lpy" << int(InvalidUnit);
    QTest::newRow("decibel watt") << int(PowerCategory) << "decibel watt" << int(InvalidUnit);
    QTest::newRow("g/m²") << int(WeightPerAreaCategory) << "g/m²" << int(InvalidUnit);
    QTest::newRow("W/m·K") << int(ThermalConductivityCategory) << "W/m·K" << int(InvalidUnit);
    QTest::newRow("Btu/hr/ft³") << int(ThermalGenerationCategory) << "Btu/hr/ft³" << int(InvalidUnit);
    // The lookup does not treat U+2126 as equal to the U+03A9 of the successful row above, even
    // though the two look alike.
    QTest::newRow("kΩ with the ohm sign") << int(ElectricalResistanceCategory) << "k\u2126" << int(InvalidUnit);
    // The permeability unit is reached by the name Permeability instead; across the registry µm²
    // leads to SquareMicrometer.
    QTest::newRow("µm² in Permeability") << int(PermeabilityCategory) << "µm²" << int(InvalidUnit);
}

void TestCatalogueLookups::withinCategory()
{
    QFETCH(int, categoryId);
    QFETCH(QString, name);
    QFETCH(int, expected);

    // Asks one category directly, so the ranking between categories plays no part in the result.
    const UnitCategory category = BuiltCatalogue::category(CategoryId(categoryId));
    // A failed lookup still returns a unit object, whose id is InvalidUnit, so one comparison
    // serves both found and missing names.
    QCOMPARE(int(category.unit(name).id()), expected);
    // hasUnit() must agree with unit(): true exactly when the row expects a real unit.
    QCOMPARE(category.hasUnit(name), expected != InvalidUnit);
}

void TestCatalogueLookups::acrossRegistry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    // Checked beside the unit because categoryForUnit() is a separate call that has to settle on
    // the same winner.
    QTest::addColumn<int>("categoryId");

    QTest::newRow("nm") << "nm" << int(NanometerLength) << int(LengthCategory);
    QTest::newRow("µm") << "µm" << int(Micrometer) << int(LengthCategory);
    QTest::newRow("double quote") << "\"" << int(Inch) << int(LengthCategory);
    // Temperature, Mass and Force all list N. Temperature has the lowest id of the three, so the
    // degree wins over both newtons.
    QTest::newRow("N") << "N" << int(DegreeNewton) << int(TemperatureCategory);
    QTest::newRow("ms") << "ms" << int(MeterPerSecond) << int(SpeedCategory);
    QTest::newRow("g") << "g" << int(Gram) << int(MassCategory);
    QTest::newRow("newton") << "newton" << int(NewtonMass) << int(MassCategory);
    // Mass comes before Force, so kN yields the mass unit. Code that wants the force has to ask
    // the Force category.
    QTest::newRow("kN") << "kN" << int(KilonewtonMass) << int(MassCategory);
    QTest::newRow("second") << "second" << int(Second) << int(TimeCategory);
    QTest::newRow("minute") << "minute" << int(Minute) << int(TimeCategory);
    QTest::newRow("µm² is an area") << "µm²" << int(SquareMicrometer) << int(AreaCategory);
    QTest::newRow("Permeability") << "Permeability" << int(Micrometer2) << int(PermeabilityCategory);

    // From here on the names must be unknown to every category, so both the unit and its category
    // come back invalid.
    QTest::newRow("bft") << "bft" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("torr") << "torr" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("w") << "w" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("lpy") << "lpy" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("W/m·K") << "W/m·K" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("g/m²") << "g/m²" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("kΩ with the ohm sign") << "k\u2126" << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("decibel watt") << "decibel watt" << int(InvalidUnit) << int(InvalidCategory);
}

void TestCatalogueLookups::acrossRegistry()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    QFETCH(int, categoryId);

    // No set-up call precedes the lookups: a default-constructed Converter must already know the
    // built-in units.
    const Converter converter;
    QCOMPARE(int(converter.unit(name).id()), expected);
    QCOMPARE(int(converter.categoryForUnit(name).id()), categoryId);
}

void TestCatalogueLookups::categoryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QString>("description");

    QTest::newRow("Area") << "Area" << int(AreaCategory) << "Area";
    QTest::newRow("Weight per Area") << "Weight per Area" << int(WeightPerAreaCategory) << "Weight per Area";
    // Name and description differ here: the lookup goes by Binary Data, while the description
    // reads Binary Data Size. That is why the description has its own column.
    QTest::newRow("Binary Data") << "Binary Data" << int(BinaryDataCategory) << "Binary Data Size";
    QTest::newRow("Electrical Current") << "Electrical Current" << int(ElectricalCurrentCategory) << "Electrical Current";
    // The name is shorter than the id suggests. The last row checks that the longer form finds
    // nothing.
    QTest::newRow("Resistance") << "Resistance" << int(ElectricalResistanceCategory) << "Resistance";
    // Electrical Current is found with its space, the joined spelling is not, so spaces in
    // category names matter.
    QTest::newRow("ElectricalCurrent, the name before") << "ElectricalCurrent" << int(InvalidCategory) << QString();
    QTest::newRow("Electrical Resistance") << "Electrical Resistance" << int(InvalidCategory) << QString();
}

void TestCatalogueLookups::categoryNames()
{
    QFETCH(QString, name);
    QFETCH(int, categoryId);
    QFETCH(QString, description);

    // The temporary Converter is gone after this statement, while the category returned from it is
    // kept and read below.
    const UnitCategory category = Converter().category(name);
    QCOMPARE(int(category.id()), categoryId);
    QCOMPARE(category.description(), description);
}

QTEST_GUILESS_MAIN(TestCatalogueLookups)
#include "tst_cataloguelookups.moc"
