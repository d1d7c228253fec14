#include "factorarrays_p.h"

#include "elementwise_p.h"

// Packed multiplications and divisions round each element as the scalar ones
// do, so the vector loops give the scalar loop's bits. Where the compiler can
// make several versions of a function and have the loader pick the one for
// the processor (an ifunc), the loops come in the widest vectors too. Those
// versions are local to this file: GCC exports an ifunc whatever the
// visibility, so the functions of the header call them.
#if defined(TESMARA_HAVE_TARGET_CLONES)
#define TESMARA_WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define TESMARA_WIDEST_VECTORS
#endif

namespace Tesmara
{

namespace
{

TESMARA_WIDEST_VECTORS
void multiplyThenDivideLoop(const double *values, double *results, std::size_t count, double multiplier,
                            double divisor)
{
    mapElements(values, results, count, [multiplier, divisor](double value) { return value * multiplier / divisor; });
}

TESMARA_WIDEST_VECTORS
void multiplyLoop(const double *values, double *results, std::size_t count, double multiplier)
{
    mapElements(values, results, count, [multiplier](double value) { return value * multiplier; });
}

TESMARA_WIDEST_VECTORS
void divideLoop(const double *values, double *results, std::size_t count, double divisor)
{
    mapElements(values, results, count, [divisor](double value) { return value / divisor; });
}

} // namespace

void multiplyThenDivide(const double *values, double *results, std::size_t count, double multiplier,
                        double divisor)
{
    multiplyThenDivideLoop(values, results, count, multiplier, divisor);
}

void multiplyEach(const double *values, double *results, std::size_t count, double multiplier)
{
    multiplyLoop(values, results, count, multiplier);
}

void divideEach(const double *values, double *results, std::size_t count, double divisor)
{
    divideLoop(values, results, count, divisor);
}

} // namespace Tesmara
