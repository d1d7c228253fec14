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

// Converts fixed amounts between units and compares the results with stored doubles, bit for bit
// or within a stated number of ulps, so that a changed factor or a reordered multiplication shows.
// Apart from the last test, a _data slot fills a table and its partner handles one row at a time,
// with unit ids carried as int. Most conversions use the categories that BuiltCatalogue builds
// once on first use and keeps; the exact factors go through the registry instead, since their rows
// include currencies. The tables record both mathematically exact results and the rounding that
// the present order of arithmetic leaves.
class TestCatalogueConversions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test ties a table to its test by the _data suffix: this slot runs first, then
    // exactResults() once for each row. Renaming one without the other breaks the pair and leaves
    // the test with no columns to fetch.
    void exactResults_data();
    void exactResults();
    void definitions_data();
    void definitions();
    void exactFactors_data();
    void exactFactors();
    void specialValues_data();
    void specialValues();
    // Has no _data partner, so it runs once.
    void categoryWithoutDefaultUnit();
};

// Returns the bare number, dropping the unit and whether the value is valid; specialValues() needs
// the latter and so makes the same call itself. Both ids must be in the built catalogue, for
// BuiltCatalogue::unit() answers an unknown id with a null Unit.
static double convert(double amount, UnitId from, UnitId to)
{
    const Unit source = BuiltCatalogue::unit(from);
    const Unit target = BuiltCatalogue::unit(to);
    // The source's category does the work, so both units must belong to it. The category reached
    // from the unit is one that BuiltCatalogue keeps for the whole run.
    return source.category().convert(Value(amount, source), target).number();
}

// For failure messages: 17 significant digits are enough to tell any two different doubles apart.
static QByteArray exact(double number)
{
    // With the default precision of 6, a failure between 12 and 12.000000000000002 would read "12
    // instead of 12".
    return QByteArray::number(number, 'g', 17);
}

