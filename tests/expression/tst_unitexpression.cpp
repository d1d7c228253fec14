// Unit expressions: the factors and dimensions they read to, checked against
// exact fractions; the texts in symbols and the units they amount to; the
// conversions between them; and the refusals, each naming the part that failed.
#include "core/unit_p.h"
#include "expression/categorydimensions_p.h"

#include <tesmara/conversion.h>
#include <tesmara/converter.h>
#include <tesmara/unitexpression.h>

#include <QTest>

#include <cmath>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

using namespace Tesmara;

namespace
{

// An exact fraction of integers, for the factors that the catalogue defines by
// decimal numbers and their products.
struct Fraction {
    __int128 numerator = 1;
    __int128 denominator = 1;

    Fraction() = default;
    Fraction(__int128 n, __int128 d = 1)
        : numerator(n)
        , denominator(d)
    {
        reduce();
    }
    // A decimal number such as "4.4482216152605".
    static Fraction decimal(const char *text)
    {
        Fraction f(0);
        bool point = false;
        for (const char *p = text; *p; ++p) {
            if (*p == '.') {
                point = true;
                continue;
            }
            f.numerator = f.numerator * 10 + (*p - '0');
            if (point)
                f.denominator *= 10;
        }
        f.reduce();
        return f;
    }
    void reduce()
    {
        __int128 a = numerator < 0 ? -numerator : numerator;
        __int128 b = denominator;
        while (b != 0) {
            const __int128 t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            numerator /= a;
            denominator /= a;
        }
    }
    Fraction operator*(const Fraction &o) const { return Fraction(numerator * o.numerator, denominator * o.denominator); }
    Fraction operator/(const Fraction &o) const { return Fraction(numerator * o.denominator, denominator * o.numerator); }
    Fraction power(int n) const
    {
        Fraction result;
        for (int i = 0; i < std::abs(n); ++i)
            result = result * *this;
        return n < 0 ? Fraction(1) / result : result;
    }
    long double value() const { return static_cast<long double>(numerator) / static_cast<long double>(denominator); }
};

Fraction dec(const char *text)
{
    return Fraction::decimal(text);
}

// Within a few units in the last place of the exact value: each factor of the
// catalogue is one rounding away from its definition, and reading an
// expression multiplies them.
bool closeTo(double actual, const Fraction &expected)
{
    const long double exact = expected.value();
    const long double tolerance = 4 * std::numeric_limits<double>::epsilon() * std::fabs(exact);
    return std::fabs(static_cast<long double>(actual) - exact) <= tolerance;
}

// The catalogue's definitions, in SI units.
const Fraction poundForce = dec("4.4482216152605");
const Fraction foot = dec("0.3048");
const Fraction inch = dec("0.0254");
const Fraction usGallon = dec("0.003785411784");
const Fraction btu = dec("1055.05585262");

} // namespace

Q_DECLARE_METATYPE(Fraction)

class TestUnitExpression : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstReadsFromThreads();
    void everyUnitHasItsFactor();
    void factors_data();
    void factors();
    void conversions_data();
    void conversions();
    void catalogueConversionsStayAsTheyAre_data();
    void catalogueConversionsStayAsTheyAre();
    void mismatchedDimensions_data();
    void mismatchedDimensions();
    void refusals_data();
    void refusals();
};

