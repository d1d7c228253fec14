// The shared data behind a UnitCategory and the builders' registration interface.
#pragma once

#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QMutex>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace Tesmara
{

// An ordered map from Key to Unit as a sorted array: a fraction of the memory
// of a tree, one allocation, and a binary search over adjacent entries.
// Insertions append; the array is sorted (a later entry for a key replacing an
// earlier one) when the builder is done, or at the first lookup after an
// insertion, under a lock, so that lookups from several threads stay safe.
template<typename Key>
class UnitIndex
{
public:
    struct Entry {
        Key key;
        Unit unit;
    };
    class const_iterator
    {
    public:
        explicit const_iterator(const Entry *entry)
            : m_entry(entry)
        {
        }
        const Key &key() const { return m_entry->key; }
        const Unit &value() const { return m_entry->unit; }
        const_iterator &operator++()
        {
            ++m_entry;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_entry == other.m_entry; }
        bool operator!=(const const_iterator &other) const { return m_entry != other.m_entry; }

    private:
        const Entry *m_entry;
    };

    UnitIndex() = default;
    UnitIndex(const UnitIndex &) = delete;
    UnitIndex &operator=(const UnitIndex &) = delete;

    void insert(const Key &key, const Unit &unit)
    {
        if (m_sorted.load(std::memory_order_relaxed) && !m_entries.isEmpty() && !(m_entries.constLast().key < key))
            m_sorted.store(false, std::memory_order_relaxed);
        m_entries.append({key, unit});
    }
    // Sorts now and gives back the spare capacity; for builders that are done.
    void finish()
    {
        sort();
        m_entries.squeeze();
    }

    const_iterator cbegin() const { return const_iterator(sorted().constData()); }
    const_iterator cend() const { return const_iterator(sorted().constData() + m_entries.size()); }
    const_iterator constFind(const Key &key) const
    {
        const QList<Entry> &entries = sorted();
        const Entry *end = entries.constData() + entries.size();
        const Entry *found = std::lower_bound(entries.constData(), end, key,
                                              [](const Entry &entry, const Key &k) { return entry.key < k; });
        return const_iterator(found != end && !(key < found->key) ? found : end);
    }
    bool contains(const Key &key) const { return constFind(key) != cend(); }
    Unit value(const Key &key) const
    {
        const const_iterator it = constFind(key);
        return it == cend() ? Unit() : it.value();
    }
    qsizetype size() const { return sorted().size(); }
    QList<Key> keys() const
    {
        QList<Key> result;
        result.reserve(size());
        for (const Entry &entry : sorted())
            result.append(entry.key);
        return result;
    }

private:
    const QList<Entry> &sorted() const
    {
        if (!m_sorted.load(std::memory_order_acquire))
            const_cast<UnitIndex *>(this)->sort();
        return m_entries;
    }
    void sort()
    {
        const std::lock_guard<QBasicMutex> locker(m_sorting);
        if (m_sorted.load(std::memory_order_relaxed))
            return;
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry &a, const Entry &b) { return a.key < b.key; });
        // Of equal keys the last registered stays.
        auto out = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            const auto next = it + 1;
            if (next != m_entries.end() && !(it->key < next->key))
                continue;
            if (out != it)
                *out = std::move(*it);
            ++out;
        }
        m_entries.erase(out, m_entries.end());
        m_sorted.store(true, std::memory_order_release);
    }

    QList<Entry> m_entries;
    std::atomic<bool> m_sorted{true};
    QBasicMutex m_sorting;
};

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
    // Called when a builder is done: sorts the indexes and trims the lists.
    void finishRegistration();

    static UnitCategoryPrivate *get(const UnitCategory &category) { return category.d.data(); }

    const CategoryId id;
    const QString name;
    const QString description;
    Unit defaultUnit;
    UnitIndex<QString> unitsByName;
    UnitIndex<UnitId> unitsById;
    QList<Unit> units;
    QList<Unit> mostCommonUnits;
};

} // namespace Tesmara
