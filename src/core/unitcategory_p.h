// The shared data behind a UnitCategory and the builders' registration interface.
#pragma once

#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include "nametable_p.h"
#include "unit_p.h"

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
#include <utility>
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

template<>
inline bool keyLess(const QStringView &a, const QStringView &b)
{
    return std::u16string_view(reinterpret_cast<const char16_t *>(a.data()), size_t(a.size()))
        < std::u16string_view(reinterpret_cast<const char16_t *>(b.data()), size_t(b.size()));
}

// Walks the entries of an index in its order, with the key and value calls of
// a QMap iterator.
template<typename Entry, typename KeyRef>
class UnitIndexIterator
{
public:
    explicit UnitIndexIterator(const Entry *entry)
        : m_entry(entry)
    {
    }
    KeyRef key() const
    {
        if constexpr (std::is_member_function_pointer_v<decltype(&Entry::key)>)
            return m_entry->key();
        else
            return m_entry->key;
    }
    const Unit &value() const { return m_entry->unit; }
    UnitIndexIterator &operator++()
    {
        ++m_entry;
        return *this;
    }
    bool operator==(const UnitIndexIterator &other) const { return m_entry == other.m_entry; }
    bool operator!=(const UnitIndexIterator &other) const { return m_entry != other.m_entry; }

private:
    const Entry *m_entry;
};

// An ordered map from Key to Unit as a sorted array (the ids; names have the
// specialisation below): a fraction of the memory of a tree, one allocation,
// and a binary search. Insertions append; the array is sorted (a later entry
// for a key replacing an earlier one) when the builder is done, or at the
// first lookup after an insertion, under a lock, so that lookups from several
// threads stay safe.
template<typename Key>
class UnitIndex
{
public:
    struct Entry {
        Entry(const Key &key, const Unit &unit)
            : key(key)
            , unit(unit)
        {
        }
        Key key;
        Unit unit;
    };
    using const_iterator = UnitIndexIterator<Entry, const Key &>;

    UnitIndex() = default;
    UnitIndex(const UnitIndex &) = delete;
    UnitIndex &operator=(const UnitIndex &) = delete;

    void insert(const Key &key, const Unit &unit)
    {
        if (!m_entries.empty() && !keyLess(m_entries.back().key, key))
            m_sorted.store(false, std::memory_order_relaxed);
        m_entries.emplace_back(key, unit);
    }
    // Room for count entries, for a builder that knows how many come.
    void reserve(std::size_t count) { m_entries.reserve(count); }
    // Sorts now; for builders that are done.
    void finish() { sort(); }

    const_iterator cbegin() const { return const_iterator(sorted().data()); }
    const_iterator cend() const { return const_iterator(sorted().data() + m_entries.size()); }
    const_iterator constFind(const Key &key) const
    {
        const std::vector<Entry> &entries = sorted();
        const Entry *end = entries.data() + entries.size();
        const Entry *found = std::lower_bound(entries.data(), end, key,
                                              [](const Entry &entry, const Key &k) { return keyLess(entry.key, k); });
        return const_iterator(found != end && !keyLess(key, found->key) ? found : end);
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
        m_sorted.store(true, std::memory_order_release);
    }

    std::vector<Entry> m_entries;
    std::atomic<bool> m_sorted{true};
    QBasicMutex m_sorting;
};

// The names: an array in registration order with a hash table over it, so
// that registering and finding a name both cost one hash, and a later unit
// under a name replaces the earlier one in place. Only allUnits() wants the
// names in order; that order is worked out when first asked for (under a
// lock) and kept until the next registration.
template<>
class UnitIndex<QString>
{
public:
    // The name is a stretch of the unit's synonyms, which stay as long as the
    // unit: sixteen bytes an entry, its hash included, the stretch as a 16-bit
    // offset and size (see canTake()).
    struct Entry {
        Entry(QStringView key, std::uint32_t hash, const Unit &unit)
            : hash(hash)
            , unit(unit)
        {
            setKey(key);
        }
        QStringView key() const
        {
            return QStringView(UnitPrivate::get(unit)->synonyms.constData() + offset, size);
        }
        void setKey(QStringView key)
        {
            offset = std::uint16_t(key.data() - UnitPrivate::get(unit)->synonyms.constData());
            size = std::uint16_t(key.size());
            Q_ASSERT(this->key().data() == key.data() && this->key().size() == key.size());
        }
        std::uint32_t hash;
        std::uint16_t offset;
        std::uint16_t size;
        Unit unit;
    };
    using const_iterator = UnitIndexIterator<Entry, QStringView>;

private:
    struct NameAt {
        const std::vector<Entry> *entries;
        QStringView operator()(std::size_t i) const { return (*entries)[i].key(); }
    };
    NameAt nameAt() const { return {&m_entries}; }

public:
    UnitIndex() = default;
    UnitIndex(const UnitIndex &) = delete;
    UnitIndex &operator=(const UnitIndex &) = delete;

