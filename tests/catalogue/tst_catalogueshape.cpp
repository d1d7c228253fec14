// The shape of every category the builders make: sizes, default and common
// units, id blocks, symbols and the contexts of the formats.
#include "builtcatalogue_p.h"

#include "core/unit_p.h"

#include <QSet>
#include <QTest>

using namespace Tesmara;

// Compares each built category with a hand-written description of it, and the tables with what was
// built from them. categories() checks one category per row, down to the private formats of its
// units; wholeCatalogue() checks what no single row can see, such as category order and ids shared
// between categories. alternativeNamesOfRows() reads the raw tables alone, and referenceUnits()
// judges units by their conversions. Adding or removing a unit therefore means changing its count,
// its id block and the totals together.
class TestCatalogueShape : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void categories_data();
    void categories();
    void wholeCatalogue();
    void alternativeNamesOfRows();
    void referenceUnits_data();
    void referenceUnits();
};

// "13010, 13021-13025" -> the ids 13010 and 13021 to 13025
static QSet<int> idsOfBlock(const QString &block)
{
    QSet<int> ids;
    // Pieces are separated by commas and may be gaps apart: "13010, 13021-13025, 13027-13029"
    // gives 1 + 5 + 3 = 9 ids.
    for (const QString &piece : block.split(QLatin1Char(','))) {
        // A piece without a hyphen splits into one entry, so first() and last() are the same and
        // the loop below runs once. trimmed() removes the space after a comma.
        const QStringList bounds = piece.trimmed().split(QLatin1Char('-'));
        // Both bounds are included. A range written backwards would add nothing.
        for (int id = bounds.first().toInt(); id <= bounds.last().toInt(); ++id)
            ids.insert(id);
    }
    return ids;
}

// Keeps the order of the units, so a comparison with an expected list also checks their sequence.
static QList<int> idsOf(const QList<Unit> &units)
{
    QList<int> ids;
    for (const Unit &unit : units)
        ids.append(unit.id());
    return ids;
}

