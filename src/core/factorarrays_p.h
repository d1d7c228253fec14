// The array loops of units that convert by their factors alone: each element
// multiplied by one factor and divided by another, in that order, as the
// conversion of a single number does (convertByFactors(), with its answers
// beyond the range of doubles). results is values itself or an array that
// does not overlap it.
#pragma once

#include <cstddef>

namespace Tesmara
{

void multiplyThenDivide(const double *values, double *results, std::size_t count, double multiplier,
                        double divisor);
void multiplyEach(const double *values, double *results, std::size_t count, double multiplier);
void divideEach(const double *values, double *results, std::size_t count, double divisor);

} // namespace Tesmara