void TestCatalogueConversions::exactResults_data()
{
    // The order of the columns is the order of the << values in each row, and the types must match
    // too: an amount written 5 instead of 5.0 would be an int and not fit.
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Written with enough digits to read back as the very double meant. Do not tidy such a value
    // to its round neighbour; the last digits are what is being tested.
    QTest::addColumn<double>("expected");

    // Plain factors: multiply by the source factor, then divide by the target's.
    QTest::newRow("5 km to mi") << 5.0 << int(Kilometer) << int(Mile) << 3.1068559611866697;
    QTest::newRow("1 mi to km") << 1.0 << int(Mile) << int(Kilometer) << 1.609344;
    // Not a typing error: 0.3048 / 0.0254 in doubles lands one step above 12. The way back in the
    // next row multiplies first, 12 × 0.0254, and then divides by 0.3048, ending two steps below
    // 1.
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
    // Short of 760 because the millimetre of mercury is 133.322387415 Pa here, while 101325 / 760
    // is about 133.322368 Pa. The round 760 belongs to the Torr, which definitions_data() covers.
    QTest::newRow("1 atm to mmHg") << 1.0 << int(Atmosphere) << int(MillimetersOfMercury) << 759.9998917256112;
    QTest::newRow("1 GDA to kcal") << 1.0 << int(GuidelineDailyAmount) << int(Kilocalorie) << 2000.0;
    QTest::newRow("100 km/h to m/s") << 100.0 << int(KilometerPerHour) << int(MeterPerSecond) << 27.77777777777778;
    // The Mach number is treated as a fixed speed of 343 m/s: 343 × 3.6 = 1234.8.
    QTest::newRow("1 Mach to km/h") << 1.0 << int(Mach) << int(KilometerPerHour) << 1234.8;
    // A year is 365 days flat, whereas twelve months make 365.2425 days in definitions_data().
    // Year and Month are thus not twelve to one.
    QTest::newRow("1 year to d") << 1.0 << int(Year) << int(Day) << 365.0;
    QTest::newRow("90 grad to °") << 90.0 << int(Gradian) << int(Degree) << 81.0;
    QTest::newRow("3600 arc seconds to °") << 3600.0 << int(ArcSecond) << int(Degree) << 1.0;

    // Temperature scales: each through kelvins, step by step.
    QTest::newRow("212 °F to °C") << 212.0 << int(DegreeFahrenheit) << int(DegreeCelsius) << 100.00000000000006;
    // (98.6 + 459.67) × 5 / 9 is 310.15 K, and taking off 273.15 leaves 37. For 212 °F the same
    // path passes near 373.15 K, where doubles lie about 5.7e-14 apart, which is the excess seen
    // in the row before.
    QTest::newRow("98.6 °F to °C") << 98.6 << int(DegreeFahrenheit) << int(DegreeCelsius) << 37.0;
    QTest::newRow("0 °C to °F") << 0.0 << int(DegreeCelsius) << int(DegreeFahrenheit) << 31.999999999999943;
    QTest::newRow("0 K to °F") << 0.0 << int(Kelvin) << int(DegreeFahrenheit) << -459.67;
    // Below absolute zero, and yet converted by the plain formula: -500 + 273.15. A check for
    // impossible temperatures would break this row.
    QTest::newRow("-500 °C to K") << -500.0 << int(DegreeCelsius) << int(Kelvin) << -226.85000000000002;
    // The Delisle scale runs downwards, 150 at freezing and 0 at boiling, so °C = 100 - °De × 2 /
    // 3. This row and the next hold one end each.
    QTest::newRow("150 °De to °C") << 150.0 << int(DegreeDelisle) << int(DegreeCelsius) << 0.0;
    QTest::newRow("100 °C to °De") << 100.0 << int(DegreeCelsius) << int(DegreeDelisle) << 0.0;
    QTest::newRow("33 °N to °C") << 33.0 << int(DegreeNewton) << int(DegreeCelsius) << 100.0;
    QTest::newRow("80 °Ré to °C") << 80.0 << int(DegreeReaumur) << int(DegreeCelsius) << 100.0;
    QTest::newRow("7.5 °Rø to °C") << 7.5 << int(DegreeRomer) << int(DegreeCelsius) << 0.0;
    QTest::newRow("491.67 °R to K") << 491.67 << int(Rankine) << int(Kelvin) << 273.15000000000003;
    QTest::newRow("0 °C to °R") << 0.0 << int(DegreeCelsius) << int(Rankine) << 491.66999999999996;

    // The other formulas.
    QTest::newRow("Beaufort 4 to m/s") << 4.0 << int(OnTheBeaufortScale) << int(MeterPerSecond) << 6.688;
    // Energy and wavelength are reciprocal, E = h·c / λ, so no plain factor can serve. The next
    // row goes the other way, from energy to wavelength.
    QTest::newRow("500 nm photon to J") << 500.0 << int(NanometerEnergy) << int(Joule) << 3.972891714297857e-19;
    QTest::newRow("1 eV to nm photon") << 1.0 << int(Electronvolt) << int(NanometerEnergy) << 1239.8419843320028;
    QTest::newRow("1 W to dBm") << 1.0 << int(Watt) << int(DecibelMilliwatt) << 29.999999999999996;
    // 30 dBm is 1000 mW, or 1 W, which is 0 dBW. Both ends are logarithmic, so the amount has to
    // pass through plain power.
    QTest::newRow("30 dBm to dBW") << 30.0 << int(DecibelMilliwatt) << int(DecibelWatt) << 0.0;
    QTest::newRow("10 dBk to W") << 10.0 << int(DecibelKilowatt) << int(Watt) << 10000.0;
    // A pace is time over distance, so it converts to a speed by a reciprocal: 60 / 5 = 12 km/h,
    // and 60 / 12 = 5 on the way back.
    QTest::newRow("5 min/km to km/h") << 5.0 << int(MinutePerKilometer) << int(KilometerPerHour) << 12.0;
    QTest::newRow("12 km/h to min/km") << 12.0 << int(KilometerPerHour) << int(MinutePerKilometer) << 5.0;
    QTest::newRow("8 min/mi to mph") << 8.0 << int(MinutePerMile) << int(MilePerHour) << 7.5;
    // Consumption and mileage are reciprocal too: about 235.2146 / 10. The next row stays among
    // mileages and needs just a factor, 30 × 1.609344 / 3.785411784.
    QTest::newRow("10 l/100 km to mpg") << 10.0 << int(LitersPer100Kilometers) << int(MilePerUSGallon)
                                        << 23.521458333333335;
    QTest::newRow("30 mpg to km/l") << 30.0 << int(MilePerUSGallon) << int(KilometerPerLiter) << 12.75431122290816;
    QTest::newRow("π rad to °") << 3.141592653589793 << int(Radian) << int(Degree) << 180.0;
    QTest::newRow("180 ° to rad") << 180.0 << int(Degree) << int(Radian) << 3.141592653589793;
    QTest::newRow("1 rad to °") << 1.0 << int(Radian) << int(Degree) << 57.29577951308232;
    QTest::newRow("1 GiB to B") << 1.0 << int(Gibibyte) << int(Byte) << 1073741824.0;
    QTest::newRow("1 MiB to KiB") << 1.0 << int(Mebibyte) << int(Kibibyte) << 1024.0;
    // 2^80 bytes of 8 bits are 2^83. Powers of two are held exactly by doubles, so nothing is
    // rounded despite the size.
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
    // QFETCH finds a column by the variable's name and checks its type, so both must repeat what
    // the _data slot declared.
    QFETCH(double, amount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);

    const double result = convert(amount, UnitId(from), UnitId(to));
    // Exact equality: QCOMPARE on doubles would forgive the last bits.
    QVERIFY2(result == expected, exact(result) + " instead of " + exact(expected));
}

