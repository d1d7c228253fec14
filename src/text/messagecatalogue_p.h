// A reader of compiled message catalogues (.mo files): a lookup in the
// file's own hash table (or its sorted originals), as gettext searches them,
// without a lock, a cache or an allocation, so that any number of threads
// read one mapped file at once. It answers for the files gettext's tools
// write: the format's first revision, in either byte order, with UTF-8 texts.
// Every offset is checked against the file: a damaged file gives no
// translation rather than a wrong one or a read outside it.
#pragma once

#include "pluralrule_p.h"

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
    // Unmaps a file that open() mapped.
    ~MessageCatalogue();
    MessageCatalogue(const MessageCatalogue &) = delete;
    MessageCatalogue &operator=(const MessageCatalogue &) = delete;

    // The catalogue in the file at path, mapped for the life of the process
    // (the translations handed out point into it); nullptr when there is no
    // such file or it is not one this reader answers for.
    static const MessageCatalogue *open(const char *path);

    // Whether the file is a catalogue this reader answers for: the format's
    // first revision, in either byte order, with a header saying its texts
    // are UTF-8, which are handed on as they are.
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
    // The same with the whole entry: a plural message's forms one after the
    // other, each ended by a NUL (the last one's NUL not counted); empty when
    // find() gives nullptr.
    std::string_view findForms(const Key &key) const;
    // The translation of the empty key: the catalogue's header.
    const char *header() const { return find(key({}, {})); }
    // The header's plural rule.
    const PluralRule &pluralRule() const { return m_pluralRule; }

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
    std::string_view translation(std::int64_t index) const;
    bool holds(const Text &original, const Key &key) const;
    int compare(const Key &key, const Text &original) const;
    // The index of the original that holds the key, or -1.
    std::int64_t findHashed(const Key &key) const;
    std::int64_t findSorted(const Key &key) const;
    bool readsAsUtf8() const;

    const char *m_data;
    std::size_t m_size;
    bool m_swapped = false;
    // Whether the header and the tables lie inside the file.
    bool m_readable = false;
    bool m_usable = false;
    bool m_mapped = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_originals = 0;
    std::uint32_t m_translations = 0;
    std::uint32_t m_hashSize = 0;
    std::uint32_t m_hashTable = 0;
    PluralRule m_pluralRule;
};

} // namespace Tesmara
