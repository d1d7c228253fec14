// The shared data behind a Value.
#pragma once

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include "unit_p.h"

#include <QSharedData>

namespace Tesmara
{

class ValuePrivate : public QSharedData
{
public:
    // The converter keeps the registry alive, so a unit of the registry is not
    // counted by the value (see UnitPrivate::hold); every other unit is.
    ValuePrivate(double number, const Unit &unit)
        : number(number)
    {
        UnitPrivate::hold(this->unit, unit);
    }
    // A detached copy takes its own handle on the registry, which shares the same data.
    ValuePrivate(const ValuePrivate &other)
        : QSharedData(other)
        , number(other.number)
    {
        UnitPrivate::hold(unit, other.unit);
    }
    virtual ~ValuePrivate();

    static const ValuePrivate *get(const Value &value) { return value.d.constData(); }
    // A value on new data, made in one call: conversions make one each.
    static Value make(double number, const Unit &unit);
    // A value in the unit that its own converter finds under the key (a name
    // or an id); the converter builds the registry if this is its first use.
    template<typename Key>
    static Value lookUp(double number, const Key &key);

    double number;
    // Set only by the constructors, which follow the rule of UnitPrivate::hold.
    Unit unit;
    Converter converter;

private:
    static Value adopt(ValuePrivate *data);
};

} // namespace Tesmara
