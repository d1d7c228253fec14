#include "factorconversion_p.h"

namespace Tesmara
{

// Scaling by a power of two is exact while the result stays normal, so these
// steps round as the plain ones do wherever those neither overflow nor
// underflow; only a subnormal answer may round twice.
double convertByScaledFactors(double value, double multiplier, double divisor)
{
    if (!std::isnormal(multiplier) || !std::isnormal(divisor))
        return finiteAnswer(value, value * multiplier / divisor);
    int valueExponent = 0;
    int multiplierExponent = 0;
    int divisorExponent = 0;
    const double valueSignificand = std::frexp(value, &valueExponent);
    const double multiplierSignificand = std::frexp(multiplier, &multiplierExponent);
    const double divisorSignificand = std::frexp(divisor, &divisorExponent);
    const double significand = valueSignificand * multiplierSignificand / divisorSignificand;
    return finiteAnswer(value, std::ldexp(significand, valueExponent + multiplierExponent - divisorExponent));
}

} // namespace Tesmara
