// The shared data behind a Unit. The base class converts by a plain factor;
// the unit classes with formulas override the two conversions.
#pragma once

#include <tesmara/unit.h>

#include "localizedstring_p.h"

#include <QSharedData>
#include <QString>

#include <atomic>

namespace Tesmara
{
class UnitCategoryPrivate;

class UnitPrivate : public QSharedData
{
public:
    UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                const QString &description, const QString &synonyms, const LocalizedString &symbolFormat,
                const LocalizedString &realFormat, const LocalizedString &integerFormat);
    UnitPrivate(const UnitPrivate &) = delete;
    UnitPrivate &operator=(const UnitPrivate &) = delete;
    virtual ~UnitPrivate();

    virtual double toDefault(double value) const;
    virtual double fromDefault(double value) const;

    // The factor is atomic because exchange rates replace it while other
    // threads convert; relaxed loads compile to plain loads.
    double multiplier() const { return m_multiplier.load(std::memory_order_relaxed); }
    void setMultiplier(double multiplier) { m_multiplier.store(multiplier, std::memory_order_relaxed); }

    static UnitPrivate *get(const Unit &unit) { return unit.d.data(); }

    const CategoryId categoryId;
    const UnitId id;

private:
    std::atomic<double> m_multiplier;

public:
    const QString symbol;
    const QString description;
    const QString synonyms;
    const LocalizedString symbolFormat;
    const LocalizedString realFormat;
    const LocalizedString integerFormat;
    // Not owning: the registry keeps every category for the life of the process.
    UnitCategoryPrivate *category = nullptr;
};

} // namespace Tesmara
