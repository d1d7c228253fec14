// The loop under every conversion of an array: results[i] = f(values[i]),
// written so that compilers turn it into vector instructions.
#pragma once

#include <cstddef>

namespace Tesmara
{

// The two arrays do not overlap.
template<typename F>
inline void mapDisjointElements(const double *__restrict values, double *__restrict results, std::size_t count,
                                F f)
{
    for (std::size_t i = 0; i < count; ++i)
        results[i] = f(values[i]);
}

// results is values itself or an array that does not overlap it; the two
// cases have loops of their own, so that neither waits on a test of overlap.
template<typename F>
inline void mapElements(const double *values, double *results, std::size_t count, F f)
{
    if (values != results) {
        mapDisjointElements(values, results, count, f);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        results[i] = f(results[i]);
}

} // namespace Tesmara
