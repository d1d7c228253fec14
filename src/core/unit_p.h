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

    // Points the null handle at the data of unit for a holder that keeps the
    // registry alive by itself (a value, through its converter): a unit that
    // the registry holds needs no count of its own then; any other unit is
    // counted. The holder gives the handle up with releaseHeld() while it
    // still holds the registry.
    static void hold(Unit &handle, const Unit &unit)
    {
        UnitPrivate *data = unit.d.data();
        if (data && !data->heldByRegistry)
            data->ref.ref();
        handle.d = QExplicitlySharedDataPointer<UnitPrivate>(data, QAdoptSharedDataTag());
    }
    static void releaseHeld(Unit &handle)
    {
        if (handle.d && handle.d->heldByRegistry)
            handle.d.take();
    }

    // symbol, description, synonyms and the names, each ended by a NUL, in one
    // allocation that the four share (see unit.cpp).
    struct Texts {
        QString symbol;
        QString description;
        QString synonyms;
    };
    // The three texts decoded from UTF-8 straight into that layout; handed to
    // the constructor, they are kept as they are instead of copied again.
    static Texts packedUtf8(const char *symbol, const char *description, const char *synonyms);

    // Calls f with each name of the synonyms (split at ';', empty ones left
    // out), as views on the unit's text buffer, which ends each with a NUL.
    template<typename F>
    void forEachName(F f) const;

    const CategoryId categoryId;
    const UnitId id;

private:
    UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, Texts &&texts,
                const LocalizedString &symbolFormat, const LocalizedString &realFormat,
                const LocalizedString &integerFormat);
    static Texts packed(const QString &symbol, const QString &description, const QString &synonyms);
public:
    // A string on a stretch of the unit's text buffer (a name), sharing it.
    QString shared(QStringView text) const;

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
    // Set on each unit of the registry while it is built, before any other
    // thread can see the unit, and never cleared: the registry keeps these
    // units for as long as it lives itself.
    bool heldByRegistry = false;
};

template<typename F>
void UnitPrivate::forEachName(F f) const
{
    if (synonyms.isEmpty())
        return;
    // The names follow the synonyms' terminating NUL: the synonyms again, with
    // a NUL for each ';'.
    const QChar *p = synonyms.constData() + synonyms.size() + 1;
    const QChar *const end = p + synonyms.size();
    while (p < end) {
        const QChar *name = p;
        while (p < end && !p->isNull())
            ++p;
        if (p > name)
            f(QStringView(name, p - name));
        ++p;
    }
}

} // namespace Tesmara