void TestCatalogueShape::categories_data()
{
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<int>("unitCount");
    QTest::addColumn<int>("defaultUnit");
    QTest::addColumn<QList<int>>("commonUnits");
    QTest::addColumn<QString>("idBlock");
    // Contexts are compared byte for byte, so punctuation and spacing in these strings count as
    // much as the words.
    QTest::addColumn<QByteArray>("symbolFormatContext");

    // The ids 2000 to 2035 make 36 units. In every row the size of the block equals the unit
    // count, and both must be changed when a unit is added.
    QTest::newRow("Length") << int(LengthCategory) << 36 << int(Meter)
                            << QList<int>{Kilometer, Meter, Centimeter, Millimeter, Inch, Foot, Yard, Mile}
                            << "2000-2035" << QByteArray("%1 value, %2 unit symbol (length");
    QTest::newRow("Area") << int(AreaCategory) << 26 << int(SquareMeter)
                          << QList<int>{SquareKilometer, SquareHectometer, SquareMeter, Acre, SquareFoot, SquareMile}
                          << "1000-1025" << QByteArray("%1 value, %2 unit symbol (area)");
    // Kiloliter is the default although CubicMeter maps to the same reference value, as
    // referenceUnits_data() shows.
    QTest::newRow("Volume") << int(VolumeCategory) << 62 << int(Kiloliter)
                            << QList<int>{CubicMeter, Kiloliter, Liter, Milliliter, FluidOunce, Cup, Teaspoon,
                                          Tablespoon, GallonUSLiquid, PintImperial}
                            << "3000-3061" << QByteArray("%1 value, %2 unit symbol (volume)");
    QTest::newRow("Temperature") << int(TemperatureCategory) << 8 << int(Kelvin)
                                 << QList<int>{Kelvin, DegreeCelsius, DegreeFahrenheit} << "6000-6007"
                                 << QByteArray("%1 value, %2 unit symbol (temperature)");
    // The context says velocity although the category is called Speed.
    QTest::newRow("Speed") << int(SpeedCategory) << 12 << int(MeterPerSecond)
                           << QList<int>{MeterPerSecond, KilometerPerHour, MilePerHour, Knot, Mach} << "9000-9011"
                           << QByteArray("%1 value, %2 unit symbol (velocity)");
    // The default is Kilogram, while the conversions count in grams: default unit and reference
    // scale need not coincide.
    QTest::newRow("Mass") << int(MassCategory) << 32 << int(Kilogram)
                          << QList<int>{Kilogram, Gram, Milligram, Ton, Pound, Ounce} << "4000-4031"
                          << QByteArray("%1 value, %2 unit symbol (mass)");
    QTest::newRow("Pressure") << int(PressureCategory) << 30 << int(Pascal)
                              << QList<int>{Megapascal, Hectopascal, Pascal, Bar, Atmosphere, PoundForcePerSquareInch,
                                            InchesOfMercury}
                              << "5000-5029" << QByteArray("%1 value, %2 unit symbol (pressure)");
    QTest::newRow("Energy") << int(EnergyCategory) << 38 << int(Joule)
                            << QList<int>{Kilojoule, Joule, GuidelineDailyAmount, Kilocalorie, BTU, Erg} << "7000-7037"
                            << QByteArray("%1 value, %2 unit symbol (energy)");
    QTest::newRow("Power") << int(PowerCategory) << 28 << int(Watt)
                           << QList<int>{Kilowatt, Watt, Horsepower, DecibelMilliwatt} << "10000-10027"
                           << QByteArray("%1 value, %2 unit symbol (power)");
    QTest::newRow("Time") << int(TimeCategory) << 32 << int(Second)
                          << QList<int>{Second, Minute, Hour, Day, Week, Year} << "11000-11031"
                          << QByteArray("%1 value, %2 unit symbol (time)");
    QTest::newRow("Fuel Efficiency")
        << int(FuelEfficiencyCategory) << 4 << int(LitersPer100Kilometers)
        << QList<int>{LitersPer100Kilometers, MilePerUSGallon, MilePerImperialGallon, KilometerPerLiter}
        << "12000-12003" << QByteArray("%1 value, %2 unit symbol (fuel efficiency)");
    // The block has gaps: 13011 to 13020 and 13026 are not density ids, and a unit carrying one of
    // them would fail the test.
    QTest::newRow("Density") << int(DensityCategory) << 9 << int(KilogramPerCubicMeter)
                             << QList<int>{KilogramPerCubicMeter, KilogramPerLiter, OuncePerCubicFoot}
                             << "13010, 13021-13025, 13027-13029"
                             << QByteArray("%1 value, %2 unit symbol (density)");
    // This category has no default unit, so defaultUnit() must return a unit whose id is
    // InvalidUnit. Its ids follow directly after those of Density.
    QTest::newRow("Weight per Area") << int(WeightPerAreaCategory) << 2 << int(InvalidUnit)
                                     << QList<int>{GramsPerSquareMeter, OuncesPerSquareYard} << "13030-13031"
                                     << QByteArray("%1 value, %2 unit symbol (weight per area)");
    QTest::newRow("Acceleration") << int(AccelerationCategory) << 3 << int(MeterPerSecondSquared)
                                  << QList<int>{MeterPerSecondSquared, FootPerSecondSquared} << "14000-14002"
                                  << QByteArray("%1 value, %2 unit symbol (acceleration)");
    QTest::newRow("Angle") << int(AngleCategory) << 6 << int(Degree)
                           << QList<int>{Degree, Radian, ArcMinute, ArcSecond} << "16000-16005"
                           << QByteArray("%1 value, %2 unit symbol (angle)");
    QTest::newRow("Frequency") << int(FrequencyCategory) << 22 << int(Hertz)
                               << QList<int>{Gigahertz, Megahertz, Kilohertz, Hertz, RevolutionPerMinute}
                               << "17000-17021" << QByteArray("%1 value, %2 unit symbol (frequency");
    // Rows need not follow the order of the id blocks: Force starts at 15000 but stands after
    // Frequency at 17000.
    QTest::newRow("Force") << int(ForceCategory) << 25 << int(NewtonForce)
                           << QList<int>{KilonewtonForce, NewtonForce} << "15000-15024"
                           << QByteArray("%1 value, %2 unit symbol (force");
    QTest::newRow("Thermal Conductivity")
        << int(ThermalConductivityCategory) << 3 << int(WattPerMeterKelvin)
        << QList<int>{WattPerMeterKelvin, BtuPerFootHourDegreeFahrenheit, BtuPerSquareFootHourDegreeFahrenheitPerInch}
        << "18000-18002" << QByteArray("%1 value, %2 unit symbol (thermal conductivity)");
    QTest::newRow("Thermal Flux Density") << int(ThermalFluxDensityCategory) << 2 << int(WattPerSquareMeter)
                                          << QList<int>{WattPerSquareMeter, BtuPerHourPerSquareFoot} << "19000-19001"
                                          << QByteArray("%1 value, %2 unit symbol (thermal flux density)");
    QTest::newRow("Thermal Generation") << int(ThermalGenerationCategory) << 2 << int(WattPerCubicMeter)
                                        << QList<int>{WattPerCubicMeter, BtuPerHourPerCubicFoot} << "20000-20001"
                                        << QByteArray("%1 value, %2 unit symbol (thermal generation)");
    QTest::newRow("Voltage") << int(VoltageCategory) << 22 << int(Volt)
                             << QList<int>{Gigavolt, Megavolt, Kilovolt, Volt} << "30000-30021"
                             << QByteArray("%1 value, %2 unit symbol (voltage");
    QTest::newRow("Electrical Current") << int(ElectricalCurrentCategory) << 21 << int(Ampere)
                                        << QList<int>{Gigaampere, Megaampere, Kiloampere, Ampere} << "31000-31020"
                                        << QByteArray("%1 value, %2 unit symbol (electrical current");
    QTest::newRow("Electrical Resistance") << int(ElectricalResistanceCategory) << 21 << int(Ohm)
                                           << QList<int>{Gigaohm, Megaohm, Kiloohm, Ohm} << "32000-32020"
                                           << QByteArray("%1 value, %2 unit symbol (electrical resistance");
    QTest::newRow("Permeability") << int(PermeabilityCategory) << 3 << int(Darcy)
                                  << QList<int>{Darcy, MilliDarcy, Micrometer2} << "33000-33002"
                                  << QByteArray("%1 value, %2 unit symbol (permeability)");
    // The common units mix binary and decimal sizes with bits, from large to small. This exact
    // order is expected.
    QTest::newRow("Binary Data") << int(BinaryDataCategory) << 34 << int(Bit)
                                 << QList<int>{Tebibyte, Terabyte, Terabit, Gibibyte, Gigabyte, Gigabit, Mebibyte,
                                               Megabyte, Megabit, Kibibyte, Kilobyte, Kilobit, Byte, Bit}
                                 << "34000-34033" << QByteArray("%1 value, %2 unit symbol (binary data)");
    QTest::newRow("Data Rate") << int(DataRateCategory) << 12 << int(BitPerSecond)
                               << QList<int>{BitPerSecond, KilobitPerSecond, MegabitPerSecond, GigabitPerSecond, KilobytePerSecond,
                                             MegabytePerSecond, MebibytePerSecond}
                               << "35000-35011" << QByteArray("%1 value, %2 unit symbol (data rate)");
    QTest::newRow("Volumetric Flow") << int(VolumetricFlowCategory) << 7 << int(CubicMeterPerSecond)
                                     << QList<int>{CubicMeterPerSecond, CubicMeterPerHour, LiterPerSecond, LiterPerMinute, USGallonPerMinute,
                                                   CubicFootPerMinute}
                                     << "36000-36006" << QByteArray("%1 value, %2 unit symbol (volumetric flow)");
    QTest::newRow("Torque") << int(TorqueCategory) << 5 << int(NewtonMeter)
                            << QList<int>{NewtonMeter, KilonewtonMeter, PoundForceFoot} << "37000-37004"
                            << QByteArray("%1 value, %2 unit symbol (torque)");
}

