// The data behind a MixedValue, and the split that fills it.
#pragma once

#include <tesmara/mixedvalue.h>

#include <QSharedData>

namespace Tesmara
{

class MixedValuePrivate : public QSharedData
{
public:
    Value value;
    QList<Unit> units;
    QList<Value> parts;
    int decimals = 0;
};

} // namespace Tesmara
