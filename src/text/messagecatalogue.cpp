#include "messagecatalogue_p.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Tesmara
{

namespace
{

constexpr std::uint32_t Magic = 0x950412de;
constexpr std::uint32_t SwappedMagic = 0xde120495;
// glibc refuses a file shorter than its header structure, which has room for
// the fields of the later revisions.
constexpr std::size_t HeaderSize = 48;

std::uint32_t swapped(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

// The registry's lookups jump all over the file; one pass in order brings it
// into the processor's cache faster than their misses one by one would.
void touchEveryCacheLine(const char *data, std::size_t size)
{
    const volatile char *bytes = data;
    char sum = 0;
    for (std::size_t i = 0; i < size; i += 64)
        sum = char(sum ^ bytes[i]);
    static_cast<void>(sum);
}

} // namespace

const MessageCatalogue *MessageCatalogue::open(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    MessageCatalogue *read = nullptr;
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && std::size_t(status.st_size) >= HeaderSize) {
        const std::size_t size = std::size_t(status.st_size);
        // Lookups read entries all over the file, so its pages are mapped in
        // one go rather than fault by fault.
        void *data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (data != MAP_FAILED) {
            touchEveryCacheLine(static_cast<const char *>(data), size);
            read = new MessageCatalogue(static_cast<const char *>(data), size);
            read->m_mapped = true;
            if (!read->isUsable()) {
                delete read;
                read = nullptr;
            }
        }
    }
    close(fd);
    return read;
}

MessageCatalogue::MessageCatalogue(const char *data, std::size_t size)
    : m_data(data)
    , m_size(size)
{
    if (size < HeaderSize)
        return;
    const std::uint32_t magic = word(0);
    if (magic != Magic && magic != SwappedMagic)
        return;
    m_swapped = magic == SwappedMagic;
    const std::uint32_t revision = word(4);
    m_count = word(8);
    m_originals = word(12);
    m_translations = word(16);
    m_hashSize = word(20);
    m_hashTable = word(24);
    // Tables reaching past the end would not be read the same way by glibc.
    m_readable = fits(m_originals, 8 * std::uint64_t(m_count)) && fits(m_translations, 8 * std::uint64_t(m_count))
        && (m_hashSize <= 2 || fits(m_hashTable, 4 * std::uint64_t(m_hashSize)));
    // Later revisions may hold texts that gettext assembles at load time.
    m_usable = m_readable && revision == 0 && readsAsUtf8();
    if (m_usable)
        m_pluralRule = PluralRule::fromHeader(header());
}

MessageCatalogue::~MessageCatalogue()
{
    if (m_mapped)
        munmap(const_cast<char *>(m_data), m_size);
}

bool MessageCatalogue::fits(std::uint64_t offset, std::uint64_t length) const
{
    return offset + length <= m_size;
}

std::uint32_t MessageCatalogue::word(std::uint64_t offset) const
{
    std::uint32_t value;
    std::memcpy(&value, m_data + offset, sizeof value);
    return m_swapped ? swapped(value) : value;
}

bool MessageCatalogue::text(std::uint32_t table, std::uint32_t index, Text *found) const
{
    if (index >= m_count)
        return false;
    const std::uint64_t entry = std::uint64_t(table) + 8 * std::uint64_t(index);
    found->length = word(entry);
    found->offset = word(entry + 4);
    return std::uint64_t(found->offset) + found->length < m_size && m_data[found->offset + found->length] == '\0';
}

std::string_view MessageCatalogue::translation(std::int64_t index) const
{
    Text found;
    if (index < 0 || !text(m_translations, std::uint32_t(index), &found))
        return {};
    return {m_data + found.offset, found.length};
}

MessageCatalogue::Key MessageCatalogue::key(std::string_view context, std::string_view text)
{
    return {context, text, hash(text, context.empty() ? 0 : contextHash(context))};
}

std::uint32_t MessageCatalogue::hash(std::string_view piece, std::uint32_t start)
{
    std::uint32_t value = start;
    for (const char c : piece) {
        value = (value << 4) + static_cast<unsigned char>(c);
        const std::uint32_t high = value & 0xf0000000u;
        value ^= high >> 24;
        value ^= high;
    }
    return value;
}

std::string_view MessageCatalogue::findForms(const Key &key) const
{
    if (!m_readable)
        return {};
    // gettext uses the table only when it has more than two slots.
    return translation(m_hashSize > 2 ? findHashed(key) : findSorted(key));
}

const char *MessageCatalogue::find(const Key &key) const
{
    const std::string_view found = findForms(key);
    return found.data();
}

// What glibc's test of an original against a key comes to: the original is at
// least as long as the key and, up to its first NUL, equal to it (the
// singular of a plural message is followed by a NUL and its plural).
bool MessageCatalogue::holds(const Text &original, const Key &key) const
{
    const std::size_t contextSize = key.context.size();
    const std::size_t length = contextSize == 0 ? key.text.size() : contextSize + 1 + key.text.size();
    if (original.length < length)
        return false;
    // The text first: a registry's keys mostly share their context.
    const char *text = m_data + original.offset + (contextSize == 0 ? 0 : contextSize + 1);
    // An empty piece may come without an array at all.
    return (key.text.empty() || std::memcmp(text, key.text.data(), key.text.size()) == 0)
        && text[key.text.size()] == '\0'
        && (contextSize == 0
            || (std::memcmp(m_data + original.offset, key.context.data(), contextSize) == 0
                && m_data[original.offset + contextSize] == '\004'));
}

// strcmp of the assembled key with an original.
int MessageCatalogue::compare(const Key &key, const Text &original) const
{
    const unsigned char *text = reinterpret_cast<const unsigned char *>(m_data + original.offset);
    // Stops at the original's NUL, where a byte of the key always differs.
    const auto comparePiece = [&text](std::string_view piece) {
        for (const char c : piece) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte != *text)
                return byte < *text ? -1 : 1;
            ++text;
        }
        return 0;
    };
    int order = key.context.empty() ? 0 : comparePiece(key.context);
    if (order == 0 && !key.context.empty())
        order = comparePiece("\004");
    if (order == 0)
        order = comparePiece(key.text);
    return order != 0 ? order : (*text == 0 ? 0 : -1);
}

