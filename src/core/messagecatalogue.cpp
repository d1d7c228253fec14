#include "messagecatalogue_p.h"

#include "glibcextensions_p.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

static_assert(TESMARA_GLIBC_GETTEXT, "the catalogue reader answers as glibc's gettext does, so only beside it");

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

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// glibc's locale.alias on this system, read once, as glibc reads it once.
// `complete` is false when it could not be read whole or has a line too long
// for glibc's line buffer, which glibc would read in pieces.
struct AliasFile
{
    char text[16384];
    std::size_t size = 0;
    bool complete = true;
};

std::size_t lineEnd(const AliasFile &file, std::size_t line)
{
    const void *end = std::memchr(file.text + line, '\n', file.size - line);
    return end ? std::size_t(static_cast<const char *>(end) - file.text) : file.size;
}

const AliasFile &aliasFile()
{
    static const AliasFile file = [] {
        AliasFile read;
        const int fd = open("/usr/share/locale/locale.alias", O_RDONLY | O_CLOEXEC);
        // Without the file glibc knows no aliases.
        if (fd < 0)
            return read;
        ssize_t count = 0;
        while (read.size < sizeof read.text && (count = ::read(fd, read.text + read.size, sizeof read.text - read.size)) > 0)
            read.size += std::size_t(count);
        close(fd);
        read.complete = count == 0 && read.size < sizeof read.text && !std::memchr(read.text, '\0', read.size);
        for (std::size_t line = 0, end = 0; line < read.size; line = end + 1) {
            end = lineEnd(read, line);
            read.complete = read.complete && end - line < 398;
        }
        return read;
    }();
    return file;
}

// Whether glibc would take the name for an alias: the first word of a line
// that is not a comment, compared ignoring case.
bool mightBeAlias(const std::string &name)
{
    const AliasFile &file = aliasFile();
    if (!file.complete)
        return true;
    const char *const text = file.text;
    for (std::size_t line = 0, end = 0; line < file.size; line = end + 1) {
        end = lineEnd(file, line);
        std::size_t word = line;
        while (word < end && isSpace(text[word]))
            ++word;
        if (word == end || text[word] == '#')
            continue;
        std::size_t wordEnd = word;
        while (wordEnd < end && !isSpace(text[wordEnd]))
            ++wordEnd;
        if (wordEnd - word == name.size()
            && std::equal(text + word, text + wordEnd, name.begin(),
                          [](char a, char b) { return asciiLower(a) == asciiLower(b); }))
            return true;
    }
    return false;
}

// glibc's normalized codeset: letters in lower case and digits, the rest
// dropped, "iso" before a codeset of digits only.
std::string normalizedCodeset(const std::string &codeset)
{
    std::string normalized;
    bool onlyDigits = true;
    for (const char c : codeset) {
        if (isAsciiLetter(c)) {
            normalized += asciiLower(c);
            onlyDigits = false;
        } else if (isAsciiDigit(c)) {
            normalized += c;
        }
    }
    return onlyDigits ? "iso" + normalized : normalized;
}

// The parts of a name language[_territory][.codeset][@modifier] that glibc
// drops, one combination after the other, to find a catalogue.
constexpr unsigned Codeset = 1, Territory = 2, Modifier = 4;

// The folder names glibc tries, in its order, for one entry of the language
// list; false when the entry is one whose search this reader does not
// reproduce: an alias, a part left empty, a character other than printable
// ASCII or a '/'. A codeset that glibc's normalizing changes (such as
// "UTF-8", tried as "utf8" too) makes glibc search another set of folders on
// its first lookup of the name than on the later ones; the names with a
// codeset, in both spellings, then go to `absent` instead: only when none of
// them holds a catalogue do both searches come to the folders without one.
bool folderNamesOf(const std::string &entry, std::vector<std::string> *names, std::vector<std::string> *absent)
{
    for (const char c : entry) {
        if (c <= ' ' || c > '~' || c == '/')
            return false;
    }
    if (mightBeAlias(entry))
        return false;
    const std::size_t languageEnd = entry.find_first_of("_.@");
    const std::size_t codesetStart = entry.find('.', languageEnd);
    const std::size_t modifierStart = entry.find('@', languageEnd);
    const std::size_t codesetEnd = std::min(modifierStart, entry.size());
    const std::size_t territoryEnd = std::min(std::min(codesetStart, modifierStart), entry.size());
    const std::string language = entry.substr(0, languageEnd);
    const bool hasTerritory = languageEnd < entry.size() && entry[languageEnd] == '_';
    const bool hasCodeset = codesetStart < modifierStart;
    const bool hasModifier = modifierStart != std::string::npos;
    const std::string territory = hasTerritory ? entry.substr(languageEnd + 1, territoryEnd - languageEnd - 1) : "";
    const std::string codeset = hasCodeset ? entry.substr(codesetStart + 1, codesetEnd - codesetStart - 1) : "";
    const std::string modifier = hasModifier ? entry.substr(modifierStart + 1) : "";
    if (language.empty() || (hasTerritory && territory.empty()) || (hasCodeset && codeset.empty())
        || (hasModifier && modifier.empty()))
        return false;
    const std::string normalized = hasCodeset ? normalizedCodeset(codeset) : codeset;

    const unsigned parts = (hasTerritory ? Territory : 0) | (hasCodeset ? Codeset : 0) | (hasModifier ? Modifier : 0);
    // Every combination of the parts the name has, from all of them down to
    // the language alone: the modifier is dropped last, the codeset first.
    for (unsigned kept = parts + 1; kept-- > 0;) {
        if ((kept & ~parts) != 0)
            continue;
        const auto name = [&](const std::string &codesetName) {
            std::string folder = language;
            if (kept & Territory)
                folder += '_' + territory;
            if (kept & Codeset)
                folder += '.' + codesetName;
            if (kept & Modifier)
                folder += '@' + modifier;
            return folder;
        };
        if ((kept & Codeset) && normalized != codeset) {
            absent->push_back(name(codeset));
            absent->push_back(name(normalized));
        } else {
            names->push_back(name(codeset));
        }
    }
    return true;
}