// The index of names is built on the first read, which these threads race to
// (the first test of the process, for ThreadSanitizer); every one reads alike.
void TestUnitExpression::firstReadsFromThreads()
{
    constexpr int ThreadCount = 8;
    std::vector<double> results(ThreadCount);
    std::vector<QString> texts(ThreadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < ThreadCount; ++i) {
        threads.emplace_back([i, &results, &texts] {
            const UnitExpression expression(QStringLiteral("kWh/100 km"));
            results[std::size_t(i)] = expression.convert(1.0, UnitExpression(QStringLiteral("Wh/km")));
            texts[std::size_t(i)] = expression.symbolText();
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < ThreadCount; ++i) {
        QCOMPARE(results[std::size_t(i)], 10.0);
        QCOMPARE(texts[std::size_t(i)], QStringLiteral("kWh/(100·km)"));
    }
}

// Every category has its dimension, and every unit's factor to the coherent
// unit is what its own conversion gives for 1, times the category's scale; a
// unit whose conversion is no factor stands alone, with advice.
void TestUnitExpression::everyUnitHasItsFactor()
{
    for (const UnitCategory &category : Converter().categories()) {
        const CategoryDimension *row = categoryDimension(category.id());
        QVERIFY2(row, qPrintable(category.untranslatedName()));
        for (const Unit &unit : category.units()) {
            const QByteArray tag = QByteArray::number(unit.id());
            const CoherentFactor factor = coherentFactorOf(*UnitPrivate::get(unit), *row);
            const double one = unit.toDefault(1.0);
            if (category.id() == CurrencyCategory && !std::isfinite(one))
                continue; // no exchange rate, as without a download
            const bool proportional = unit.toDefault(0.0) == 0.0 && std::isfinite(one)
                && std::abs(unit.toDefault(3.0) - 3 * one) <= 1e-12 * std::abs(3 * one);
            if (!factor.linear) {
                QVERIFY2(!proportional || category.id() == FuelEfficiencyCategory, tag);
                QVERIFY2(row->insteadOfFormulas, tag);
                continue;
            }
            QVERIFY2(proportional, tag);
            const double expected = one * row->scaleNumerator / row->scaleDenominator;
            QVERIFY2(std::abs(factor.numerator / factor.denominator - expected) <= 1e-12 * expected, tag);
        }
    }
}

void TestUnitExpression::factors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fraction>("factor");
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("unit");

    const int none = int(InvalidUnit);
    const int noCategory = int(InvalidCategory);
    // The catalogued name wins over its parts; a product of units becomes
    // the catalogued unit of its factor.
    QTest::newRow("newton from base units") << "kg*m/s^2" << Fraction(1) << "kg·m/s²" << "kg·m/s²"
                                            << int(ForceCategory) << int(NewtonForce);
    QTest::newRow("base units in symbols") << "kg·m/s²" << Fraction(1) << "kg·m/s²" << "kg·m/s²" << int(ForceCategory)
                                           << int(NewtonForce);
    QTest::newRow("longest name wins") << "nautical miles per hour" << Fraction(1852, 3600) << "m/s" << "kt"
                                       << int(SpeedCategory) << int(Knot);
    QTest::newRow("names and per") << "nautical mile per hour" << Fraction(1852, 3600) << "m/s" << "nmi/h"
                                   << int(SpeedCategory) << int(Knot);
    QTest::newRow("catalogued quotient") << "km/h" << Fraction(1000, 3600) << "m/s" << "km/h" << int(SpeedCategory)
                                         << int(KilometerPerHour);

    QTest::newRow("Mbps") << "Mbps" << Fraction(1000000) << "bit/s" << "Mbit/s" << int(DataRateCategory)
                          << int(MegabitPerSecond);
    QTest::newRow("MB/s") << "MB/s" << Fraction(8000000) << "bit/s" << "MB/s" << int(DataRateCategory)
                          << int(MegabytePerSecond);
    QTest::newRow("bytes per millisecond") << "B/ms" << Fraction(8000) << "bit/s" << "B/ms" << int(DataRateCategory)
                                           << int(KilobytePerSecond);
    QTest::newRow("kilobits per minute") << "kbit/min" << Fraction(1000, 60) << "bit/s" << "kb/min"
                                         << int(DataRateCategory) << none;
    QTest::newRow("binary size per hour") << "GiB/h" << Fraction(8589934592, 3600) << "bit/s" << "GiB/h"
                                          << int(DataRateCategory) << none;

    QTest::newRow("liters per minute") << "L/min" << Fraction(1, 60000) << "m³/s" << "l/min"
                                       << int(VolumetricFlowCategory) << int(LiterPerMinute);
    QTest::newRow("gallons per hour") << "gal/h" << usGallon / Fraction(3600) << "m³/s" << "gal/h"
                                      << int(VolumetricFlowCategory) << none;
    QTest::newRow("cfm") << "cfm" << foot.power(3) / Fraction(60) << "m³/s" << "ft³/min"
                         << int(VolumetricFlowCategory) << int(CubicFootPerMinute);
    QTest::newRow("cubic feet per minute by parts") << "ft^3/min" << foot.power(3) / Fraction(60) << "m³/s"
                                                    << "ft³/min" << int(VolumetricFlowCategory)
                                                    << int(CubicFootPerMinute);

    QTest::newRow("newton meter") << "N*m" << Fraction(1) << "kg·m²/s²" << "N·m" << int(TorqueCategory)
                                  << int(NewtonMeter);
    QTest::newRow("pound-force foot") << "lbf*ft" << poundForce * foot << "kg·m²/s²" << "lbf·ft"
                                      << int(TorqueCategory) << int(PoundForceFoot);
    QTest::newRow("pound-force inch") << "lbf·in" << poundForce * inch << "kg·m²/s²" << "lbf·in"
                                      << int(TorqueCategory) << int(PoundForceInch);
    QTest::newRow("foot pound-force is energy") << "ft*lbf" << poundForce * foot << "kg·m²/s²" << "ft·lbf"
                                                << int(EnergyCategory) << int(FootPoundForce);
    QTest::newRow("BTU per hour") << "BTU/h" << btu / Fraction(3600) << "kg·m²/s³" << "BTU/h" << int(PowerCategory)
                                  << int(BtuPerHour);

    QTest::newRow("energy per distance") << "kWh/100 km" << Fraction(36) << "kg·m/s²" << "kWh/(100·km)"
                                         << int(ForceCategory) << none;
    QTest::newRow("number bound to its unit") << "kWh/100km" << Fraction(36) << "kg·m/s²" << "kWh/(100·km)"
                                              << int(ForceCategory) << none;
    QTest::newRow("speed times time") << "km/h*h" << Fraction(1000) << "m" << "km" << int(LengthCategory)
                                      << int(Kilometer);
    QTest::newRow("meters per second times minutes") << "m/s·min" << Fraction(60) << "m" << "m·min/s"
                                                     << int(LengthCategory) << none;
    QTest::newRow("ampere-hours") << "A*h" << Fraction(3600) << "s·A" << "A·h" << noCategory << none;
    QTest::newRow("milliampere-hours") << "mA·h" << Fraction(36, 10) << "s·A" << "mA·h" << noCategory << none;

    QTest::newRow("superscript square") << "km²" << Fraction(1000000) << "m²" << "km²" << int(AreaCategory)
                                        << int(SquareKilometer);
    QTest::newRow("superscript inverse") << "s⁻¹" << Fraction(1) << "1/s" << "1/s" << int(FrequencyCategory)
                                         << int(Hertz);
    QTest::newRow("caret inverse square") << "ft^-2" << foot.power(-2) << "1/m²" << "1/ft²" << noCategory << none;
    QTest::newRow("double star") << "m**3" << Fraction(1) << "m³" << "m³" << int(VolumeCategory)
                                 << int(CubicMeter);
    QTest::newRow("squared quotient") << "(km/h)²" << Fraction(1000, 3600).power(2) << "m²/s²" << "km²/h²"
                                      << noCategory << none;
    QTest::newRow("parenthesised denominator") << "J/(kg·K)" << Fraction(1) << "m²/(s²·K)" << "J/(kg·K)"
                                               << noCategory << none;
    QTest::newRow("left to right") << "J/kg·K" << Fraction(1) << "m²·K/s²" << "J·K/kg" << noCategory << none;
    QTest::newRow("pascal from parts") << "kg/(m·s²)" << Fraction(1) << "kg/(m·s²)" << "kg/(m·s²)"
                                       << int(PressureCategory) << int(Pascal);
    QTest::newRow("inverse by a number") << "1/s" << Fraction(1) << "1/s" << "1/s" << int(FrequencyCategory)
                                         << int(Hertz);
    QTest::newRow("decimal number") << "2.54 cm" << dec("0.0254") << "m" << "2.54·cm" << int(LengthCategory)
                                    << int(Inch);

    QTest::newRow("prefixed kelvin") << "kK" << Fraction(1000) << "K" << "kK" << int(TemperatureCategory) << none;
    QTest::newRow("prefixes on both sides") << "Mm/ks" << Fraction(1000) << "m/s" << "Mm/ks" << int(SpeedCategory)
                                            << int(KilometerPerSecond);
    QTest::newRow("micro sign") << "µK·s" << Fraction(1, 1000000) << "s·K" << "µK·s" << noCategory << none;
    QTest::newRow("kiloohm times milliampere") << "kΩ·mA" << Fraction(1) << "kg·m²/(s³·A)" << "kΩ·mA"
                                               << int(VoltageCategory) << int(Volt);
    QTest::newRow("angle is a base") << "rad/s" << Fraction(1) << "rad/s" << "rad/s" << noCategory << none;
    QTest::newRow("currency is a base") << "EUR/kg" << Fraction(1) << "EUR/kg" << "EUR/kg" << noCategory << none;
}

void TestUnitExpression::factors()
{
    QFETCH(QString, text);
    QFETCH(Fraction, factor);
    QFETCH(QString, dimension);
    QFETCH(QString, symbols);
    QFETCH(int, category);
    QFETCH(int, unit);

    const UnitExpression expression(text);
    QVERIFY2(expression.isValid(), qPrintable(expression.errorString()));
    QCOMPARE(expression.error(), UnitExpression::NoError);
    QVERIFY2(closeTo(expression.factor(), factor),
             qPrintable(QString::number(expression.factor(), 'g', 17) + QStringLiteral(" against ")
                        + QString::number(double(factor.value()), 'g', 17)));
    QCOMPARE(expression.dimensionText(), dimension);
    QCOMPARE(expression.symbolText(), symbols);
    QCOMPARE(int(expression.category().id()), category);
    QCOMPARE(int(expression.unit().id()), unit);
    QVERIFY(!expression.isFormulaUnit());
}

void TestUnitExpression::conversions_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("amount");
    QTest::addColumn<Fraction>("expected");

    QTest::newRow("torque into energy") << "N*m" << "J" << 1.0 << Fraction(1);
    QTest::newRow("Mbps into MB/s") << "Mbps" << "MB/s" << 100.0 << Fraction(25, 2);
    QTest::newRow("Gbit/s into Mbit/s") << "Gbit/s" << "Mbit/s" << 1.0 << Fraction(1000);
    QTest::newRow("L/min into gal/h") << "L/min" << "gal/h" << 1.0 << Fraction(60, 1000) / usGallon;
    QTest::newRow("BTU/h into W") << "BTU/h" << "W" << 12000.0 << Fraction(12000) * btu / Fraction(3600);
    QTest::newRow("kWh/100km into Wh/km") << "kWh/100km" << "Wh/km" << 1.0 << Fraction(10);
    QTest::newRow("lbf·ft into N·m") << "lbf·ft" << "N·m" << 10.0 << Fraction(10) * poundForce * foot;
    QTest::newRow("milliampere-hours into ampere-seconds") << "mA*h" << "A*s" << 2000.0 << Fraction(7200);
    QTest::newRow("speed by parts") << "mi/h" << "m/s" << 1.0 << dec("1609.344") / Fraction(3600);
}

