// The loops under every conversion of an array: results[i] = f(values[i]),
// alone or with a count of the elements outside a range, and that count
// alone, written so that compilers
// turn them into vector instructions, and on x86-64 (with GCC or Clang) built
// for AVX2 and AVX-512 too, the widest that the processor has taken at each call.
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

// The number of elements for which f holds.
template<typename F>
inline std::size_t countElements(const double *values, std::size_t count, F f)
{
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i)
        found += std::size_t(f(values[i]));
    return found;
}

// mapDisjointElements(), which also counts the elements for which
// outside(values[i]) holds, in the same pass.
template<typename F, typename G>
inline std::size_t mapDisjointElementsCounting(const double *__restrict values, double *__restrict results,
                                               std::size_t count, F f, G outside)
{
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = f(values[i]);
        found += std::size_t(outside(values[i]));
    }
    return found;
}

#ifdef TESMARA_HAVE_VECTOR_DISPATCH
enum class VectorUnits { Baseline, Avx2, Avx512 };
// What the processor (and the system, which must save the wider registers) has.
VectorUnits widestVectorUnits();

template<typename F>
__attribute__((target("avx2"))) void mapElementsAvx2(const double *values, double *results, std::size_t count, F f)
{
    mapElements(values, results, count, f);
}

template<typename F>
__attribute__((target("avx512f"))) void mapElementsAvx512(const double *values, double *results, std::size_t count,
                                                          F f)
{
    mapElements(values, results, count, f);
}

template<typename F>
__attribute__((target("avx2"))) std::size_t countElementsAvx2(const double *values, std::size_t count, F f)
{
    return countElements(values, count, f);
}

template<typename F>
__attribute__((target("avx512f"))) std::size_t countElementsAvx512(const double *values, std::size_t count, F f)
{
    return countElements(values, count, f);
}

template<typename F, typename G>
__attribute__((target("avx2"))) std::size_t mapDisjointElementsCountingAvx2(const double *values, double *results,
                                                                             std::size_t count, F f, G outside)
{
    return mapDisjointElementsCounting(values, results, count, f, outside);
}

template<typename F, typename G>
__attribute__((target("avx512f"))) std::size_t mapDisjointElementsCountingAvx512(const double *values, double *results,
                                                                                 std::size_t count, F f, G outside)
{
    return mapDisjointElementsCounting(values, results, count, f, outside);
}
#endif

// mapElements() in the widest vectors there are. Packed multiplications,
// divisions, additions and subtractions round each element as the scalar
// ones do, so every version gives the same bits.
template<typename F>
inline void mapElementsWidest(const double *values, double *results, std::size_t count, F f)
{
#ifdef TESMARA_HAVE_VECTOR_DISPATCH
    switch (widestVectorUnits()) {
    case VectorUnits::Avx512:
        mapElementsAvx512(values, results, count, f);
        return;
    case VectorUnits::Avx2:
        mapElementsAvx2(values, results, count, f);
        return;
    case VectorUnits::Baseline:
        break;
    }
#endif
    mapElements(values, results, count, f);
}

// countElements() in the widest vectors there are.
template<typename F>
inline std::size_t countElementsWidest(const double *values, std::size_t count, F f)
{
#ifdef TESMARA_HAVE_VECTOR_DISPATCH
    switch (widestVectorUnits()) {
    case VectorUnits::Avx512:
        return countElementsAvx512(values, count, f);
    case VectorUnits::Avx2:
        return countElementsAvx2(values, count, f);
    case VectorUnits::Baseline:
        break;
    }
#endif
    return countElements(values, count, f);
}

// mapDisjointElementsCounting() in the widest vectors there are.
template<typename F, typename G>
inline std::size_t mapDisjointElementsCountingWidest(const double *values, double *results, std::size_t count, F f,
                                                     G outside)
{
#ifdef TESMARA_HAVE_VECTOR_DISPATCH
    switch (widestVectorUnits()) {
    case VectorUnits::Avx512:
        return mapDisjointElementsCountingAvx512(values, results, count, f, outside);
    case VectorUnits::Avx2:
        return mapDisjointElementsCountingAvx2(values, results, count, f, outside);
    case VectorUnits::Baseline:
        break;
    }
#endif
    return mapDisjointElementsCounting(values, results, count, f, outside);
}

} // namespace Tesmara