// Whether no file may be at path, as far as glibc could tell.
bool nothingAt(const std::string &path)
{
    return access(path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The catalogues opened so far, by path, each mapped once and for good (as
// glibc keeps every catalogue it loaded): the translations handed out point
// into them. A file this reader does not answer for is kept as nullptr.
std::mutex catalogueLock;
std::map<std::string, std::unique_ptr<const MessageCatalogue>> &openedCatalogues()
{
    static std::map<std::string, std::unique_ptr<const MessageCatalogue>> catalogues;
    return catalogues;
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

// Opens the file at path as glibc would (false when it cannot) and reads it.
bool catalogueAt(const std::string &path, const MessageCatalogue **catalogue)
{
    const std::lock_guard<std::mutex> lock(catalogueLock);
    auto known = openedCatalogues().find(path);
    if (known != openedCatalogues().end()) {
        *catalogue = known->second.get();
        return true;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::unique_ptr<const MessageCatalogue> read;
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && std::size_t(status.st_size) >= HeaderSize) {
        const std::size_t size = std::size_t(status.st_size);
        // The registry reads entries all over the file, so its pages are
        // mapped in one go rather than fault by fault.
        void *data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (data != MAP_FAILED) {
            touchEveryCacheLine(static_cast<const char *>(data), size);
            read = std::make_unique<const MessageCatalogue>(static_cast<const char *>(data), size);
            if (!read->isUsable()) {
                read.reset();
                munmap(data, size);
            }
        }
    }
    close(fd);
    *catalogue = read.get();
    openedCatalogues().emplace(path, std::move(read));
    return true;
}

} // namespace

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
    // Later revisions may hold texts that glibc assembles at load time.
    m_usable = m_readable && revision == 0 && readsAsUtf8();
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

const char *MessageCatalogue::translation(std::uint32_t index) const
{
    Text found;
    return text(m_translations, index, &found) ? m_data + found.offset : nullptr;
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

const char *MessageCatalogue::find(const Key &key) const
{
    if (!m_readable)
        return nullptr;
    // glibc uses the table only when it has more than two slots.
    return m_hashSize > 2 ? findHashed(key) : findSorted(key);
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
const char *MessageCatalogue::findHashed(const Key &key) const
{
    std::uint32_t slot = key.hash % m_hashSize;
    // Most keys sit in their first slot, so the step (a division) waits.
    std::uint32_t step = 0;
    // A table without a free slot would make the search go round for ever.
    for (std::uint32_t probes = 0; probes < m_hashSize; ++probes) {
        const std::uint32_t entry = word(std::uint64_t(m_hashTable) + 4 * std::uint64_t(slot));
        if (entry == 0)
            return nullptr;
        Text original;
        if (!text(m_originals, entry - 1, &original))
            return nullptr;
        if (holds(original, key))
            return translation(entry - 1);
        if (step == 0)
            step = 1 + key.hash % (m_hashSize - 2);
        slot = slot >= m_hashSize - step ? slot - (m_hashSize - step) : slot + step;
    }
    return nullptr;
}

// Without a table glibc halves the sorted originals.
const char *MessageCatalogue::findSorted(const Key &key) const
{
    std::uint32_t bottom = 0;
    std::uint32_t top = m_count;
    while (bottom < top) {
        const std::uint32_t middle = bottom + (top - bottom) / 2;
        Text original;
        if (!text(m_originals, middle, &original))
            return nullptr;
        const int order = compare(key, original);
        if (order == 0)
            return translation(middle);
        if (order < 0)
            top = middle;
        else
            bottom = middle + 1;
    }
    return nullptr;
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

const MessageCatalogue *MessageCatalogue::firstOf(const char *folder, const char *domain, const char *languages)
{
    // glibc puts a relative folder below the working directory of each
    // lookup, and so does the key of the opened files.
    std::string base(folder);
    if (folder[0] != '/') {
        char workingDirectory[4096];
        if (!getcwd(workingDirectory, sizeof workingDirectory))
            return nullptr;
        base = std::string(workingDirectory) + '/' + base;
    }
    const std::string list(languages);
    std::vector<std::string> names;
    std::vector<std::string> absent;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string entry = list.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        // These end the search untranslated.
        if (entry == "C" || entry == "POSIX")
            return nullptr;
        names.clear();
        absent.clear();
        if (!folderNamesOf(entry, &names, &absent))
            return nullptr;
        for (const std::string &name : absent) {
            if (!nothingAt(base + '/' + name + "/LC_MESSAGES/" + domain + ".mo"))
                return nullptr;
        }
        for (const std::string &name : names) {
            const MessageCatalogue *catalogue = nullptr;
            if (catalogueAt(base + '/' + name + "/LC_MESSAGES/" + domain + ".mo", &catalogue))
                return catalogue;
        }
    }
    return nullptr;
}

} // namespace Tesmara
