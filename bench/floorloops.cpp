/*
 * Multiplies and then divides, for one number or a whole array.
 */
#include "floorloops_p.h"

namespace TesmaraBench
{

double multiplyThenDivide(double value, double multiplier, double divisor)
{
    // The product comes first: 6 * 2 / 4 passes through 12.
    return value * multiplier / divisor;
}

void multiplyThenDivideScalarLoop(const double *values, double *results, std::size_t count, double multiplier,
                                  double divisor)
{
    // A zero count touches neither array; results may equal values.
    for (std::size_t i = 0; i < count; ++i)
        results[i] = values[i] * multiplier / divisor;
}

} // namespace TesmaraBench
