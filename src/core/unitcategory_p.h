// The shared data behind a UnitCategory and the builders' registration interface.
#pragma once

#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include "nametable_p.h"

#include <QMutex>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tesmara
{

// QString's order (UTF-16 code units, a prefix first) inline, for sorting
// thousands of names; other keys compare as they are.
template<typename Key>
inline bool keyLess(const Key &a, const Key &b)
{
    return a < b;
}
template<>
inline bool keyLess(const QString &a, const QString &b)
{
    return std::u16string_view(reinterpret_cast<const char16_t *>(a.constData()), size_t(a.size()))
        < std::u16string_view(reinterpret_cast<const char16_t *>(b.constData()), size_t(b.size()));
}

// An ordered map from Key to Unit as a sorted array: a fraction of the memory
// of a tree and one allocation; names are found through a hash table over the
// array, ids by a binary search. Insertions append; the array is sorted (a
// later entry for a key replacing an earlier one) when the builder is done, or
// at the first lookup after an insertion, under a lock, so that lookups from
// several threads stay safe.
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
        m_sorted.store(false, std::memory_order_relaxed);
        m_entries.push_back({key, unit});
    }
    // Sorts now; for builders that are done.
    void finish() { sort(); }

    const_iterator cbegin() const { return const_iterator(sorted().data()); }
    const_iterator cend() const { return const_iterator(sorted().data() + m_entries.size()); }
    const_iterator constFind(const Key &key) const
    {
        if constexpr (std::is_same_v<Key, QString>) {
            const std::vector<Entry> &entries = sorted();
            const std::ptrdiff_t found = m_names.find(key, [&entries](std::size_t i) { return QStringView(entries[i].key); });
            return const_iterator(entries.data() + (found < 0 ? std::ptrdiff_t(entries.size()) : found));
        }
        const std::vector<Entry> &entries = sorted();
        const Entry *end = entries.data() + entries.size();
        const Entry *found = std::lower_bound(entries.data(), end, key,
                                              [](const Entry &entry, const Key &k) { return keyLess(entry.key, k); });
        return const_iterator(found != end && !keyLess(key, found->key) ? found : end);
    }
    // For a name the caller has only as a view: no QString is made.
    Unit value(QStringView name) const
    {
        static_assert(std::is_same_v<Key, QString>);
        const std::vector<Entry> &entries = sorted();
        const std::ptrdiff_t found = m_names.find(name, [&entries](std::size_t i) { return QStringView(entries[i].key); });
        return found < 0 ? Unit() : entries[size_t(found)].unit;
    }
    bool contains(const Key &key) const { return constFind(key) != cend(); }
    Unit value(const Key &key) const
    {
        const const_iterator it = constFind(key);
        return it == cend() ? Unit() : it.value();
    }
    qsizetype size() const { return qsizetype(sorted().size()); }
    QList<Key> keys() const
    {
        QList<Key> result;
        result.reserve(size());
        for (const Entry &entry : sorted())
            result.append(entry.key);
        return result;
    }

private:
    const std::vector<Entry> &sorted() const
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
        // Sorting positions moves no strings; ties go by position so that the
        // last one registered under a key is the one kept.
        const qsizetype count = qsizetype(m_entries.size());
        std::vector<qsizetype> order(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            order[size_t(i)] = i;
        const Entry *entries = m_entries.data();
        std::sort(order.begin(), order.end(), [entries](qsizetype a, qsizetype b) {
            if (keyLess(entries[a].key, entries[b].key))
                return true;
            return !keyLess(entries[b].key, entries[a].key) && a < b;
        });
        std::vector<Entry> sorted;
        sorted.reserve(size_t(count));
        for (size_t i = 0; i < order.size(); ++i) {
            if (i + 1 < order.size() && !keyLess(entries[order[i]].key, entries[order[i + 1]].key))
                continue;
            sorted.push_back(std::move(m_entries[size_t(order[i])]));
        }
        m_entries = std::move(sorted);
        if constexpr (std::is_same_v<Key, QString>)
            m_names.build(m_entries.size(), [this](std::size_t i) { return QStringView(m_entries[i].key); });
        m_sorted.store(true, std::memory_order_release);
    }

    std::vector<Entry> m_entries;
    // Name lookups hash; the sorted order serves allUnits() and the ids.
    NameTable m_names;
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

    // The three conversions of the handle (and of the converter, which has
    // the category's data at hand): the checks, then the virtual convert.
    Value convertTo(const Value &value, const Unit &toUnit);
    Value convertTo(const Value &value, const QString &toUnit);
    Value convertTo(const Value &value, UnitId toUnit);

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
