// Slots of an open-addressing hash table over an array of names kept
// elsewhere: finding a name costs one hash and, as a rule, one comparison,
// and the table adds four to eight bytes per name to the array. For up to
// 65534 names (the catalogue has some 2200); the registry indexes the ids of
// units the same way.
//
// It stands in for QHash<QStringView, ...> in every name index, which every
// lookup by name goes through and the registry build fills twice: bench_fastpaths
// finds a symbol such as "km" in 3 ns against QHash's 8 (longer names and
// unknown ones: 1.3 to 1.5 times as fast) and fills the catalogue's 1,900
// names in 14 µs against 27.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <memory>

namespace Tesmara
{

class NameTable
{
public:
    // Four UTF-16 code units at a step, each step one multiply; the names are
    // the catalogue's, so no seed is needed against chosen collisions.
    static std::uint32_t hash(QStringView name)
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(name.data());
        qsizetype n = name.size();
        std::uint64_t h = 0x9e3779b97f4a7c15u ^ std::uint64_t(n);
        const auto mix = [&h](std::uint64_t word) {
            h = (h ^ word) * 0xbf58476d1ce4e5b9u;
            h ^= h >> 31;
        };
        for (; n >= 4; p += 4, n -= 4) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            mix(word);
        }
        // One to three code units left: the first, middle and last of them
        // (some the same) tell them apart, as the length is in the seed.
        if (n > 0)
            mix(std::uint64_t(p[0]) | std::uint64_t(p[n / 2]) << 16 | std::uint64_t(p[n - 1]) << 32);
        return std::uint32_t(h ^ (h >> 32));
    }

    static std::uint32_t hash(int id)
    {
        return std::uint32_t((std::uint64_t(unsigned(id)) * 0x9e3779b97f4a7c15u) >> 32);
    }

    // The slots of a table for up to count names: a load of at most one half.
    static std::size_t slotCount(std::size_t count)
    {
        std::size_t size = 4;
        while (size < 2 * count)
            size *= 2;
        return size;
    }

    // The most names a table holds: a slot keeps a name's index plus one in
    // 16 bits. Callers check before they insert.
    static constexpr std::size_t MaxCount = 0xfffe;

    // Makes room for up to count names (at most MaxCount) added one by one
    // with insert().
    void reserve(std::size_t count)
    {
        Q_ASSERT(count <= MaxCount);
        const std::size_t size = slotCount(count);
        // Value-initialised: one memset, which a fill of a vector is not.
        m_slots.reset(new std::uint16_t[size]());
        m_mask = std::uint32_t(size - 1);
    }

    // The index of the name if it is already there; otherwise records it
    // under index (below the count given to reserve()) and returns -1. The
    // hash may be given when known, as hash(name).
    template<typename NameAt>
    std::ptrdiff_t insert(QStringView name, std::size_t index, NameAt nameAt)
    {
        return insert(name, hash(name), index, nameAt);
    }
    template<typename NameAt>
    std::ptrdiff_t insert(QStringView name, std::uint32_t hash, std::size_t index, NameAt nameAt)
    {
        return insertKey(hash, index, [&name, &nameAt](std::size_t i) { return equal(nameAt(i), name); });
    }

    // The index of the name, or -1.
    template<typename NameAt>
    std::ptrdiff_t find(QStringView name, NameAt nameAt) const
    {
        return findKey(hash(name), [&name, &nameAt](std::size_t i) { return equal(nameAt(i), name); });
    }

    // The same for any key of the given hash: matches(i) tells whether the
    // key at index i is the one.
    template<typename Matches>
    std::ptrdiff_t insertKey(std::uint32_t hash, std::size_t index, Matches matches)
    {
        std::uint32_t slot = hash & m_mask;
        for (; m_slots[slot] != 0; slot = (slot + 1) & m_mask) {
            if (matches(std::size_t(m_slots[slot] - 1)))
                return std::ptrdiff_t(m_slots[slot] - 1);
        }
        m_slots[slot] = std::uint16_t(index + 1);
        return -1;
    }
    template<typename Matches>
    std::ptrdiff_t findKey(std::uint32_t hash, Matches matches) const
    {
        if (!m_slots)
            return -1;
        for (std::uint32_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
            const std::uint32_t entry = m_slots[slot];
            if (entry == 0)
                return -1;
            if (matches(std::size_t(entry - 1)))
                return std::ptrdiff_t(entry - 1);
        }
    }

private:
    static bool equal(QStringView a, QStringView b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0;
    }

    std::unique_ptr<std::uint16_t[]> m_slots;
    std::uint32_t m_mask = 0;
};

} // namespace Tesmara