    // The longest synonyms of a unit whose names the index can keep.
    static constexpr qsizetype MaxSynonymsSize = 0xffff;

    // Whether the index can take every name of the unit: its synonyms are at
    // most MaxSynonymsSize code units long, and the names not yet in the index
    // fit in its table.
    bool canTake(const UnitPrivate &unit) const
    {
        if (unit.synonyms.size() > MaxSynonymsSize)
            return false;
        // Names of one code unit between separators are the most there can be.
        const std::size_t most = std::size_t(unit.synonyms.size() + 1) / 2;
        if (m_entries.size() + most <= NameTable::MaxCount)
            return true;
        std::size_t fresh = 0;
        unit.forEachName([this, &fresh](QStringView name) { fresh += contains(name) ? 0 : 1; });
        return m_entries.size() + fresh <= NameTable::MaxCount;
    }

    // The key is a name among the unit's synonyms, of a unit that the index
    // can take.
    void insert(QStringView key, const Unit &unit)
    {
        if (m_entries.size() + 1 > m_tableCapacity)
            rebuildTable(std::min(2 * m_entries.size() + 8, NameTable::MaxCount));
        const std::uint32_t hash = NameTable::hash(key);
        const std::ptrdiff_t known = m_table.insert(key, hash, m_entries.size(), nameAt());
        if (known >= 0) {
            Entry &entry = m_entries[size_t(known)];
            entry.unit = unit;
            entry.setKey(key);
        } else {
            m_entries.emplace_back(key, hash, unit);
        }
        m_ordered.store(false, std::memory_order_relaxed);
    }
    // Room for count names, for a builder that knows about how many come.
    void reserve(std::size_t count)
    {
        count = std::min(count, NameTable::MaxCount);
        m_entries.reserve(count);
        if (count > m_tableCapacity)
            rebuildTable(count);
    }
    // Gives back the spare room, when it is worth a copy; for builders that
    // are done. A builder that reserved what it needed has little, where
    // names repeat.
    void finish()
    {
        if (m_entries.capacity() > m_entries.size() + m_entries.size() / 4)
            m_entries.shrink_to_fit();
        if (NameTable::slotCount(m_entries.size()) < NameTable::slotCount(m_tableCapacity))
            rebuildTable(m_entries.size());
    }
    // Calls f(name, hash, unit) for each entry in registration order; the
    // hash is NameTable::hash(name).
    template<typename F>
    void forEachEntry(F f) const
    {
        for (const Entry &entry : m_entries)
            f(entry.key(), entry.hash, entry.unit);
    }