void TestUnitExpression::conversions()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, amount);
    QFETCH(Fraction, expected);

    const UnitExpression source(from);
    const UnitExpression target(to);
    QVERIFY(source.hasDimensionOf(target));
    const Conversion conversion(source, target);
    QVERIFY(!conversion.isNull());
    const double result = conversion.convert(amount);
    QVERIFY2(closeTo(result, expected), qPrintable(QString::number(result, 'g', 17)));
    QCOMPARE(source.convert(amount, target), result);
    // The arrays take the same path, number by number.
    double values[3] = {amount, amount, amount};
    conversion.convert(values, 3);
    for (double value : values)
        QCOMPARE(value, result);
}

// Two catalogued units of one category convert as they always have, to the
// last bit, formulas included; a unit with a formula alone converts into any
// expression of its dimension by its formula.
void TestUnitExpression::catalogueConversionsStayAsTheyAre_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("expected");

    const Converter converter;
    const auto catalogued = [&converter](const char *from, const char *to, double amount) {
        return Conversion(converter.unit(QString::fromUtf8(from)), converter.unit(QString::fromUtf8(to)))
            .convert(amount);
    };
    QTest::newRow("km into mi") << "km" << "mi" << 5.0 << catalogued("km", "mi", 5.0);
    QTest::newRow("°C into °F") << "°C" << "°F" << 37.0 << catalogued("°C", "°F", 37.0);
    QTest::newRow("dBm into W") << "dBm" << "W" << 30.0 << catalogued("dBm", "W", 30.0);
    QTest::newRow("mpg into l/100 km") << "mpg" << "l/100 km" << 30.0 << catalogued("mpg", "l/100 km", 30.0);
    QTest::newRow("°F into kK") << "°F" << "kK" << 32.0 << ((32.0 + 459.67) * 5) / 9 / 1000.0;
    QTest::newRow("m/s into Beaufort") << "m/s" << "Beaufort" << 0.836 << 1.0;
}

