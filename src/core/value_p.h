// The shared data behind a Value.
#pragma once

#include <tesmara/converter.h>
#include <tesmara/value.h>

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
    // A detached copy takes its own handle on the registry, which shares the same data.
    ValuePrivate(const ValuePrivate &other)
        : QSharedData(other)
        , number(other.number)
        , unit(other.unit)
    {
    }
    virtual ~ValuePrivate();

    double number;
    Unit unit;
    Converter converter;
};

} // namespace Tesmara
