// Unit expressions: reading "kg*m/s^2" and converting an amount to newtons,
// once with the target prepared and once reading both texts, against
// UDUNITS-2's ut_parse() and converter for the same work where it is
// installed; and a conversion prepared from two expressions against one
// prepared from two catalogued units, on one number and on an array.
#include <tesmara/conversion.h>
#include <tesmara/converter.h>
#include <tesmara/unitexpression.h>

#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#ifdef TESMARA_BENCH_UDUNITS
#include <udunits2.h>
#endif

#include <QString>

#include <clocale>
#include <vector>

using namespace Tesmara;

namespace
{

const QString NewtonByParts = QStringLiteral("kg*m/s^2");

void ReadAndConvert(benchmark::State &state)
{
    const UnitExpression newton(QStringLiteral("N"));
    double amount = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(UnitExpression(NewtonByParts).convert(amount, newton));
    }
}
BENCHMARK(ReadAndConvert)->Name("ReadAndConvert/kg*m/s^2_to_prepared_N");

void ReadBothAndConvert(benchmark::State &state)
{
    const QString target = QStringLiteral("N");
    double amount = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(UnitExpression(NewtonByParts).convert(amount, UnitExpression(target)));
    }
}
BENCHMARK(ReadBothAndConvert)->Name("ReadAndConvert/kg*m/s^2_to_N");

#ifdef TESMARA_BENCH_UDUNITS
// The peer's same work: parse the text, make a converter to the prepared
// newton, convert, free both.
void UdunitsReadAndConvert(benchmark::State &state)
{
    ut_set_error_message_handler(ut_ignore);
    ut_system *system = ut_read_xml(nullptr);
    ut_unit *newton = system ? ut_parse(system, "N", UT_ASCII) : nullptr;
    if (!newton) {
        state.SkipWithError("UDUNITS-2 does not read its database");
        ut_free_system(system);
        return;
    }
    double amount = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        ut_unit *unit = ut_parse(system, "kg*m/s^2", UT_ASCII);
        cv_converter *converter = ut_get_converter(unit, newton);
        benchmark::DoNotOptimize(cv_convert_double(converter, amount));
        cv_free(converter);
        ut_free(unit);
    }
    ut_free(newton);
    ut_free_system(system);
}
BENCHMARK(UdunitsReadAndConvert)->Name("UdunitsReadAndConvert/kg*m/s^2_to_prepared_N");
#endif

// Two expressions that name no catalogued unit, and two catalogued units:
// both multiply by one factor and divide by the other.
Conversion fromExpressions()
{
    return Conversion(UnitExpression(QStringLiteral("kWh/100 km")), UnitExpression(QStringLiteral("Wh/mi")));
}

Conversion fromUnits()
{
    const Converter converter;
    return Conversion(converter.unit(Kilometer), converter.unit(Mile));
}

void PreparedOneNumber(benchmark::State &state, Conversion (*make)())
{
    const Conversion conversion = make();
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(conversion.convert(number));
    }
}
BENCHMARK_CAPTURE(PreparedOneNumber, expressions_kWh_per_100_km_to_Wh_per_mi, fromExpressions);
BENCHMARK_CAPTURE(PreparedOneNumber, units_km_to_mi, fromUnits);

void PreparedArray(benchmark::State &state, Conversion (*make)())
{
    const Conversion conversion = make();
    std::vector<double> values(4096, 5.0);
    std::vector<double> results(values.size());
    for (auto _ : state) {
        conversion.convert(values.data(), results.data(), qsizetype(values.size()));
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(values.size()));
}
BENCHMARK_CAPTURE(PreparedArray, expressions_kWh_per_100_km_to_Wh_per_mi, fromExpressions);
BENCHMARK_CAPTURE(PreparedArray, units_km_to_mi, fromUnits);

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    qunsetenv("LANGUAGE");
    return TesmaraBench::runBenchmarks(argc, argv);
}