// The steps from one double to the other, both finite and of the same sign.
static std::int64_t ulpsApart(double a, double b)
{
    // Read as integers, doubles of one sign follow each other in order of size, and neighbours
    // differ by exactly 1 even where the exponent changes. So 12.0 and 12.000000000000002 are 1
    // apart.
    std::int64_t bitsA;
    std::int64_t bitsB;
    // Copying the bytes is the defined way to see a double's bits; reading it through an integer
    // pointer would break the aliasing rules.
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    // Subtracting the smaller from the larger gives a distance without a sign. The two must share
    // their sign, since the bit patterns of a positive and a negative double can differ by more
    // than 64 signed bits hold.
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
    // The allowance for the row: 0 asks for the same double, 1 accepts a direct neighbour as well.
    QTest::addColumn<int>("ulps");

    QTest::newRow("1 mi = 5280 ft") << 1.0 << int(Mile) << int(Foot) << 5280.0 << 0;
    QTest::newRow("1 acre = 43560 ft²") << 1.0 << int(Acre) << int(SquareFoot) << 43560.0 << 0;
    QTest::newRow("1 lb = 16 oz") << 1.0 << int(Pound) << int(Ounce) << 16.0 << 0;
    QTest::newRow("1 gal = 231 in³") << 1.0 << int(GallonUSLiquid) << int(CubicInch) << 231.0 << 1;
    QTest::newRow("1 ft³ = 1728 in³") << 1.0 << int(CubicFoot) << int(CubicInch) << 1728.0 << 1;
    QTest::newRow("760 Torr = 1 atm") << 760.0 << int(Torr) << int(Atmosphere) << 1.0 << 1;
    // A knot is 1852 m in 3600 s, so the number of m/s in 3600 knots equals the metres that one
    // knot covers in an hour.
    QTest::newRow("a knot for 3600 s = 1852 m") << 3600.0 << int(Knot) << int(MeterPerSecond) << 1852.0 << 1;
    // The one ulp is used: exactResults_data() pins the same conversion at 273.15000000000003, the
    // double right after 273.15.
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
    // The id Calorie is the small calorie of 4.184 J. The plain word "calorie" finds Kilocalorie
    // instead, as addednames_p.h lists it.
    QTest::newRow("1 cal = 4.184 J") << 1.0 << int(Calorie) << int(Joule) << 4.184 << 0;
    QTest::newRow("1 ft·lbf in J") << 1.0 << int(FootPoundForce) << int(Joule) << 1.3558179483314004 << 0;
    QTest::newRow("1 hp(I) in W") << 1.0 << int(MechanicalHorsepower) << int(Watt) << 745.6998715822702 << 0;
    QTest::newRow("1 hp = 735.49875 W") << 1.0 << int(Horsepower) << int(Watt) << 735.49875 << 0;
    QTest::newRow("1 fortnight = 14 d") << 1.0 << int(Fortnight) << int(Day) << 14.0 << 0;
    // Newtons appear here as units of mass, the mass that weighs that much under standard gravity.
    // The kilopond row below reaches the same 9.80665 through the units of force.
    QTest::newRow("1 kg = 9.80665 N") << 1.0 << int(Kilogram) << int(NewtonMass) << 9.80665 << 0;
    QTest::newRow("1 t = 9.80665 kN") << 1.0 << int(Ton) << int(KilonewtonMass) << 9.80665 << 0;
    QTest::newRow("1 kp = 1 kg as N") << 1.0 << int(Kilopond) << int(NewtonForce) << 9.80665 << 0;
    QTest::newRow("1 inHg = 25.4 mmHg") << 1.0 << int(InchesOfMercury) << int(MillimetersOfMercury) << 25.4 << 1;
    // h·c / (500 nm · e), from the exact SI values.
    QTest::newRow("500 nm photon in eV") << 500.0 << int(NanometerEnergy) << int(Electronvolt) << 2.479683968664005 << 0;
    QTest::newRow("1 furlong = 220 yd") << 1.0 << int(Furlong) << int(Yard) << 220.0 << 0;
    QTest::newRow("1 mi = 80 chains") << 1.0 << int(Mile) << int(Chain) << 80.0 << 0;
    QTest::newRow("1 fathom = 6 ft") << 1.0 << int(Fathom) << int(Foot) << 6.0 << 0;
    QTest::newRow("72 points = 1 in") << 72.0 << int(TypographicPoint) << int(Inch) << 1.0 << 0;
    QTest::newRow("1 pica = 12 points") << 1.0 << int(Pica) << int(TypographicPoint) << 12.0 << 1;
    QTest::newRow("1 yd² = 9 ft²") << 1.0 << int(SquareYard) << int(SquareFoot) << 9.0 << 0;
    QTest::newRow("1 are = 100 m²") << 1.0 << int(SquareDecameter) << int(SquareMeter) << 100.0 << 0;
    QTest::newRow("1 yd³ = 27 ft³") << 1.0 << int(CubicYard) << int(CubicFoot) << 27.0 << 0;
    QTest::newRow("1 acre-foot = 43560 ft³") << 1.0 << int(AcreFoot) << int(CubicFoot) << 43560.0 << 0;
    QTest::newRow("2 imperial cups = 1 imperial pint") << 2.0 << int(CupImperial) << int(PintImperial) << 1.0 << 0;
    QTest::newRow("20 imperial fl oz = 1 imperial pint")
        << 20.0 << int(FluidOunceImperial) << int(PintImperial) << 1.0 << 0;
    // The month is a twelfth of the mean Gregorian year, 2629746 s, so 12 × 2629746 / 86400 =
    // 365.2425. Decades and centuries build on this month, not on the 365-day Year.
    QTest::newRow("12 months = 365.2425 d") << 12.0 << int(Month) << int(Day) << 365.2425 << 0;
    QTest::newRow("1 decade = 120 months") << 1.0 << int(Decade) << int(Month) << 120.0 << 0;
    QTest::newRow("1 century = 10 decades") << 1.0 << int(Century) << int(Decade) << 10.0 << 0;
    QTest::newRow("1 turn = 360°") << 1.0 << int(Turn) << int(Degree) << 360.0 << 0;
    QTest::newRow("1 turn = 2π rad") << 1.0 << int(Turn) << int(Radian) << 6.283185307179586 << 0;
    QTest::newRow("1 km/s = 3600 km/h") << 1.0 << int(KilometerPerSecond) << int(KilometerPerHour) << 3600.0 << 0;
}

