// The reader of compiled catalogues on arbitrary bytes: it never reads outside
// them (the sanitizers see to that, on a copy of exactly the input's size),
// and every translation it finds is the one the file pairs with an original
// equal to the key, up to the original's first NUL. The same bytes read as a
// catalogue header give a plural rule that picks a form it has, for any number.
#include "fuzztargets.h"

#include "text/messagecatalogue_p.h"
#include "text/pluralrule_p.h"

#include <QtEndian>

#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

using namespace Tesmara;

namespace
{

// The input's own reading of its tables, slowly and with every bound checked.
class PlainReading
{
public:
    PlainReading(const char *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
        const std::uint32_t magic = word(0);
        m_swapped = magic == 0xde120495;
        m_count = word(8);
        m_originals = word(12);
        m_translations = word(16);
    }

    // The text at `index` of a table, or nullptr when it leaves the input.
    const char *text(std::uint32_t table, std::uint64_t index) const
    {
        const std::uint64_t length = word(table + 8 * index);
        const std::uint64_t offset = word(table + 8 * index + 4);
        return offset + length < m_size && m_data[offset + length] == '\0' ? m_data + offset : nullptr;
    }
    const char *original(std::uint64_t index) const { return text(m_originals, index); }
    const char *translation(std::uint64_t index) const { return text(m_translations, index); }
    std::uint64_t count() const { return m_count; }

private:
    std::uint32_t word(std::uint64_t offset) const
    {
        if (offset + 4 > m_size)
            return 0;
        std::uint32_t value;
        std::memcpy(&value, m_data + offset, sizeof value);
        return m_swapped ? qbswap(value) : value;
    }

    const char *m_data;
    std::size_t m_size;
    bool m_swapped = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_originals = 0;
    std::uint32_t m_translations = 0;
};

// The key in its two pieces; an empty context is none, so a key that starts
// with the separator is all text.
MessageCatalogue::Key keyOf(std::string_view text)
{
    const std::size_t separator = text.find('\004');
    return separator == std::string_view::npos || separator == 0
        ? MessageCatalogue::key({}, text)
        : MessageCatalogue::key(text.substr(0, separator), text.substr(separator + 1));
}

} // namespace

QByteArray Fuzz::catalogue(const std::uint8_t *data, std::size_t size)
{
    const auto bytes = std::make_unique<char[]>(size);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    const MessageCatalogue reader(bytes.get(), size);
    const PlainReading plain(bytes.get(), size);

    // The header, a few texts of the registry and the first originals of the
    // input, whatever they hold.
    std::vector<std::string_view> keys{"", "Length", "length unit symbol\004km", "unit description in lists\004meters"};
    for (std::uint64_t i = 0; i < plain.count() && i < 64; ++i) {
        if (const char *original = plain.original(i))
            keys.push_back(original);
    }
    for (const std::string_view key : keys) {
        const char *found = reader.find(keyOf(key));
        if (!found)
            continue;
        if (found < bytes.get() || found >= bytes.get() + size || !std::memchr(found, '\0', size_t(bytes.get() + size - found)))
            return "a translation outside the file for " + QByteArray(key.data(), qsizetype(key.size()));
        // A table that fits in the file has no more entries than the file has bytes.
        bool paired = false;
        for (std::uint64_t i = 0; i < plain.count() && i < size && !paired; ++i) {
            const char *original = plain.original(i);
            paired = original && original == key && plain.translation(i) == found;
        }
        if (!paired)
            return "a translation of no original equal to " + QByteArray(key.data(), qsizetype(key.size()));
    }
    for (const PluralRule &rule : {reader.pluralRule(), PluralRule::fromHeader(std::string_view(bytes.get(), size))}) {
        if (rule.formCount() < 1)
            return "a plural rule without forms";
        for (const unsigned long number : {0ul, 1ul, 2ul, 5ul, 11ul, 21ul, 101ul, 1000000ul, ULONG_MAX}) {
            const int form = rule.formFor(number);
            if (form < 0 || form >= rule.formCount())
                return "a plural form out of the rule's range for " + QByteArray::number(qulonglong(number));
        }
    }
    return QByteArray();
}

#ifdef TESMARA_LIBFUZZER
TESMARA_FUZZ_ENTRY(Fuzz::catalogue)
#endif
