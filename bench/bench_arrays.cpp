// Prepared conversions (Tesmara::Conversion), through the shared library as a
// client calls them, against the floors of this machine built in the same
// program: one number against x * a / b through a function pointer, and
// arrays against the plain scalar loop out[i] = in[i] * a / b. For scale, the
// loops that the public interface offered before (fromDefault(toDefault(x))
// and a Value per number), and UDUNITS-2's calls where it is installed.
#include <tesmara/conversion.h>
#include <tesmara/converter.h>

#include "benchmain_p.h"
#include "floorloops_p.h"
#include "udunitspeer_p.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <vector>

using namespace Tesmara;

namespace
{

struct Pair {
    UnitId from;
    UnitId to;
};
constexpr Pair KilometersToMiles{Kilometer, Mile};
constexpr Pair CelsiusToFahrenheit{DegreeCelsius, DegreeFahrenheit};

Conversion conversionOf(Pair pair)
{
    const Converter converter;
    return Conversion(converter.unit(pair.from), converter.unit(pair.to));
}

void PreparedOneNumber(benchmark::State &state, Pair pair)
{
    const Conversion conversion = conversionOf(pair);
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(conversion.convert(number));
    }
}
BENCHMARK_CAPTURE(PreparedOneNumber, km_to_mi, KilometersToMiles);
BENCHMARK_CAPTURE(PreparedOneNumber, celsius_to_fahrenheit, CelsiusToFahrenheit);

// The floor of one number: a multiply and a divide in a function called
// through a pointer, as the library's exported function is.
void FloorOneNumber(benchmark::State &state)
{
    double (*volatile function)(double, double, double) = TesmaraBench::multiplyThenDivide;
    const double multiplier = 1000.0;
    const double divisor = 1609.34;
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(function(number, multiplier, divisor));
    }
}
BENCHMARK(FloorOneNumber)->Name("PreparedOneNumber/floor_function_pointer");

// Arrays of 100 (in the first-level cache), 10 000 (in the second) and
// 1 000 000 numbers (beyond both), each element an amount of its own.
class Arrays
{
public:
    explicit Arrays(const benchmark::State &state)
        : values(std::size_t(state.range(0)))
        , results(values.size())
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = double(i % 1000) * 0.37 - 40;
    }
    qsizetype size() const { return qsizetype(values.size()); }
    void count(benchmark::State &state) const
    {
        state.SetItemsProcessed(state.iterations() * state.range(0));
        state.SetBytesProcessed(state.iterations() * state.range(0) * qint64(2 * sizeof(double)));
    }

    std::vector<double> values;
    std::vector<double> results;
};

void setSizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->RangeMultiplier(100)->Range(100, 1000000);
}

void PreparedArray(benchmark::State &state, Pair pair)
{
    const Conversion conversion = conversionOf(pair);
    Arrays arrays(state);
    for (auto _ : state) {
        conversion.convert(arrays.values.data(), arrays.results.data(), arrays.size());
        benchmark::ClobberMemory();
    }
    arrays.count(state);
}
BENCHMARK_CAPTURE(PreparedArray, km_to_mi, KilometersToMiles)->Apply(setSizes);
BENCHMARK_CAPTURE(PreparedArray, celsius_to_fahrenheit, CelsiusToFahrenheit)->Apply(setSizes);

// There and back in place, so that the numbers stay as they are: each
// iteration converts the array twice.
void PreparedArrayInPlace(benchmark::State &state, Pair pair)
{
    const Conversion there = conversionOf(pair);
    const Conversion back = conversionOf({pair.to, pair.from});
    Arrays arrays(state);
    for (auto _ : state) {
        there.convert(arrays.values.data(), arrays.size());
        back.convert(arrays.values.data(), arrays.size());
        benchmark::ClobberMemory();
    }
    arrays.count(state);
    state.SetItemsProcessed(2 * state.items_processed());
    state.SetBytesProcessed(2 * state.bytes_processed());
}
BENCHMARK_CAPTURE(PreparedArrayInPlace, km_to_mi, KilometersToMiles)->Apply(setSizes);

// The floor of an array: the plain scalar loop, built without vector instructions.
void ScalarLoopFloor(benchmark::State &state)
{
    Arrays arrays(state);
    for (auto _ : state) {
        TesmaraBench::multiplyThenDivideScalarLoop(arrays.values.data(), arrays.results.data(),
                                                   std::size_t(arrays.size()), 1000.0, 1609.34);
        benchmark::ClobberMemory();
    }
    arrays.count(state);
}
BENCHMARK(ScalarLoopFloor)->Name("ArrayFloor/scalar_loop")->Apply(setSizes);

// The cheapest loop over the public interface before prepared conversions.
void ToDefaultAndBackLoop(benchmark::State &state, Pair pair)
{
    const Converter converter;
    const Unit from = converter.unit(pair.from);
    const Unit to = converter.unit(pair.to);
    Arrays arrays(state);
    for (auto _ : state) {
        for (std::size_t i = 0; i < arrays.values.size(); ++i)
            arrays.results[i] = to.fromDefault(from.toDefault(arrays.values[i]));
        benchmark::ClobberMemory();
    }
    arrays.count(state);
}
BENCHMARK_CAPTURE(ToDefaultAndBackLoop, km_to_mi, KilometersToMiles)->Apply(setSizes);

void ValueLoop(benchmark::State &state, Pair pair)
{
    const Converter converter;
    const Unit from = converter.unit(pair.from);
    const Unit to = converter.unit(pair.to);
    Arrays arrays(state);
    for (auto _ : state) {
        for (std::size_t i = 0; i < arrays.values.size(); ++i)
            arrays.results[i] = Value(arrays.values[i], from).convertTo(to).number();
        benchmark::ClobberMemory();
    }
    arrays.count(state);
}
BENCHMARK_CAPTURE(ValueLoop, km_to_mi, KilometersToMiles)->Apply(setSizes);

#ifdef TESMARA_BENCH_UDUNITS
// cv_convert_doubles multiplies by one factor worked out beforehand (for
// temperatures, then adds an offset): other bits, the figure to beat.
void UdunitsArray(benchmark::State &state, const cv_converter *converter)
{
    Arrays arrays(state);
    for (auto _ : state) {
        cv_convert_doubles(converter, arrays.values.data(), arrays.values.size(), arrays.results.data());
        benchmark::ClobberMemory();
    }
    arrays.count(state);
}

void UdunitsOneNumber(benchmark::State &state, const cv_converter *converter)
{
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(cv_convert_double(converter, number));
    }
}

void registerUdunitsBenchmarks()
{
    const TesmaraBench::UdunitsPeer *peer = TesmaraBench::UdunitsPeer::instance();
    if (!peer)
        return;
    benchmark::RegisterBenchmark("UdunitsOneNumber/km_to_mi", UdunitsOneNumber, peer->kilometersToMiles());
    benchmark::RegisterBenchmark("UdunitsArray/km_to_mi", UdunitsArray, peer->kilometersToMiles())->Apply(setSizes);
    benchmark::RegisterBenchmark("UdunitsArray/celsius_to_fahrenheit", UdunitsArray, peer->celsiusToFahrenheit())
        ->Apply(setSizes);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
#ifdef TESMARA_BENCH_UDUNITS
    registerUdunitsBenchmarks();
#endif
    return TesmaraBench::runBenchmarks(argc, argv);
}
