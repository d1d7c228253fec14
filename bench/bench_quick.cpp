// The QML module's UnitModel of every unit, filtered as a search box filters
// it: each keystroke sets the filter text to the next prefix, for every one-,
// two- and three-letter prefix of the units' lookup names. The budget is 1 ms
// a keystroke; budget_ratio is the mean against it and worst_ratio the
// slowest prefix (the least of three tries) against it. The model alone,
// without a view that would make delegates for the rows.
#include "unitmodel.h"

#include <tesmara/converter.h>

#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <chrono>

using namespace Tesmara;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr double BudgetSeconds = 1e-3;

// The distinct prefixes of that length of every lookup name, letter case aside.
QStringList prefixesOfLength(int length)
{
    QSet<QString> prefixes;
    for (const UnitCategory &category : Converter().categories()) {
        for (const QString &name : category.allUnits()) {
            if (name.size() >= length)
                prefixes.insert(name.left(length).toCaseFolded());
        }
    }
    QStringList sorted = prefixes.values();
    sorted.sort();
    return sorted;
}

double secondsOf(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The slowest prefix, each timed as the least of three keystrokes from an empty field.
double worstSeconds(Quick::UnitModel &model, const QStringList &prefixes)
{
    double worst = 0;
    for (const QString &prefix : prefixes) {
        double best = 1e9;
        for (int attempt = 0; attempt < 3; ++attempt) {
            model.setFilterText(QString());
            const Clock::time_point start = Clock::now();
            model.setFilterText(prefix);
            best = std::min(best, secondsOf(Clock::now() - start));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

void FilterAllUnits(benchmark::State &state)
{
    const QStringList prefixes = prefixesOfLength(int(state.range(0)));
    Quick::UnitModel model;
    // The rows are made when first read, the reader's names at the first
    // completion: both before the clock runs.
    benchmark::DoNotOptimize(model.rowCount());
    model.setFilterText(QStringLiteral("k"));
    qsizetype next = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        model.setFilterText(prefixes.at(next));
        benchmark::DoNotOptimize(model.rowCount());
        next = (next + 1) % prefixes.size();
    }
    const double mean = secondsOf(Clock::now() - start) / double(state.iterations());
    state.counters["prefixes"] = double(prefixes.size());
    state.counters["budget_ratio"] = mean / BudgetSeconds;
    state.counters["worst_ratio"] = worstSeconds(model, prefixes) / BudgetSeconds;
}
BENCHMARK(FilterAllUnits)->Name("FilterAllUnits/prefix_letters")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return TesmaraBench::runBenchmarks(argc, argv);
}
