// The choice of preferred units once ICU's thresholds for a category, usage
// and territory are known, beside ICU's own formatting of the same amount
// with the same usage (which chooses, converts and formats), in the same run;
// and the split of an amount into mixed units.
#include <tesmara/converter.h>
#include <tesmara/mixedvalue.h>
#include <tesmara/preferredvalue.h>

#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

using namespace Tesmara;

namespace
{

struct Case {
    double amount;
    UnitId unit;
    const char *icuUnit;
    const char *usage;
    QLocale::Territory territory;
    const char *region;
};
constexpr Case HeightInTheUs{1.8, Meter, "meter", "person-height", QLocale::UnitedStates, "US"};
constexpr Case RoadInGermany{1234.0, Meter, "meter", "road", QLocale::Germany, "DE"};
constexpr Case FuelInTheUk{6.0, LitersPer100Kilometers, "liter-per-100-kilometer", "vehicle-fuel",
                           QLocale::UnitedKingdom, "GB"};

// The library's choice, after a first one that asked ICU for the thresholds.
void PreferredChoice(benchmark::State &state, Case input)
{
    const Value value(input.amount, input.unit);
    const QString usage = QString::fromLatin1(input.usage);
    const QLocale locale(QLocale::AnyLanguage, input.territory);
    if (!PreferredValue(value, usage, locale).isPreferred())
        state.SkipWithError("no preferred unit");
    for (auto _ : state)
        benchmark::DoNotOptimize(PreferredValue(value, usage, locale));
}
// ICU with a formatter built once, as a client of ICU would keep it.
void IcuFormatting(benchmark::State &state, Case input)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto formatter = icu::number::NumberFormatter::with()
                               .unit(icu::MeasureUnit::forIdentifier(input.icuUnit, status))
                               .usage(input.usage)
                               .locale(icu::Locale("und", input.region));
    for (auto _ : state) {
        const icu::number::FormattedNumber formatted = formatter.formatDouble(input.amount, status);
        benchmark::DoNotOptimize(formatted.getOutputUnit(status));
    }
    if (U_FAILURE(status))
        state.SkipWithError(u_errorName(status));
}
BENCHMARK_CAPTURE(PreferredChoice, person_height_US, HeightInTheUs);
BENCHMARK_CAPTURE(IcuFormatting, person_height_US, HeightInTheUs);
BENCHMARK_CAPTURE(PreferredChoice, road_DE, RoadInGermany);
BENCHMARK_CAPTURE(IcuFormatting, road_DE, RoadInGermany);
BENCHMARK_CAPTURE(PreferredChoice, vehicle_fuel_GB, FuelInTheUk);
BENCHMARK_CAPTURE(IcuFormatting, vehicle_fuel_GB, FuelInTheUk);

void MixedSplit(benchmark::State &state)
{
    const Converter converter;
    const Value value(1.8, Meter);
    const QList<Unit> units{converter.unit(Foot), converter.unit(Inch)};
    for (auto _ : state)
        benchmark::DoNotOptimize(MixedValue(value, units));
}
BENCHMARK(MixedSplit);

} // namespace

int main(int argc, char **argv)
{
    return TesmaraBench::runBenchmarks(argc, argv);
}