    // In registration order.
    const_iterator cbegin() const { return const_iterator(m_entries.data()); }
    const_iterator cend() const { return const_iterator(m_entries.data() + m_entries.size()); }
    const_iterator constFind(QStringView key) const
    {
        const std::ptrdiff_t found = m_table.find(key, nameAt());
        return const_iterator(m_entries.data() + (found < 0 ? std::ptrdiff_t(m_entries.size()) : found));
    }
    bool contains(QStringView key) const { return m_table.find(key, nameAt()) >= 0; }
    Unit value(QStringView key) const
    {
        const std::ptrdiff_t found = m_table.find(key, nameAt());
        return found < 0 ? Unit() : m_entries[size_t(found)].unit;
    }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // In the order of QString's comparison.
    QStringList keys() const
    {
        const std::lock_guard<QBasicMutex> locker(m_ordering);
        if (!m_ordered.load(std::memory_order_relaxed)) {
            m_order.resize(m_entries.size());
            for (std::size_t i = 0; i < m_order.size(); ++i)
                m_order[i] = std::uint16_t(i);
            std::sort(m_order.begin(), m_order.end(), [this](std::uint16_t a, std::uint16_t b) {
                return keyLess(m_entries[a].key(), m_entries[b].key());
            });
            m_ordered.store(true, std::memory_order_relaxed);
        }
        QStringList result;
        result.reserve(qsizetype(m_order.size()));
        for (const std::uint16_t i : m_order)
            result.append(m_entries[i].key().toString());
        return result;
    }

private:
    // Room for up to capacity names at a load of at most one half.
    void rebuildTable(std::size_t capacity)
    {
        m_table.reserve(capacity);
        m_tableCapacity = capacity;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_table.insert(m_entries[i].key(), m_entries[i].hash, i, nameAt());
    }

    std::vector<Entry> m_entries;
    NameTable m_table;
    std::size_t m_tableCapacity = 0;
    mutable std::vector<std::uint16_t> m_order;
    mutable std::atomic<bool> m_ordered{false};
    mutable QBasicMutex m_ordering;
};

class UnitCategoryPrivate : public QSharedData
{
public:
    UnitCategoryPrivate(CategoryId id, const QString &name, const QString &description);
    UnitCategoryPrivate(const UnitCategoryPrivate &) = delete;
    UnitCategoryPrivate &operator=(const UnitCategoryPrivate &) = delete;
    virtual ~UnitCategoryPrivate();

    // The number of the base conversion: the value's number through its
    // unit's toDefault and the target's fromDefault (0.0 for null ones).
    static double convertedNumber(const Value &value, const Unit &toUnit);
    // The conversion proper: source toDefault, then target fromDefault. The
    // handle has already checked that both units belong to this category.
    virtual Value convert(const Value &value, const Unit &toUnit);
    // The factors, the source's then the target's, of one conversion between
    // two of its units that convert by factor alone (see
    // UnitPrivate::convertsByFactor()); currencies give those of one rate table.
    virtual std::pair<double, double> factorsOf(const UnitPrivate &from, const UnitPrivate &to);
    virtual bool hasOnlineConversionTable() const;
    virtual UpdateJob *syncConversionTable(std::chrono::seconds updateSkipPeriod);

    // Registration, used while a builder fills the category. A unit whose
    // names the name index cannot keep (see UnitIndex<QString>::canTake) is
    // refused with a critical message that names the category and the unit:
    // false, and the unit stays outside the category.
    bool addUnit(const Unit &unit);
    bool addCommonUnit(const Unit &unit);
    bool addDefaultUnit(const Unit &unit);
    // Room for what a builder is about to register.
    void reserve(qsizetype unitCount, qsizetype commonCount, std::size_t nameCount);
    // Called when a builder is done: sorts the indexes and trims the lists.
    void finishRegistration();

    // The three conversions of the handle (and of the converter, which has
    // the category's data at hand): the checks, then the virtual convert.
    Value convertTo(const Value &value, const Unit &toUnit);
    Value convertTo(const Value &value, const QString &toUnit);
    Value convertTo(const Value &value, UnitId toUnit);

    static UnitCategoryPrivate *get(const UnitCategory &category) { return category.d.data(); }
    // A handle on data that the library made; nullptr gives a null category.
    static UnitCategory handle(UnitCategoryPrivate *data) { return UnitCategory(data); }

    const CategoryId id;
    // As UnitPrivate::heldByRegistry, for the registry's categories.
    bool heldByRegistry = false;
    const QString name;
    const QString description;
    // What name and description were translated from (null: the same in
    // every language), and the languages they and the units' texts were
    // translated into when the category was built.
    TextSource nameSource;
    TextSource descriptionSource;
    const Languages *textLanguages = nullptr;
    Unit defaultUnit;
    UnitIndex<QString> unitsByName;
    UnitIndex<UnitId> unitsById;
    QList<Unit> units;
    QList<Unit> mostCommonUnits;
};

} // namespace Tesmara
