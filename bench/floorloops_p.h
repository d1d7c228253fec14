// What the machine does on its own, the floors that conversions are measured
// against. floorloops.cpp is built without vector instructions (see
// CMakeLists.txt), so that the loop is the plain scalar one.
#pragma once

#include <cstddef>

namespace TesmaraBench
{

// value * multiplier / divisor, for a call through a function pointer.
double multiplyThenDivide(double value, double multiplier, double divisor);

// results[i] = values[i] * multiplier / divisor, one element at a time.
void multiplyThenDivideScalarLoop(const double *values, double *results, std::size_t count, double multiplier,
                                  double divisor);

} // namespace TesmaraBench
