#include "factorarrays_p.h"

#include "elementwise_p.h"
#include "factorconversion_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Each block runs the plain steps in vectors, unless one of its numbers has a
// product that would leave the range of normal doubles: that block runs
// convertByFactors() on each number. Into another array, the block is
// converted and counted in one pass, and converted once more if need be; in
// place, where the amounts are gone once converted, it is counted first. The
// range's bounds leave a factor of two for their own rounding.
void multiplyThenDivide(const double *values, double *results, std::size_t count, double multiplier,
                        double divisor)
{
    const auto one = [multiplier, divisor](double value) { return convertByFactors(value, multiplier, divisor); };
    if (!std::isnormal(multiplier) || !std::isnormal(divisor)) {
        mapElements(values, results, count, one);
        return;
    }
    const auto plain = [multiplier, divisor](double value) {
        const double answer = value * multiplier / divisor;
        return std::abs(answer) <= std::numeric_limits<double>::max() ? answer
                                                                      : std::numeric_limits<double>::quiet_NaN();
    };
    const double smallest = 2 * std::numeric_limits<double>::min() / std::abs(multiplier);
    const double largest = std::numeric_limits<double>::max() / 2 / std::abs(multiplier);
    const auto outside = [smallest, largest](double value) {
        const double magnitude = std::abs(value);
        // No branch, so that the loop stays vector code; NaN is outside.
        return (int(magnitude < smallest) | int(!(magnitude < largest))) & int(magnitude != 0.0);
    };
    constexpr std::size_t BlockSize = 512;
    for (std::size_t done = 0; done < count; done += BlockSize) {
        const std::size_t size = std::min(BlockSize, count - done);
        const double *block = values + done;
        double *converted = results + done;
        if (values != results) {
            if (mapDisjointElementsCountingWidest(block, converted, size, plain, outside) != 0)
                mapDisjointElements(block, converted, size, one);
        } else if (countElementsWidest(block, size, outside) == 0) {
            mapElementsWidest(converted, converted, size, plain);
        } else {
            mapElements(converted, converted, size, one);
        }
    }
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