void TestCatalogueConversions::definitions()
{
    QFETCH(double, amount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    QFETCH(int, ulps);

    const double result = convert(amount, UnitId(from), UnitId(to));
    // The bound is inclusive. Both values are finite and positive in these rows, as ulpsApart()
    // requires.
    QVERIFY2(ulpsApart(result, expected) <= ulps, exact(result) + " instead of " + exact(expected));
}

// Whether f is the double nearest numerator / denominator, two integers that
// doubles hold: the residual f·denominator - numerator of f, rounded once by
// fma, is no larger than that of either neighbour of f.
static bool nearestToQuotient(double f, double numerator, double denominator)
{
    // A plain product would be rounded before the subtraction and could hide the error:
    // 16.666666666666668 × 3 rounds to 50, a residual of 0 against the numerator 50. With fma the
    // residual comes out as about 3.6e-15.
    const auto residual = [=](double g) { return std::abs(std::fma(g, denominator, -numerator)); };
    const double infinity = std::numeric_limits<double>::infinity();
    // Comparing the two neighbours is enough, since the residual grows with the distance from the
    // true quotient. For 50 / 3 it is about 3.6e-15 at 16.666666666666668, 7.1e-15 one step below
    // and 1.4e-14 one step above.
    return residual(f) <= residual(std::nextafter(f, -infinity)) && residual(f) <= residual(std::nextafter(f, infinity));
}

// Units with exact definitions, and the currencies with fixed rates to the
// euro, have the doubles nearest them as factors, as one of them in a unit of
// factor 1 shows; the expected doubles come from the
// exact fractions, and the test checks that they are the nearest ones.
void TestCatalogueConversions::exactFactors_data()
{
    QTest::addColumn<int>("unit");
    // A unit of factor 1 in the same category, so that converting 1 to it yields the tested factor
    // without further rounding.
    QTest::addColumn<int>("unitOfOne");
    // The fraction is scaled until both parts are whole numbers below 2^53, which doubles hold
    // exactly; nearestToQuotient() relies on that. For 1000 / 9.80665 both sides are multiplied by
    // 10^5.
    QTest::addColumn<double>("numerator");
    QTest::addColumn<double>("denominator");
    QTest::addColumn<double>("expected");

    QTest::newRow("newton as mass, 1000 / 9.80665 g")
        << int(NewtonMass) << int(Gram) << 1e8 << 980665.0 << 101.97162129779282;
    QTest::newRow("kilonewton as mass, 10⁶ / 9.80665 g")
        << int(KilonewtonMass) << int(Gram) << 1e11 << 980665.0 << 101971.62129779282;
    QTest::newRow("inch of mercury, 25.4 × 133.322387415 Pa")
        << int(InchesOfMercury) << int(Pascal) << 3386388640341.0 << 1e9 << 3386.388640341;
    // 0.0254 / 72 is 254 / 720000, reduced to 127 / 360000.
    QTest::newRow("typographic point, 0.0254 / 72 m")
        << int(TypographicPoint) << int(Meter) << 127.0 << 360000.0 << 0.00035277777777777776;
    QTest::newRow("pica, 0.0254 / 6 m") << int(Pica) << int(Meter) << 127.0 << 30000.0 << 0.004233333333333334;
    QTest::newRow("furlong, 201.168 m") << int(Furlong) << int(Meter) << 201168.0 << 1000.0 << 201.168;
    QTest::newRow("chain, 20.1168 m") << int(Chain) << int(Meter) << 201168.0 << 10000.0 << 20.1168;
    QTest::newRow("fathom, 1.8288 m") << int(Fathom) << int(Meter) << 18288.0 << 10000.0 << 1.8288;
    QTest::newRow("square yard, 0.9144² m²") << int(SquareYard) << int(SquareMeter) << 83612736.0 << 1e8 << 0.83612736;
    QTest::newRow("cubic yard, 0.9144³ m³")
        << int(CubicYard) << int(CubicMeter) << 764554857984.0 << 1e12 << 0.764554857984;
    QTest::newRow("acre-foot, 43560 × 0.3048³ m³")
        << int(AcreFoot) << int(CubicMeter) << 123348183754752.0 << 1e11 << 1233.48183754752;
    // The label speaks of litres but the factor is in cubic metres: 4.54609 / 16 l is 0.284130625
    // l, or 284130625 / 10^12 m³.
    QTest::newRow("imperial cup, 4.54609 / 16 l")
        << int(CupImperial) << int(CubicMeter) << 284130625.0 << 1e12 << 0.000284130625;
    QTest::newRow("imperial fluid ounce, 4.54609 / 160 l")
        << int(FluidOunceImperial) << int(CubicMeter) << 284130625.0 << 1e13 << 2.84130625e-05;
    // 365.2425 × 86400 / 12 is a whole number of seconds, hence the denominator 1.
    QTest::newRow("month, 365.2425 / 12 d") << int(Month) << int(Second) << 2629746.0 << 1.0 << 2629746.0;
    // A pace of one in m/s: the reciprocal unit's factor.
    QTest::newRow("1 min/km, 1000 / 60 m/s")
        << int(MinutePerKilometer) << int(MeterPerSecond) << 50.0 << 3.0 << 16.666666666666668;
    QTest::newRow("1 min/mi, 1609.344 / 60 m/s")
        << int(MinutePerMile) << int(MeterPerSecond) << 268224.0 << 10000.0 << 26.8224;
    // The legacy euro currencies, by their irrevocable rates.
    QTest::newRow("schilling, 1 / 13.7603") << int(Ats) << int(Eur) << 1e4 << 137603.0 << 0.07267283416785972;
    // Rates are quoted as national units for one euro, so the factor is the reciprocal: 1 /
    // 40.3399 becomes 10^4 / 403399. The Luxembourgish franc has the same rate and so the same
    // expected double.
    QTest::newRow("Belgian franc, 1 / 40.3399") << int(Bef) << int(Eur) << 1e4 << 403399.0 << 0.02478935247732394;
    QTest::newRow("guilder, 1 / 2.20371") << int(Nlg) << int(Eur) << 1e5 << 220371.0 << 0.4537802160901389;
    QTest::newRow("markka, 1 / 5.94573") << int(Fim) << int(Eur) << 1e5 << 594573.0 << 0.16818792646151104;
    QTest::newRow("French franc, 1 / 6.55957") << int(Frf) << int(Eur) << 1e5 << 655957.0 << 0.1524490172374104;
    QTest::newRow("mark, 1 / 1.95583") << int(Dem) << int(Eur) << 1e5 << 195583.0 << 0.5112918811962185;
    QTest::newRow("Irish pound, 1 / 0.787564") << int(Iep) << int(Eur) << 1e6 << 787564.0 << 1.2697380784291816;
    QTest::newRow("lira, 1 / 1936.27") << int(Itl) << int(Eur) << 1e2 << 193627.0 << 0.0005164568990894864;
    QTest::newRow("Luxembourgish franc, 1 / 40.3399") << int(Luf) << int(Eur) << 1e4 << 403399.0 << 0.02478935247732394;
    QTest::newRow("escudo, 1 / 200.482") << int(Pte) << int(Eur) << 1e3 << 200482.0 << 0.00498797897068066;
    QTest::newRow("peseta, 1 / 166.386") << int(Esp) << int(Eur) << 1e3 << 166386.0 << 0.0060101210438378225;
    QTest::newRow("drachma, 1 / 340.750") << int(Grd) << int(Eur) << 1e3 << 340750.0 << 0.00293470286133529;
    QTest::newRow("tolar, 1 / 239.640") << int(Sit) << int(Eur) << 1e3 << 239640.0 << 0.004172926055750292;
    QTest::newRow("Cypriot pound, 1 / 0.585274") << int(Cyp) << int(Eur) << 1e6 << 585274.0 << 1.7086014413761759;
    QTest::newRow("Maltese lira, 1 / 0.429300") << int(Mtl) << int(Eur) << 1e6 << 429300.0 << 2.3293733985557883;
    QTest::newRow("Slovak koruna, 1 / 30.1260") << int(Skk) << int(Eur) << 1e4 << 301260.0 << 0.03319391887406227;
    QTest::newRow("kroon, 1 / 15.6466") << int(Eek) << int(Eur) << 1e4 << 156466.0 << 0.06391164853706237;
    QTest::newRow("lats, 1 / 0.702804") << int(Lvl) << int(Eur) << 1e6 << 702804.0 << 1.4228718106328364;
    QTest::newRow("litas, 1 / 3.45280") << int(Ltl) << int(Eur) << 1e5 << 345280.0 << 0.2896200185356812;
    QTest::newRow("kuna, 1 / 7.5345") << int(Hrk) << int(Eur) << 1e4 << 75345.0 << 0.13272280841462605;
}

void TestCatalogueConversions::exactFactors()
{
    QFETCH(int, unit);
    QFETCH(int, unitOfOne);
    QFETCH(double, numerator);
    QFETCH(double, denominator);
    QFETCH(double, expected);

    // Tests the table before the catalogue: a mistyped expected value fails here, with its own
    // digits as the message, and is not mistaken for a wrong factor.
    QVERIFY2(nearestToQuotient(expected, numerator, denominator), exact(expected));
    // Through the registry, which has the currencies.
    const double factor = Value(1.0, UnitId(unit)).convertTo(UnitId(unitOfOne)).number();
    QVERIFY2(factor == expected, exact(factor) + " instead of " + exact(expected));
}

void TestCatalogueConversions::specialValues_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // NaN counts as invalid, while an infinity is still a valid value. The rows below fix this
    // line between them.
    QTest::addColumn<bool>("valid");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The scale follows 0.836 × B^1.5, which gives 6.688 for 4; a negative number has no real
    // power of 1.5, so the result is NaN.
    QTest::newRow("Beaufort -1") << -1.0 << int(OnTheBeaufortScale) << int(MeterPerSecond) << nan << false;
    QTest::newRow("negative power in dB") << -1.0 << int(Watt) << int(DecibelWatt) << nan << false;
    // The logarithm of 0 is minus infinity, unlike that of the negative power above, which is NaN.
    QTest::newRow("0 W in dB") << 0.0 << int(Watt) << int(DecibelMilliwatt) << -infinity << true;
    // Zero goes through a reciprocal here and gives infinity, as floating-point division by zero
    // does. The remaining rows reach infinity the same way.
    QTest::newRow("0 mpg") << 0.0 << int(MilePerUSGallon) << int(LitersPer100Kilometers) << infinity << true;
    QTest::newRow("0 l/100 km") << 0.0 << int(LitersPer100Kilometers) << int(MilePerUSGallon) << infinity << true;
    QTest::newRow("0 nm photon") << 0.0 << int(NanometerEnergy) << int(Joule) << infinity << true;
    QTest::newRow("a pace of 0") << 0.0 << int(MinutePerKilometer) << int(MeterPerSecond) << infinity << true;
    QTest::newRow("0 m/s as a pace") << 0.0 << int(MeterPerSecond) << int(MinutePerMile) << infinity << true;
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
    // Null and invalid are different things: even a NaN result must still be a value that is not
    // null.
    QVERIFY(!result.isNull());
    QCOMPARE(result.isValid(), valid);
    // NaN is unequal to itself, so == would fail the NaN rows. For the infinities == works and
    // checks the sign as well.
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
    // The answer is a null Value, not the amount left in its old unit.
    QVERIFY(category.convert(ounces, QString()).isNull());
    const Value grams = category.convert(ounces, GramsPerSquareMeter);
    QCOMPARE(grams.unit().id(), GramsPerSquareMeter);
    // 28.349523125 g over 0.83612736 m², compared exactly for the same reason as in
    // exactResults().
    QVERIFY(grams.number() == 33.9057474748823);
}

// Generates a main() without a GUI application, so the test runs without a display. The .moc below
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCatalogueConversions)
#include "tst_catalogueconversions.moc"
