// The process-wide registry of categories behind every Converter.
#pragma once

#include <tesmara/converter.h>

#include <QMap>
#include <QSharedData>

namespace Tesmara
{

class ConverterPrivate : public QSharedData
{
public:
    ConverterPrivate();

    QMap<CategoryId, UnitCategory> categories;
};

} // namespace Tesmara
