// What a server or a search box does on many threads at once, at 1 to N
// threads (N: the machine's hardware threads), beside this machine's floors
// in the same runs: an add to a variable of each thread's own, and an add to
// one counter that all of them share. items_per_second is the total speed of
// all threads; divided by the one-thread figure, it says how the work scales.
#include "currency/currencycategory_p.h"
#include "text/localizedstring_p.h"

#include <tesmara/conversion.h>
#include <tesmara/converter.h>

#include "benchmain_p.h"
#include "udunitspeer_p.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <thread>

using namespace Tesmara;

namespace
{

const int MaxThreads = int(std::max(1u, std::thread::hardware_concurrency()));

void onEveryThreadCount(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ThreadRange(1, MaxThreads)->UseRealTime();
}

void ThreadLocalAdd(benchmark::State &state)
{
    std::uint64_t counter = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(++counter);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ThreadLocalAdd)->Name("Floor/thread_local_add")->Apply(onEveryThreadCount);

std::atomic<std::uint64_t> sharedCounter{0};

void SharedAtomicAdd(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sharedCounter.fetch_add(1, std::memory_order_relaxed));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SharedAtomicAdd)->Name("Floor/shared_atomic_add")->Apply(onEveryThreadCount);

void ConvertByName(benchmark::State &state)
{
    const QString from = QStringLiteral("km");
    const QString to = QStringLiteral("mi");
    for (auto _ : state)
        benchmark::DoNotOptimize(Value(5.0, from).convertTo(to).number());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ConvertByName)->Name("ConvertByName/km_to_mi")->Apply(onEveryThreadCount);

// Value(x, km).convertTo(mi) with both units in hand.
void ConvertPreparedValue(benchmark::State &state)
{
    const Converter converter;
    const Unit kilometer = converter.unit(Kilometer);
    const Unit mile = converter.unit(Mile);
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(Value(number, kilometer).convertTo(mile));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ConvertPreparedValue)->Name("ConvertPreparedValue/km_to_mi")->Apply(onEveryThreadCount);

void ConvertCurrency(benchmark::State &state)
{
    const Converter converter;
    const Value euros(100.0, converter.unit(Eur));
    const Unit dollars = converter.unit(Usd);
    for (auto _ : state)
        benchmark::DoNotOptimize(euros.convertTo(dollars));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ConvertCurrency)->Name("ConvertCurrency/eur_to_usd_table_loaded")->Apply(onEveryThreadCount);

void ValueToString(benchmark::State &state)
{
    const Value value(2.5, Kilometer);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.toString());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ValueToString)->Name("ValueToString/real_source_language")->Apply(onEveryThreadCount);

// The same in German by QLocale on every thread, the process in the C locale:
// the catalogue and each message's translation are shared, read without a
// lock.
void ValueToStringInGerman(benchmark::State &state)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const Value value(2.5, Kilometer);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.toString(german));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ValueToStringInGerman)->Name("ValueToString/real_german_by_locale")->Apply(onEveryThreadCount);

// One Conversion shared by every thread.
const Conversion &sharedConversion()
{
    static const Conversion conversion(Converter().unit(Kilometer), Converter().unit(Mile));
    return conversion;
}

void PreparedOneNumber(benchmark::State &state)
{
    const Conversion &conversion = sharedConversion();
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(conversion.convert(number));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PreparedOneNumber)->Name("PreparedOneNumber/km_to_mi_shared")->Apply(onEveryThreadCount);

#ifdef TESMARA_BENCH_UDUNITS
// One converter shared by every thread.
void UdunitsOneNumber(benchmark::State &state, const cv_converter *converter)
{
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(cv_convert_double(converter, number));
    }
    state.SetItemsProcessed(state.iterations());
}
#endif

// A cache file of our own, written just now, so that the table loads and no
// download can start; the registry and the table are ready before the clock runs.
bool prepareRegistry(QTemporaryDir &dataHome)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    qputenv("FENRO5TESMARA_NO_DOWNLOAD", "1");
    QCoreApplication::setApplicationName(QStringLiteral("tesmara-bench"));
    const QString cache = cacheFilePath();
    QDir().mkpath(QFileInfo(cache).absolutePath());
    if (!QFile::copy(QStringLiteral(TESMARA_BENCH_DATADIR "/eurofxref-daily.xml"), cache))
        return false;
    const double dollars = Value(100.0, Eur).convertTo(Usd).number();
    return dollars > 0 && !sharedConversion().isNull();
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    qunsetenv("LANGUAGE");
    bindTranslationDirectory(QByteArrayLiteral(TESMARA_BENCH_LOCALEDIR));
    QTemporaryDir dataHome;
    if (!prepareRegistry(dataHome))
        return 1;
#ifdef TESMARA_BENCH_UDUNITS
    if (const TesmaraBench::UdunitsPeer *peer = TesmaraBench::UdunitsPeer::instance()) {
        benchmark::RegisterBenchmark("UdunitsOneNumber/km_to_mi_shared", UdunitsOneNumber, peer->kilometersToMiles())
            ->Apply(onEveryThreadCount);
    }
#endif
    return TesmaraBench::runBenchmarks(argc, argv);
}
