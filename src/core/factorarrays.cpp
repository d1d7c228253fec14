/*
 * Runs the factor loops over whole arrays, handing each operation as a small function to the
 * widest vector loop that the processor supports.
 */
#include "factorarrays_p.h"

#include "elementwise_p.h"

namespace Tesmara
{

#ifdef TESMARA_HAVE_VECTOR_DISPATCH
VectorUnits widestVectorUnits()
{
    // The processor is queried at the first call only; later calls read the stored answer.
    static const VectorUnits units = [] {
        __builtin_cpu_init();
        // Tested before AVX2, because a processor with both would otherwise get the narrower loop.
        if (__builtin_cpu_supports("avx512f"))
            return VectorUnits::Avx512;
        return __builtin_cpu_supports("avx2") ? VectorUnits::Avx2 : VectorUnits::Baseline;
    }();
    return units;
}
#endif

void multiplyThenDivide(const double *values, double *results, std::size_t count, double multiplier,
                        double divisor)
{
    mapElementsWidest(values, results, count,
                      [multiplier, divisor](double value) { return value * multiplier / divisor; });
}

void multiplyEach(const double *values, double *results, std::size_t count, double multiplier)
{
    mapElementsWidest(values, results, count, [multiplier](double value) { return value * multiplier; });
}

void divideEach(const double *values, double *results, std::size_t count, double divisor)
{
    mapElementsWidest(values, results, count, [divisor](double value) { return value / divisor; });
}

} // namespace Tesmara
