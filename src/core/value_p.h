// The shared data behind a Value.
#pragma once

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <QSharedData>

#include <cstddef>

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

    // Values are made and dropped at a high rate (every conversion makes
    // one), so each thread keeps a few freed blocks for the next ones.
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);

    static const ValuePrivate *get(const Value &value) { return value.d.constData(); }
    // A value on new data, adopted with its count already at one: no other
    // handle can see the data yet, so no atomic increment is needed.
    static Value make(double number, const Unit &unit)
    {
        auto *data = new ValuePrivate(number, unit);
        data->ref.storeRelaxed(1);
        Value value;
        value.d = QSharedDataPointer<ValuePrivate>(data, QAdoptSharedDataTag());
        return value;
    }

    double number;
    Unit unit;
    Converter converter;
};

} // namespace Tesmara
