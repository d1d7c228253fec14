// The conversion of one number between two units that convert by their
// factors alone: value * multiplier / divisor, in that order. Where the
// product would leave the range of normal doubles (1e300 pc in ly), the steps
// run on the significands with the exponents apart, so that an answer within
// the range comes out as it would with an exponent of any size; everywhere
// else they are the plain two steps, to the bit.
#pragma once

#include <cmath>
#include <limits>

namespace Tesmara
{

// The answer of a conversion of value: NaN, no answer, where a finite amount
// came out beyond the range of doubles, rather than an infinity that would
// pass for one. NaN and the infinities themselves convert arithmetically.
inline double finiteAnswer(double value, double answer)
{
    return std::isinf(answer) && std::isfinite(value) ? std::numeric_limits<double>::quiet_NaN() : answer;
}

// The two steps on the significands, scaled by the exponents at the end.
double convertByScaledFactors(double value, double multiplier, double divisor);

inline double convertByFactors(double value, double multiplier, double divisor)
{
    const double product = value * multiplier;
    if (std::isnormal(product))
        return finiteAnswer(value, product / divisor);
    if (value == 0.0 || !std::isfinite(value))
        return product / divisor;
    return convertByScaledFactors(value, multiplier, divisor);
}

} // namespace Tesmara
