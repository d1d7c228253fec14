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
    static const VectorUnits units = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f"))
            return VectorUnits::Avx512;
        return __builtin_cpu_supports("avx2") ? VectorUnits::Avx2 : VectorUnits::Baseline;
    }();
    return units;
}
#endif

// A block whose every number multiplies into the range of normal doubles runs
// the plain steps in vectors; any other block runs convertByFactors() on each
// number. The bounds leave a factor of two for their own rounding.
void multiplyThenDivide(const double *values, double *results, std::size_t count, double multiplier,
                        double divisor)
{
    const auto one = [multiplier, divisor](double value) { return convertByFactors(value, multiplier, divisor); };
    if (!std::isnormal(multiplier) || !std::isnormal(divisor)) {
        mapElements(values, results, count, one);
        return;
    }
    const double smallest = 2 * std::numeric_limits<double>::min() / std::abs(multiplier);
    const double largest = std::numeric_limits<double>::max() / 2 / std::abs(multiplier);
    constexpr std::size_t BlockSize = 512;
    for (std::size_t done = 0; done < count; done += BlockSize) {
        const std::size_t size = std::min(BlockSize, count - done);
        const double *block = values + done;
        const std::size_t outside = countElementsWidest(block, size, [smallest, largest](double value) {
            const double magnitude = std::abs(value);
            return !((magnitude >= smallest && magnitude < largest) || magnitude == 0.0);
        });
        if (outside != 0) {
            mapElements(block, results + done, size, one);
            continue;
        }
        mapElementsWidest(block, results + done, size, [multiplier, divisor](double value) {
            const double answer = value * multiplier / divisor;
            return std::abs(answer) <= std::numeric_limits<double>::max() ? answer
                                                                          : std::numeric_limits<double>::quiet_NaN();
        });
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
