// Values made on one thread and destroyed on another, for a while: 30 seconds
// unless --duration=SECONDS says otherwise (CI's brief run passes a fraction
// of a second). A producer thread converts amounts into batches of values
// and a consumer thread drops them, so that every value goes back to the
// heap from a thread other than the one that made it; the resident set
// measured early in the run and at its end shows whether memory stays
// bounded.
#include <tesmara/converter.h>

#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace Tesmara;

namespace
{

double durationSeconds = 30;

// The resident set of the process in MiB, from /proc/self/statm; 0 where there is none.
double residentMiB()
{
    long pages = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%*d %ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Batches of values from the producer to the consumer; the producer waits
// while the consumer is this many batches behind.
class Batches
{
public:
    static constexpr std::size_t Capacity = 64;

    void push(std::vector<Value> &&batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_batches.size() < Capacity; });
        m_batches.push_back(std::move(batch));
        m_changed.notify_all();
    }
    void close()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }
    // False once the producer is done and every batch was taken.
    bool pop(std::vector<Value> &batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_closed || !m_batches.empty(); });
        if (m_batches.empty())
            return false;
        batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_changed.notify_all();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<Value>> m_batches;
    bool m_closed = false;
};

void ValuesDroppedOnAnotherThread(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const Converter converter;
    const Unit kilometer = converter.unit(Kilometer);
    const Unit mile = converter.unit(Mile);
    const auto duration = std::chrono::duration<double>(durationSeconds);
    double early = 0;
    std::uint64_t made = 0;
    for (auto _ : state) {
        Batches batches;
        const Clock::time_point start = Clock::now();
        std::thread producer([&] {
            bool measuredEarly = false;
            for (Clock::time_point now = start; now - start < duration; now = Clock::now()) {
                if (!measuredEarly && now - start >= duration / 10) {
                    early = residentMiB();
                    measuredEarly = true;
                }
                std::vector<Value> batch;
                batch.reserve(1000);
                for (int i = 0; i < 1000; ++i)
                    batch.push_back(Value(i * 0.5, kilometer).convertTo(mile));
                batches.push(std::move(batch));
                made += 1000;
            }
            batches.close();
        });
        std::thread consumer([&] {
            std::vector<Value> batch;
            while (batches.pop(batch))
                batch.clear();
        });
        producer.join();
        consumer.join();
    }
    state.counters["values"] = double(made);
    state.counters["resident_early_MiB"] = early;
    state.counters["resident_end_MiB"] = residentMiB();
}
BENCHMARK(ValuesDroppedOnAnotherThread)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Takes --duration=SECONDS out of the arguments before Google Benchmark sees them.
bool takeDuration(int &argc, char **argv)
{
    constexpr char Flag[] = "--duration=";
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], Flag, sizeof Flag - 1) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        char *end = nullptr;
        durationSeconds = std::strtod(argv[i] + sizeof Flag - 1, &end);
        if (*end != '\0' || !(durationSeconds > 0)) {
            std::fprintf(stderr, "%s: --duration wants a number of seconds\n", argv[0]);
            return false;
        }
    }
    argc = kept;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    if (!takeDuration(argc, argv))
        return 2;
    return TesmaraBench::runBenchmarks(argc, argv);
}
