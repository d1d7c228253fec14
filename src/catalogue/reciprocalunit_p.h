// Units that measure the reciprocal of their category's default unit, such as
// distance per volume against volume per distance, or a pace (time per
// distance) against a speed.
#pragma once

#include "../core/unit_p.h"

#include <utility>

namespace Tesmara
{

// A reciprocal unit times the same amount in the default unit is always its
// factor, so one division serves both directions. The proportional form is
// the default unit of such a category, converted by the same class.
class ReciprocalUnitPrivate final : public FormulaUnitPrivate<ReciprocalUnitPrivate>
{
public:
    ReciprocalUnitPrivate(Parts &&parts, bool reciprocal)
        : FormulaUnitPrivate(std::move(parts))
        , reciprocal(reciprocal)
    {
    }

    double toDefault(double value) const override
    {
        return reciprocal ? multiplier() / value : value * multiplier();
    }
    double fromDefault(double value) const override
    {
        return reciprocal ? multiplier() / value : value / multiplier();
    }

    const bool reciprocal;
};

inline UnitPrivate *makeProportional(UnitBlock &block, UnitPrivate::Parts &&parts)
{
    return new (block) ReciprocalUnitPrivate(std::move(parts), false);
}

inline UnitPrivate *makeReciprocal(UnitBlock &block, UnitPrivate::Parts &&parts)
{
    return new (block) ReciprocalUnitPrivate(std::move(parts), true);
}

} // namespace Tesmara