void TestUnitExpression::catalogueConversionsStayAsTheyAre()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, amount);
    QFETCH(double, expected);

    const UnitExpression source(from);
    const UnitExpression target(to);
    QCOMPARE(Conversion(source, target).convert(amount), expected);
}

void TestUnitExpression::mismatchedDimensions_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    QTest::newRow("length and time") << "m" << "s";
    QTest::newRow("angular speed and frequency") << "rad/s" << "Hz";
    QTest::newRow("data rate and size") << "Mbit/s" << "MB";
    QTest::newRow("fuel reciprocal and its quotient") << "mpg" << "mi/gal";
    QTest::newRow("an invalid expression") << "m" << "wibbles";
}

void TestUnitExpression::mismatchedDimensions()
{
    QFETCH(QString, from);
    QFETCH(QString, to);

    const UnitExpression source(from);
    const UnitExpression target(to);
    QVERIFY(!source.hasDimensionOf(target));
    QVERIFY(Conversion(source, target).isNull());
    QVERIFY(std::isnan(source.convert(1.0, target)));
}

void TestUnitExpression::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<UnitExpression::Error>("error");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("mention");

    QTest::newRow("empty") << "  " << UnitExpression::EmptyExpression << "" << "no unit";
    QTest::newRow("two slashes") << "m//s" << UnitExpression::EmptyPart << "//" << "m//s";
    QTest::newRow("operator at the end") << "m/" << UnitExpression::EmptyPart << "/" << "m/";
    QTest::newRow("operator at the start") << "*m" << UnitExpression::EmptyPart << "*" << "*m";
    QTest::newRow("empty parentheses") << "m/()" << UnitExpression::EmptyPart << "()" << "()";
    QTest::newRow("two units without operator") << "km h" << UnitExpression::MissingOperator << "km h" << "km h";
    QTest::newRow("unit and number") << "m 2" << UnitExpression::MissingOperator << "m 2" << "m 2";
    QTest::newRow("unknown name") << "wibbles/s" << UnitExpression::UnknownName << "wibbles" << "wibbles";
    QTest::newRow("names run together") << "kgm" << UnitExpression::UnknownName << "kgm" << "kgm";
    QTest::newRow("unclosed parenthesis") << "(m/s" << UnitExpression::UnbalancedParentheses << "(m/s" << "(";
    QTest::newRow("unopened parenthesis") << "m/s)" << UnitExpression::UnbalancedParentheses << ")" << ")";
    QTest::newRow("exponent not a number") << "m^x" << UnitExpression::BadExponent << "^x" << "^x";
    QTest::newRow("two exponents") << "s^2^3" << UnitExpression::BadExponent << "s^2^3" << "parentheses";
    QTest::newRow("exponent beyond 20") << "m^21" << UnitExpression::ExponentOutOfRange << "^21" << "20";
    QTest::newRow("negative exponent beyond 20") << "s⁻²¹" << UnitExpression::ExponentOutOfRange << "⁻²¹" << "20";
    QTest::newRow("huge exponent") << "m^99999999999" << UnitExpression::ExponentOutOfRange << "^99999999999"
                                   << "20";
    QTest::newRow("resulting exponent beyond 20") << "m^10*m^11" << UnitExpression::ExponentOutOfRange
                                                  << "m^10*m^11" << "20";
    QTest::newRow("power of a power") << "(m^5)^5" << UnitExpression::ExponentOutOfRange << "(m^5)^5" << "20";
    QTest::newRow("factor overflows") << "(1000000000000000000000 m)^20" << UnitExpression::FactorOutOfRange
                                      << "(1000000000000000000000 m)^20" << "range";
    QTest::newRow("prefix factor overflows") << "Qm^11/m^10" << UnitExpression::FactorOutOfRange << "Qm^11"
                                             << "range";
    QTest::newRow("factor of zero") << "0 m" << UnitExpression::FactorOutOfRange << "0" << "0";
    QTest::newRow("temperature scale in a quotient") << "°C/s" << UnitExpression::FormulaUnitInProduct << "°C"
                                                     << "K for temperature differences";
    QTest::newRow("decibels in a product") << "dBm*s" << UnitExpression::FormulaUnitInProduct << "dBm" << "W";
    QTest::newRow("reciprocal fuel unit in a power") << "mpg^2" << UnitExpression::FormulaUnitInProduct << "mpg"
                                                     << "mi/gal";
    QTest::newRow("formula unit in parentheses") << "(°F)" << UnitExpression::FormulaUnitInProduct << "°F" << "K";
    QTest::newRow("nested too deeply") << QString(17, u'(') + u'm' + QString(17, u')') << UnitExpression::TooComplex
                                       << u'(' + QString(u'm') + QString(17, u')') << "16";
    QTest::newRow("too long") << QStringLiteral("m*").repeated(200) + u'm' << UnitExpression::TooComplex
                              << QStringLiteral("m*m*m*m*m*m*m*m*…") << "256";
}

void TestUnitExpression::refusals()
{
    QFETCH(QString, text);
    QFETCH(UnitExpression::Error, error);
    QFETCH(QString, part);
    QFETCH(QString, mention);

    const UnitExpression expression(text);
    QVERIFY(!expression.isValid());
    QCOMPARE(expression.error(), error);
    QCOMPARE(expression.errorPart(), part);
    QVERIFY2(expression.errorString().contains(mention), qPrintable(expression.errorString()));
    QCOMPARE(expression.factor(), 0.0);
    QVERIFY(expression.symbolText().isNull());
    QVERIFY(expression.unit().isNull());
    QVERIFY(expression.category().isNull());
}

QTEST_GUILESS_MAIN(TestUnitExpression)
#include "tst_unitexpression.moc"