// glibc's search: open addressing with a second hash as the step; the first
// original that holds the key answers.
std::int64_t MessageCatalogue::findHashed(const Key &key) const
{
    std::uint32_t slot = key.hash % m_hashSize;
    // Most keys sit in their first slot, so the step (a division) waits.
    std::uint32_t step = 0;
    // A table without a free slot would make the search go round for ever.
    for (std::uint32_t probes = 0; probes < m_hashSize; ++probes) {
        const std::uint32_t entry = word(std::uint64_t(m_hashTable) + 4 * std::uint64_t(slot));
        if (entry == 0)
            return -1;
        Text original;
        if (!text(m_originals, entry - 1, &original))
            return -1;
        if (holds(original, key))
            return std::int64_t(entry) - 1;
        if (step == 0)
            step = 1 + key.hash % (m_hashSize - 2);
        slot = slot >= m_hashSize - step ? slot - (m_hashSize - step) : slot + step;
    }
    return -1;
}

// Without a table glibc halves the sorted originals.
std::int64_t MessageCatalogue::findSorted(const Key &key) const
{
    std::uint32_t bottom = 0;
    std::uint32_t top = m_count;
    while (bottom < top) {
        const std::uint32_t middle = bottom + (top - bottom) / 2;
        Text original;
        if (!text(m_originals, middle, &original))
            return -1;
        const int order = compare(key, original);
        if (order == 0)
            return middle;
        if (order < 0)
            top = middle;
        else
            bottom = middle + 1;
    }
    return -1;
}

// The charset named in the header, read as glibc reads it.
bool MessageCatalogue::readsAsUtf8() const
{
    const char *head = header();
    const char *charset = head ? std::strstr(head, "charset=") : nullptr;
    if (!charset)
        return false;
    charset += std::strlen("charset=");
    return std::strcspn(charset, " \t\n") == 5 && std::strncmp(charset, "UTF-8", 5) == 0;
}

} // namespace Tesmara
