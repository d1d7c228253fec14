// Conversions through the catalogue's factors and formulas, to the last bit,
// and the special values that formulas produce.
#include "builtcatalogue_p.h"

#include <tesmara/value.h>

#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace Tesmara;

// Converts amounts between catalogue units and compares the resulting doubles directly, so that a
// changed factor, formula or order of operations shows even in the last bit. Qt Test runs a slot
// such as exactResults() once for each row filled in by the slot of the same name with _data
// added. One table demands equal results, one allows a stated number of representable steps, and
// one covers NaN and infinity. The class holds no state, so the slots can run alone or in any
// order.
class TestCatalogueConversions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exactResults_data();
    void exactResults();
    void definitions_data();
    void definitions();
    void specialValues_data();
    void specialValues();
    void categoryWithoutDefaultUnit();
};

// Takes the category from the source unit, wraps the amount in a Value of that unit and hands back
// the bare number. Both units of a row have to belong to one category, since the target is never
// checked here.
static double convert(double amount, UnitId from, UnitId to)
{
    const Unit source = BuiltCatalogue::unit(from);
    const Unit target = BuiltCatalogue::unit(to);
    return source.category().convert(Value(amount, source), target).number();
}

static QByteArray exact(double number)
{
    // Seventeen significant digits tell any two doubles apart, so a failure message shows a
    // difference that shorter output would hide, such as 12 against its upper neighbour
    // 12.000000000000002.
    return QByteArray::number(number, 'g', 17);
}