void TestCatalogueShape::categories()
{
    QFETCH(int, categoryId);
    QFETCH(int, unitCount);
    QFETCH(int, defaultUnit);
    QFETCH(QList<int>, commonUnits);
    QFETCH(QString, idBlock);
    QFETCH(QByteArray, symbolFormatContext);

    const UnitCategory category = BuiltCatalogue::category(CategoryId(categoryId));
    QCOMPARE(int(category.id()), categoryId);
    QCOMPARE(category.units().size(), unitCount);
    QCOMPARE(int(category.defaultUnit().id()), defaultUnit);
    // Compares lists, not sets: a common unit in the wrong place fails just as a missing one does.
    QCOMPARE(idsOf(category.mostCommonUnits()), commonUnits);

    const QSet<int> block = idsOfBlock(idBlock);
    QSet<int> seen;
    for (const Unit &unit : category.units()) {
        // One data row covers all units of a category, so the id goes into the QVERIFY2 messages
        // to tell which unit failed.
        const QByteArray tag = QByteArray::number(unit.id());
        QVERIFY2(block.contains(unit.id()), tag);
        // Has to run before the insert below; the other way round every unit would be reported as
        // its own duplicate.
        QVERIFY2(!seen.contains(unit.id()), tag);
        seen.insert(unit.id());
        QVERIFY2(unit.isValid(), tag);
        QCOMPARE(int(unit.categoryId()), categoryId);
        // Looking the unit up by its id must lead back to an equal unit, which ties the id lookup
        // to the list being walked.
        QCOMPARE(category.unit(unit.id()), unit);

        // The public functions give only finished text, so contexts and the plural flag have to be
        // read from the private data.
        const UnitPrivate *data = UnitPrivate::get(unit);
        QCOMPARE(data->symbolFormat.context(), symbolFormatContext);
        QCOMPARE(data->symbolFormat.text(), QByteArray("%1 %2"));
        // Unlike the symbol context, the contexts of the real and integer formats are the same in
        // all categories.
        QCOMPARE(data->realFormat.context(), QByteArray("amount in units (real)"));
        QCOMPARE(data->integerFormat.context(), QByteArray("amount in units (integer)"));
        // Whole amounts need separate texts for one and many, such as 1 century and 2 teaspoons,
        // so the integer format must be a plural one.
        QVERIFY2(data->integerFormat.isPlural(), tag);
    }
    // Every id of the block is used: a lost row shows here too.
    QCOMPARE(seen, block);
}

