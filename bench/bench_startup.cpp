// What a client pays once per process: the registry build behind the first
// Converter (with and without a catalogue of another language), the heap the
// registry keeps, and the command-line converter from start to answer. Each
// iteration starts a new process, so every measurement is a first one.
#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

// The environment of this process without the variables that pick a language,
// plus the given ones.
std::vector<std::string> environmentWith(const std::vector<std::string> &settings)
{
    static const char *const dropped[] = {"LANGUAGE=", "LANG=", "LC_"};
    std::vector<std::string> result;
    for (char **variable = environ; *variable; ++variable) {
        bool keep = true;
        for (const char *prefix : dropped)
            keep = keep && std::strncmp(*variable, prefix, std::strlen(prefix)) != 0;
        if (keep)
            result.emplace_back(*variable);
    }
    result.insert(result.end(), settings.begin(), settings.end());
    result.emplace_back("FENRO5TESMARA_NO_DOWNLOAD=1");
    return result;
}

std::vector<char *> pointersTo(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program, collects its standard output and waits for its end;
// false when it could not start or did not exit with 0.
bool run(std::vector<std::string> arguments, std::vector<std::string> environment, std::string *output)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_addclose(&actions, channel[1]);
    std::vector<char *> argv = pointersTo(arguments);
    std::vector<char *> envp = pointersTo(environment);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    output->clear();
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        output->append(buffer, std::size_t(n));
    close(channel[0]);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Language { CLocale, NoCatalogue, GermanCatalogue, GermanByLocaleName };

// The time the child reports for its first Converter; the heap it reports is
// averaged into the counter heap_bytes.
void FirstConverter(benchmark::State &state, Language language)
{
    std::vector<std::string> arguments{TESMARA_BENCH_FIRSTCONVERTER};
    std::vector<std::string> settings;
    switch (language) {
    case Language::CLocale:
        settings = {"LC_ALL=C"};
        break;
    case Language::NoCatalogue:
        // German is asked for, but the folder has no catalogue.
        settings = {"LC_ALL=C.UTF-8", "LANGUAGE=de"};
        arguments.emplace_back(TESMARA_BENCH_DATADIR "/no-catalogues");
        break;
    case Language::GermanCatalogue:
        settings = {"LC_ALL=C.UTF-8", "LANGUAGE=de"};
        arguments.emplace_back(TESMARA_BENCH_LOCALEDIR);
        break;
    case Language::GermanByLocaleName:
        // As a desktop's "de_DE.UTF-8" asks for it, found in the "de" folder.
        settings = {"LC_ALL=C.UTF-8", "LANGUAGE=de_DE.UTF-8"};
        arguments.emplace_back(TESMARA_BENCH_LOCALEDIR);
        break;
    }
    const std::vector<std::string> environment = environmentWith(settings);
    double heapBytes = 0;
    std::string output;
    for (auto _ : state) {
        if (!run(arguments, environment, &output)) {
            state.SkipWithError("bench_firstconverter failed");
            return;
        }
        long long nanoseconds = 0;
        unsigned long long heap = 0;
        int translated = -1;
        std::sscanf(output.c_str(), "%lld %llu %d", &nanoseconds, &heap, &translated);
        if (translated != (language == Language::GermanCatalogue || language == Language::GermanByLocaleName)) {
            state.SkipWithError("the registry is not in the language asked for");
            return;
        }
        state.SetIterationTime(double(nanoseconds) * 1e-9);
        heapBytes += double(heap);
    }
    state.counters["heap_bytes"] = benchmark::Counter(heapBytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(FirstConverter, c_locale, Language::CLocale)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstConverter, no_catalogue, Language::NoCatalogue)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstConverter, german_catalogue, Language::GermanCatalogue)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The first amount a process formats by QLocale in a language (German, the
// benchmarks' catalogue) while it runs in the C locale: the catalogue found,
// mapped and read, the format looked up.
void FirstUseOfLanguage(benchmark::State &state)
{
    const std::vector<std::string> arguments{TESMARA_BENCH_FIRSTCONVERTER, TESMARA_BENCH_LOCALEDIR};
    const std::vector<std::string> environment = environmentWith({"LC_ALL=C"});
    std::string output;
    for (auto _ : state) {
        long long nanoseconds = -1;
        if (!run(arguments, environment, &output)
            || std::sscanf(output.c_str(), "%*s %*s %*s %lld", &nanoseconds) != 1) {
            state.SkipWithError("bench_firstconverter failed");
            return;
        }
        state.SetIterationTime(double(nanoseconds) * 1e-9);
    }
}
BENCHMARK(FirstUseOfLanguage)->Name("FirstUseOfLanguage/german_by_locale")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstConverter, german_catalogue_by_locale_name, Language::GermanByLocaleName)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Each iteration starts the program in the C.UTF-8 locale and times it from
// the start to its exit; it must succeed and, when `expected` is given, print
// exactly that.
void timeRuns(benchmark::State &state, const std::vector<std::string> &arguments, const char *expected,
              const char *error)
{
    const std::vector<std::string> environment = environmentWith({"LC_ALL=C.UTF-8"});
    std::string output;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = run(arguments, environment, &output);
        const auto end = std::chrono::steady_clock::now();
        if (!ok || (expected && output != expected)) {
            state.SkipWithError(error);
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

#ifdef TESMARA_BENCH_TOOL
// `tesmara 5 km mi` from the start of the process to its answer and exit.
void ToolConvertsFiveKmToMiles(benchmark::State &state)
{
    const std::vector<std::string> arguments{TESMARA_BENCH_TOOL, "5", "km", "mi"};
    timeRuns(state, arguments, "3.10686 miles\n", "tesmara 5 km mi did not answer 3.10686 miles");
}
BENCHMARK(ToolConvertsFiveKmToMiles)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

// Programs that do nothing, started the same way: the floors of the above.
// /bin/true, a QCoreApplication, a QCoreApplication that loads the library,
// and the library loaded without an application object, as the command runs.
void EmptyProcess(benchmark::State &state, const char *program)
{
    timeRuns(state, {program}, nullptr, "the program failed");
}
BENCHMARK_CAPTURE(EmptyProcess, true, "/bin/true")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EmptyProcess, qt_core_application, TESMARA_BENCH_EMPTYQT)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EmptyProcess, qt_core_application_with_library, TESMARA_BENCH_EMPTYLIBRARY)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EmptyProcess, library_without_application, TESMARA_BENCH_EMPTYLIBRARY_NOAPP)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return TesmaraBench::runBenchmarks(argc, argv);
}
