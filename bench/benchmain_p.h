// The main of every benchmark program: runs the benchmarks the command line
// selects and fails when one of them reported an error, so that a run in CI
// (which asserts no timing) still catches a benchmark that stopped working.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace TesmaraBench
{

class ErrorCountingReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only for a terminal, as the library's own reporter does.
    ErrorCountingReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            errors += run.error_occurred ? 1 : 0;
        ConsoleReporter::ReportRuns(runs);
    }
    int errors = 0;
};

inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors == 0 ? 0 : 1;
}

} // namespace TesmaraBench