void TestCatalogueConversions::exactResults_data()
{
    // Qt Test checks the type of each streamed value against its column, hence 5.0 and not 5 for
    // an amount. The unit ids travel as int and are cast back to UnitId in the test.
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");

    // Plain factors: multiply by the source factor, then divide by the target's.
    QTest::newRow("5 km to mi") << 5.0 << int(Kilometer) << int(Mile) << 3.1068559611866697;
    QTest::newRow("1 mi to km") << 1.0 << int(Mile) << int(Kilometer) << 1.609344;
    // 0.3048 divided by 0.0254 lands one representable step above 12, and the way back in the next
    // row lands two steps below 1. These rows hold the rounding itself, so tidying the expected
    // values to 12 and 1 would make them fail.
    QTest::newRow("1 ft to in") << 1.0 << int(Foot) << int(Inch) << 12.000000000000002;
    QTest::newRow("12 in to ft") << 12.0 << int(Inch) << int(Foot) << 0.9999999999999998;
    QTest::newRow("1 Å to nm") << 1.0 << int(Angstrom) << int(NanometerLength) << 0.09999999999999999;
    QTest::newRow("1 acre to ft²") << 1.0 << int(Acre) << int(SquareFoot) << 43560.0;
    QTest::newRow("1 kl to m³") << 1.0 << int(Kiloliter) << int(CubicMeter) << 1.0;
    QTest::newRow("1 gal to l") << 1.0 << int(GallonUSLiquid) << int(Liter) << 3.785411784;
    QTest::newRow("1 kg to g") << 1.0 << int(Kilogram) << int(Gram) << 1000.0;
    QTest::newRow("1 kg to lb") << 1.0 << int(Kilogram) << int(Pound) << 2.2046226218487757;
    QTest::newRow("1 st to lb") << 1.0 << int(Stone) << int(Pound) << 13.999999999999998;
    QTest::newRow("1 atm to psi") << 1.0 << int(Atmosphere) << int(PoundForcePerSquareInch) << 14.695948775513449;
    // The millimeter of mercury is not the torr: an atmosphere gives slightly less than 760 of it,
    // while definitions_data() has 760 Torr meet 1 atm within one step.
    QTest::newRow("1 atm to mmHg") << 1.0 << int(Atmosphere) << int(MillimetersOfMercury) << 759.9998917256112;
    QTest::newRow("1 GDA to kcal") << 1.0 << int(GuidelineDailyAmount) << int(Kilocalorie) << 2000.0;
    QTest::newRow("100 km/h to m/s") << 100.0 << int(KilometerPerHour) << int(MeterPerSecond) << 27.77777777777778;
    QTest::newRow("1 Mach to km/h") << 1.0 << int(Mach) << int(KilometerPerHour) << 1234.8;
    QTest::newRow("1 year to d") << 1.0 << int(Year) << int(Day) << 365.0;
    QTest::newRow("90 grad to °") << 90.0 << int(Gradian) << int(Degree) << 81.0;
    QTest::newRow("3600 arc seconds to °") << 3600.0 << int(ArcSecond) << int(Degree) << 1.0;

    // Temperature scales: each through kelvins, step by step.
    QTest::newRow("212 °F to °C") << 212.0 << int(DegreeFahrenheit) << int(DegreeCelsius) << 100.00000000000006;
    // (98.6 + 459.67) × 5/9 = 310.15 K, and less 273.15 that is 37. The same path leaves 212 °F a
    // little above 100 because the steps in between are rounded.
    QTest::newRow("98.6 °F to °C") << 98.6 << int(DegreeFahrenheit) << int(DegreeCelsius) << 37.0;
    QTest::newRow("0 °C to °F") << 0.0 << int(DegreeCelsius) << int(DegreeFahrenheit) << 31.999999999999943;
    QTest::newRow("0 K to °F") << 0.0 << int(Kelvin) << int(DegreeFahrenheit) << -459.67;
    // There is no clamp at absolute zero: -500 + 273.15 = -226.85 K comes out as an ordinary
    // number.
    QTest::newRow("-500 °C to K") << -500.0 << int(DegreeCelsius) << int(Kelvin) << -226.85000000000002;
    // Delisle counts downwards from 0 at boiling to 150 at freezing, so its formula has to
    // subtract: 373.15 - 150 × 2/3 = 273.15 K.
    QTest::newRow("150 °De to °C") << 150.0 << int(DegreeDelisle) << int(DegreeCelsius) << 0.0;
    QTest::newRow("100 °C to °De") << 100.0 << int(DegreeCelsius) << int(DegreeDelisle) << 0.0;
    QTest::newRow("33 °N to °C") << 33.0 << int(DegreeNewton) << int(DegreeCelsius) << 100.0;
    QTest::newRow("80 °Ré to °C") << 80.0 << int(DegreeReaumur) << int(DegreeCelsius) << 100.0;
    QTest::newRow("7.5 °Rø to °C") << 7.5 << int(DegreeRomer) << int(DegreeCelsius) << 0.0;
    QTest::newRow("491.67 °R to K") << 491.67 << int(Rankine) << int(Kelvin) << 273.15000000000003;
    QTest::newRow("0 °C to °R") << 0.0 << int(DegreeCelsius) << int(Rankine) << 491.66999999999996;

    // The other formulas.
    QTest::newRow("Beaufort 4 to m/s") << 4.0 << int(OnTheBeaufortScale) << int(MeterPerSecond) << 6.688;
    // A photon's energy is h·c divided by its wavelength, so the two are inversely related and no
    // single factor could link them. The next row uses the same relation the other way round.
    QTest::newRow("500 nm photon to J") << 500.0 << int(NanometerEnergy) << int(Joule) << 3.9728910007918066e-19;
    QTest::newRow("1 eV to nm photon") << 1.0 << int(Electronvolt) << int(NanometerEnergy) << 1239.8417616642782;
    // 10 × log10(1 W / 1 mW) is 30 on paper, but the double result is one step short of it.
    QTest::newRow("1 W to dBm") << 1.0 << int(Watt) << int(DecibelMilliwatt) << 29.999999999999996;
    QTest::newRow("30 dBm to dBW") << 30.0 << int(DecibelMilliwatt) << int(DecibelWatt) << 0.0;
    QTest::newRow("10 dBk to W") << 10.0 << int(DecibelKilowatt) << int(Watt) << 10000.0;
    // Fuel per distance and distance per fuel are reciprocal: about 235.21 divided by 10 gives
    // 23.52, and doubling the consumption would halve the mileage.
    QTest::newRow("10 l/100 km to mpg") << 10.0 << int(LitersPer100Kilometers) << int(MilePerUSGallon)
                                        << 23.521458333333335;
    QTest::newRow("30 mpg to km/l") << 30.0 << int(MilePerUSGallon) << int(KilometerPerLiter) << 12.75431122290816;
    QTest::newRow("π rad to °") << 3.141592653589793 << int(Radian) << int(Degree) << 180.0;
    QTest::newRow("180 ° to rad") << 180.0 << int(Degree) << int(Radian) << 3.141592653589793;
    QTest::newRow("1 rad to °") << 1.0 << int(Radian) << int(Degree) << 57.29577951308232;
    QTest::newRow("1 GiB to B") << 1.0 << int(Gibibyte) << int(Byte) << 1073741824.0;
    QTest::newRow("1 MiB to KiB") << 1.0 << int(Mebibyte) << int(Kibibyte) << 1024.0;
    QTest::newRow("1 YiB to bit") << 1.0 << int(Yobibyte) << int(Bit) << 9.671406556917033e+24;

    // The thermal units in International Table BTU, and permeability.
    QTest::newRow("1 W/m·K to Btu/ft·hr·°F")
        << 1.0 << int(WattPerMeterKelvin) << int(BtuPerFootHourDegreeFahrenheit) << 0.5777893165429981;
    QTest::newRow("1 Btu/ft·hr·°F to W/m·K")
        << 1.0 << int(BtuPerFootHourDegreeFahrenheit) << int(WattPerMeterKelvin) << 1.7307346663713912;
    QTest::newRow("1 W/m² to Btu/hr/ft²") << 1.0 << int(WattPerSquareMeter) << int(BtuPerHourPerSquareFoot)
                                          << 0.3169983306281505;
    QTest::newRow("1 W/m³ to Btu/hr/ft³") << 1.0 << int(WattPerCubicMeter) << int(BtuPerHourPerCubicFoot)
                                          << 0.09662109117546028;
    QTest::newRow("1 µm² to Darcy") << 1.0 << int(Micrometer2) << int(Darcy) << 1.01325;
}

