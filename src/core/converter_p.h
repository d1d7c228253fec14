// The process-wide registry of categories behind every Converter.
#pragma once

#include <tesmara/converter.h>

#include <QHash>
#include <QMap>
#include <QSharedData>

namespace Tesmara
{

class ConverterPrivate : public QSharedData
{
public:
    ConverterPrivate();

    QMap<CategoryId, UnitCategory> categories;

    // Indexes over every category, built once with the registry. Each holds what
    // a walk through the categories in ascending id would find first, so a lookup
    // costs one hash probe whatever the category.
    struct NameEntry {
        Unit firstValidUnit;
        UnitCategory firstCategory;
    };
    QHash<QString, NameEntry> byName;
    QHash<UnitId, Unit> byId;

private:
    void buildIndexes();
};

} // namespace Tesmara
