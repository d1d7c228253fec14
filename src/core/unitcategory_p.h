// The shared data behind a UnitCategory and the builders' registration interface.
#pragma once

#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QList>
#include <QMap>
#include <QSharedData>
#include <QString>

#include <chrono>

namespace Tesmara
{

class UnitCategoryPrivate : public QSharedData
{
public:
    UnitCategoryPrivate(CategoryId id, const QString &name, const QString &description);
    UnitCategoryPrivate(const UnitCategoryPrivate &) = delete;
    UnitCategoryPrivate &operator=(const UnitCategoryPrivate &) = delete;
    virtual ~UnitCategoryPrivate();

    // The conversion proper: source toDefault, then target fromDefault. The
    // handle has already checked that both units belong to this category.
    virtual Value convert(const Value &value, const Unit &toUnit);
    virtual bool hasOnlineConversionTable() const;
    virtual UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod);

    // Registration, used while a builder fills the category.
    void addUnit(const Unit &unit);
    void addCommonUnit(const Unit &unit);
    void addDefaultUnit(const Unit &unit);

    static UnitCategoryPrivate *get(const UnitCategory &category) { return category.d.data(); }

    const CategoryId id;
    const QString name;
    const QString description;
    Unit defaultUnit;
    QMap<QString, Unit> unitsByName;
    QMap<UnitId, Unit> unitsById;
    QList<Unit> units;
    QList<Unit> mostCommonUnits;
};

} // namespace Tesmara
