// A reader of compiled message catalogues (.mo files) for the texts that the
// registry translates once when it is built: a lookup in the file's own hash
// table, without the lock, cache and allocations that a gettext call costs.
// It stands in for glibc's gettext for those texts only, because the registry
// is built at the start of every process: the first Converter with a German
// catalogue takes 0.7 ms, against 3.1 ms in a build without glibc's extensions
// (bench_startup FirstConverter/german_catalogue), and bench_fastpaths
// TranslateTexts reads a complete catalogue's texts three times as fast as
// gettext does once its cache is warm. Built only with glibc's extensions
// (glibcextensions_p.h).
//
// It only ever answers what glibc's gettext would answer. Whatever it cannot
// settle for certain (a name that needs glibc's aliases, a file it does not
// read, a damaged entry, a text the file lacks) it leaves to glibc: the
// callers then ask gettext.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Tesmara
{

class MessageCatalogue
{
public:
    // Reads a catalogue image of `size` bytes that stays valid and unchanged as
    // long as the reader and every translation it returned are used.
    MessageCatalogue(const char *data, std::size_t size);

    // The catalogue that glibc's gettext consults first for `domain` in
    // `folder` with this language list (the value of
    // LANGUAGE, or the LC_MESSAGES locale name), mapped once for the life of
    // the process. nullptr when no catalogue would be found, or when the search
    // might differ from glibc's, or when glibc might read the file otherwise.
    static const MessageCatalogue *firstOf(const char *folder, const char *domain, const char *languages);

    // Whether the file is a catalogue this reader answers for: the format's
    // first revision, in either byte order, with a header saying its texts
    // are UTF-8 (so that gettext, asked for UTF-8, hands them on unconverted).
    bool isUsable() const { return m_usable; }
    // A key "context\004text", or the text alone for an empty context, in its
    // two pieces so that it need not be assembled, with its hash.
    struct Key
    {
        std::string_view context;
        std::string_view text;
        std::uint32_t hash;
    };
    static Key key(std::string_view context, std::string_view text);
    // gettext's hash of a key, the one the file's table is ordered by, folded
    // on from `start`, the hash of what precedes `piece`: the hash of a
    // context and its separator can be kept and carried on with each text.
    static std::uint32_t hash(std::string_view piece, std::uint32_t start = 0);
    static std::uint32_t contextHash(std::string_view context) { return hash("\004", hash(context)); }

    // The translation of a key (whose pieces hold no NUL) as the file holds
    // it; nullptr when the file lacks the key or an entry on the way is
    // damaged.
    const char *find(const Key &key) const;
    // The translation of the empty key: the catalogue's header.
    const char *header() const { return find(key({}, {})); }

private:
    struct Text
    {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
    };

    bool fits(std::uint64_t offset, std::uint64_t length) const;
    // The number at `offset`, which must lie inside the file.
    std::uint32_t word(std::uint64_t offset) const;
    // The text at `index` of the table at `table`, checked to end with a NUL
    // inside the file.
    bool text(std::uint32_t table, std::uint32_t index, Text *found) const;
    const char *translation(std::uint32_t index) const;
    bool holds(const Text &original, const Key &key) const;
    int compare(const Key &key, const Text &original) const;
    const char *findHashed(const Key &key) const;
    const char *findSorted(const Key &key) const;
    bool readsAsUtf8() const;

    const char *m_data;
    std::size_t m_size;
    bool m_swapped = false;
    // Whether the header and the tables lie inside the file.
    bool m_readable = false;
    bool m_usable = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_originals = 0;
    std::uint32_t m_translations = 0;
    std::uint32_t m_hashSize = 0;
    std::uint32_t m_hashTable = 0;
};

} // namespace Tesmara