void TestCatalogueConversions::exactResults()
{
    QFETCH(double, amount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);

    // The comparison below treats 0.0 and -0.0 as equal, so rows that expect 0 accept either sign,
    // while a NaN result fails whatever is expected.
    const double result = convert(amount, UnitId(from), UnitId(to));
    // Exact equality: QCOMPARE on doubles would forgive the last bits.
    QVERIFY2(result == expected, exact(result) + " instead of " + exact(expected));
}

// The steps from one double to the other, both finite and of the same sign.
static std::int64_t ulpsApart(double a, double b)
{
    std::int64_t bitsA;
    std::int64_t bitsB;
    // Copying the bytes reads a double's bit pattern without breaking the aliasing rules, as a
    // pointer cast would. Within one sign the patterns, taken as integers, follow the order of
    // magnitude, and neighbouring doubles differ by 1.
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    // Taking the smaller from the larger keeps the distance positive. For opposite signs the
    // difference might not fit in 64 bits. 1.0 against the next double above it gives 1, and equal
    // values give 0.
    return bitsA > bitsB ? bitsA - bitsB : bitsB - bitsA;
}

// What a reader checks first: units with exact definitions meet exactly, or
// within one ulp where the two factors are decimals that no double holds.
void TestCatalogueConversions::definitions_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // 0 demands the very same double, 1 also accepts its neighbour on either side.
    QTest::addColumn<int>("ulps");

    QTest::newRow("1 mi = 5280 ft") << 1.0 << int(Mile) << int(Foot) << 5280.0 << 0;
    QTest::newRow("1 acre = 43560 ft²") << 1.0 << int(Acre) << int(SquareFoot) << 43560.0 << 0;
    QTest::newRow("1 lb = 16 oz") << 1.0 << int(Pound) << int(Ounce) << 16.0 << 0;
    QTest::newRow("1 gal = 231 in³") << 1.0 << int(GallonUSLiquid) << int(CubicInch) << 231.0 << 1;
    QTest::newRow("1 ft³ = 1728 in³") << 1.0 << int(CubicFoot) << int(CubicInch) << 1728.0 << 1;
    QTest::newRow("760 Torr = 1 atm") << 760.0 << int(Torr) << int(Atmosphere) << 1.0 << 1;
    // 3600 knots in m/s is the same number as the meters one knot covers in an hour, which tests
    // the factor 1852/3600 without a repeating decimal as the expected value.
    QTest::newRow("a knot for 3600 s = 1852 m") << 3600.0 << int(Knot) << int(MeterPerSecond) << 1852.0 << 1;
    QTest::newRow("491.67 °R = 273.15 K") << 491.67 << int(Rankine) << int(Kelvin) << 273.15 << 1;
    QTest::newRow("1 kg in lb") << 1.0 << int(Kilogram) << int(Pound) << 2.2046226218487757 << 0;
    QTest::newRow("5 km in mi") << 5.0 << int(Kilometer) << int(Mile) << 3.1068559611866697 << 0;
    QTest::newRow("1 troy ounce = 480 gr") << 1.0 << int(TroyOunce) << int(Grain) << 480.0 << 0;
    QTest::newRow("7000 gr = 1 lb") << 7000.0 << int(Grain) << int(Pound) << 1.0 << 0;
    QTest::newRow("1 short ton = 2000 lb") << 1.0 << int(ShortTon) << int(Pound) << 2000.0 << 0;
    QTest::newRow("1 long ton = 2240 lb") << 1.0 << int(LongTon) << int(Pound) << 2240.0 << 0;
    QTest::newRow("4 qt = 1 gal") << 4.0 << int(QuartUSLiquid) << int(GallonUSLiquid) << 1.0 << 0;
    QTest::newRow("1 qt = 2 US pt") << 1.0 << int(QuartUSLiquid) << int(PintUSLiquid) << 2.0 << 0;
    QTest::newRow("4 imperial qt = 1 imperial gal") << 4.0 << int(QuartImperial) << int(GallonImperial) << 1.0 << 0;
    QTest::newRow("2 US tbsp = 1 fl oz") << 2.0 << int(TablespoonUS) << int(FluidOunce) << 1.0 << 0;
    QTest::newRow("3 US tsp = 1 US tbsp") << 3.0 << int(TeaspoonUS) << int(TablespoonUS) << 1.0 << 1;
    QTest::newRow("1 kWh = 3.6 MJ") << 1.0 << int(KilowattHour) << int(Megajoule) << 3.6 << 0;
    QTest::newRow("1 TWh = 1000 GWh") << 1.0 << int(TerawattHour) << int(GigawattHour) << 1000.0 << 0;
    QTest::newRow("1 cal = 4.184 J") << 1.0 << int(Calorie) << int(Joule) << 4.184 << 0;
    QTest::newRow("1 ft·lbf in J") << 1.0 << int(FootPoundForce) << int(Joule) << 1.3558179483314004 << 0;
    QTest::newRow("1 hp(I) in W") << 1.0 << int(MechanicalHorsepower) << int(Watt) << 745.6998715822702 << 0;
    // This is the metric horsepower, 75 × 9.80665 = 735.49875 W. The row above has the one of 550
    // ft·lbf per second, so the two must not be swapped.
    QTest::newRow("1 hp = 735.49875 W") << 1.0 << int(Horsepower) << int(Watt) << 735.49875 << 0;
    QTest::newRow("1 fortnight = 14 d") << 1.0 << int(Fortnight) << int(Day) << 14.0 << 0;
}