void TestCatalogueShape::wholeCatalogue()
{
    const QList<const CategoryTable *> tables = catalogueTables();
    QCOMPARE(tables.size(), 28);
    QSet<int> ids;
    int unitCount = 0;
    // Starts at the invalid id, so the first table is also tested by the comparison in the loop
    // and must lie above it.
    CategoryId previous = InvalidCategory;
    for (const CategoryTable *table : tables) {
        // Strictly rising ids rule out a category listed twice, and they keep the tables in the
        // order in which shared names are decided.
        QVERIFY(table->id > previous);
        previous = table->id;
        // Currency must not be among these tables.
        QVERIFY(table->id != CurrencyCategory);
        const UnitCategory category = BuiltCatalogue::category(table->id);
        // Each table row must become a unit of its own: a row lost in building makes the category
        // smaller than its table.
        QCOMPARE(category.units().size(), int(table->rowCount));
        unitCount += category.units().size();
        for (const Unit &unit : category.units())
            ids.insert(unit.id());
    }
    // This is the sum of the unit counts in categories_data(), so a new unit changes both places.
    QCOMPARE(unitCount, 507);
    // The set drops repeated ids. If two categories shared one id, the sum above would still be
    // 507 but the set would hold 506.
    QCOMPARE(ids.size(), 507);
}

