// The shared data behind a Value.
#pragma once

#include <tesmara/value.h>

#include "unit_p.h"

#include <QSharedData>

namespace Tesmara
{

class ValuePrivate : public QSharedData
{
public:
    ValuePrivate(double number, const Unit &unit)
        : number(number)
        , unit(unit)
    {
    }
    ValuePrivate(const ValuePrivate &other)
        : QSharedData(other)
        , number(other.number)
        , unit(other.unit)
    {
    }
    virtual ~ValuePrivate();

    static const ValuePrivate *get(const Value &value) { return value.d.constData(); }
    // A value on new data, made in one call: conversions make one each.
    static Value make(double number, const Unit &unit);

    double number;
    // A unit of the registry, which outlives the value, takes no count (see Unit).
    const Unit unit;

private:
    static Value adopt(ValuePrivate *data);
};

} // namespace Tesmara