void TestCatalogueConversions::definitions()
{
    QFETCH(double, amount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    QFETCH(int, ulps);

    const double result = convert(amount, UnitId(from), UnitId(to));
    QVERIFY2(ulpsApart(result, expected) <= ulps, exact(result) + " instead of " + exact(expected));
}

void TestCatalogueConversions::specialValues_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // Tells what isValid() should return: a NaN number makes the value invalid, an infinite one
    // does not.
    QTest::addColumn<bool>("valid");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("Beaufort -1") << -1.0 << int(OnTheBeaufortScale) << int(MeterPerSecond) << nan << false;
    // The logarithm of a negative ratio is NaN, whereas that of 0 is minus infinity, which the
    // next row expects as a valid value.
    QTest::newRow("negative power in dB") << -1.0 << int(Watt) << int(DecibelWatt) << nan << false;
    QTest::newRow("0 W in dB") << 0.0 << int(Watt) << int(DecibelMilliwatt) << -infinity << true;
    QTest::newRow("0 mpg") << 0.0 << int(MilePerUSGallon) << int(LitersPer100Kilometers) << infinity << true;
    QTest::newRow("0 l/100 km") << 0.0 << int(LitersPer100Kilometers) << int(MilePerUSGallon) << infinity << true;
    QTest::newRow("0 nm photon") << 0.0 << int(NanometerEnergy) << int(Joule) << infinity << true;
}

void TestCatalogueConversions::specialValues()
{
    QFETCH(double, amount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    QFETCH(bool, valid);

    const Unit source = BuiltCatalogue::unit(UnitId(from));
    const Value result = source.category().convert(Value(amount, source), BuiltCatalogue::unit(UnitId(to)));
    // Even a NaN result is not null: the conversion took place and only its number is unusable.
    // This is why the test needs the whole Value and does not go through convert().
    QVERIFY(!result.isNull());
    QCOMPARE(result.isValid(), valid);
    // NaN is unequal to everything, itself included, so a row that expects it could never pass
    // with ==.
    if (std::isnan(expected))
        QVERIFY2(std::isnan(result.number()), exact(result.number()));
    else
        QVERIFY2(result.number() == expected, exact(result.number()));
}

// Weight per Area converts between its units but has nowhere to go by the empty name.
void TestCatalogueConversions::categoryWithoutDefaultUnit()
{
    const UnitCategory category = BuiltCatalogue::category(WeightPerAreaCategory);
    const Value ounces(1.0, category.unit(OuncesPerSquareYard));
    // Without a default unit the result is null, unlike the NaN results above. A target given by
    // its id still works, as the next step shows.
    QVERIFY(category.convert(ounces, QString()).isNull());
    const Value grams = category.convert(ounces, GramsPerSquareMeter);
    QCOMPARE(grams.unit().id(), GramsPerSquareMeter);
    // An ounce of 28.349523125 g spread over a square yard of 0.83612736 m² is about 33.9057 g/m².
    QVERIFY(grams.number() == 33.9057474748823);
}

// Runs the slots under a QCoreApplication, without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestCatalogueConversions)
#include "tst_catalogueconversions.moc"
