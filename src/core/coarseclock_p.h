// A monotonic clock of a few milliseconds' resolution, for waits of about a
// second on paths that run with every conversion: Linux's
// CLOCK_MONOTONIC_COARSE costs a fifth of the precise clock's read. Elsewhere
// it is the standard steady clock.
#pragma once

#include <chrono>

#include <time.h>

namespace Tesmara
{

struct CoarseClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CoarseClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept
    {
#ifdef CLOCK_MONOTONIC_COARSE
        struct timespec time;
        if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &time) == 0)
            return time_point(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
#endif
        return time_point(std::chrono::duration_cast<duration>(std::chrono::steady_clock::now().time_since_epoch()));
    }
};

} // namespace Tesmara