// Each entry of a table of alternative names belongs to one of the table's
// rows, once: the builder would drop any other silently.
void TestCatalogueShape::alternativeNamesOfRows()
{
    for (const CategoryTable *table : catalogueTables()) {
        QSet<int> rows;
        // All row ids are gathered first, so the entries checked below may stand in any order
        // relative to the rows.
        for (std::size_t i = 0; i < table->rowCount; ++i)
            rows.insert(table->rows[i].id);
        QSet<int> seen;
        for (std::size_t i = 0; i < table->alternativeCount; ++i) {
            const int id = table->alternatives[i].id;
            // The slot has no data rows, so the message names the table as well as the id.
            const QByteArray tag = QByteArray(table->name) + ": " + QByteArray::number(id);
            QVERIFY2(rows.contains(id), tag);
            // Catches a second entry for the same unit within this table; the set starts afresh
            // for each table.
            QVERIFY2(!seen.contains(id), tag);
            seen.insert(id);
            // Reads the first element of the names, which must not be zero, so an entry that lists
            // nothing fails.
            QVERIFY2(*table->alternatives[i].names, tag);
        }
    }
}

// The units that map 1 onto 1 of the reference scale: the plain units of factor
// 1. Formula units ignore a factor of 1, and Mass's default unit is not among them.
void TestCatalogueShape::referenceUnits_data()
{
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QList<int>>("units");

    // Gram maps 1 onto 1, so the mass scale counts grams and a kilogram stands for 1000 on it.
    QTest::newRow("Mass counts grams") << int(MassCategory) << QList<int>{Gram};
    QTest::newRow("Volume has two") << int(VolumeCategory) << QList<int>{CubicMeter, Kiloliter};
    // One gram per liter is 0.001 kg in 0.001 m³, which is again 1 kg/m³, so both units qualify.
    QTest::newRow("Density has two") << int(DensityCategory) << QList<int>{KilogramPerCubicMeter, GramPerLiter};
    // The scale works without a default unit: toDefault() and fromDefault() still convert against
    // grams per square meter.
    QTest::newRow("Weight per Area without default") << int(WeightPerAreaCategory) << QList<int>{GramsPerSquareMeter};
    // The other temperature units fail the check through their offset or factor: 1 degree Celsius
    // is 274.15 K.
    QTest::newRow("Temperature") << int(TemperatureCategory) << QList<int>{Kelvin};
    QTest::newRow("Energy with photon") << int(EnergyCategory) << QList<int>{Joule};
    // Radian must not appear, as one radian is about 57.3 degrees.
    QTest::newRow("Angle with radian") << int(AngleCategory) << QList<int>{Degree};
    // The decibel units must stay out: 1 dBW is about 1.26 W, not 1.
    QTest::newRow("Power with decibel watt") << int(PowerCategory) << QList<int>{Watt};
}

void TestCatalogueShape::referenceUnits()
{
    QFETCH(int, categoryId);
    QFETCH(QList<int>, units);

    QList<int> found;
    for (const Unit &unit : BuiltCatalogue::category(CategoryId(categoryId)).units()) {
        // Exact comparison of doubles is fine here, since a factor of 1 leaves 1.0 unchanged. Both
        // directions are tried, so a unit that is right in only one of them is not counted.
        if (unit.toDefault(1.0) == 1.0 && unit.fromDefault(1.0) == 1.0)
            found.append(unit.id());
    }
    // Units are found in the order of units(), so the expected lists have to follow that order
    // too.
    QCOMPARE(found, units);
}

QTEST_GUILESS_MAIN(TestCatalogueShape)
#include "tst_catalogueshape.moc"
