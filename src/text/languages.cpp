#include "languages_p.h"

#include "../core/installlocation_p.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Tesmara
{

// Made only under the lock, and kept until the library goes, so the
// references handed out stay valid to the end of the process, atexit
// handlers and static destructors included.
class LanguagesMaker
{
public:
    static void add(Languages &languages, const MessageCatalogue *catalogue)
    {
        for (int i = 0; i < languages.m_count; ++i) {
            if (languages.m_catalogues[i] == catalogue)
                return;
        }
        if (languages.m_count < Languages::MaxCatalogues)
            languages.m_catalogues[languages.m_count++] = catalogue;
    }
    // The Languages of the same catalogues made before, or this one kept.
    static const Languages *distinct(std::unique_ptr<Languages> made);
};

namespace
{

// Raised by each binding: the lists made before it are no longer found.
std::atomic<unsigned> bindings{0};

// A locale by its data: QLocale::system() is another locale than the one of
// the same codes, with its own languages (the environment's) and symbols.
using LocaleKey = QLocale;

// An interned list: found without a lock by walking the entries, which are
// only ever pushed in front, never changed. Lists that come to the same
// catalogues share one Languages, so that what messages keep per Languages
// is kept once for them.
template<typename Key>
struct Entry {
    unsigned binding;
    QByteArray domain;
    Key key;
    const Languages *languages;
    Entry *next;
};

std::atomic<Entry<std::string> *> processEntries{nullptr};
std::atomic<Entry<LocaleKey> *> localeEntries{nullptr};

template<typename Key>
void freeAll(std::atomic<Entry<Key> *> &entries)
{
    for (Entry<Key> *entry = entries.exchange(nullptr); entry;) {
        Entry<Key> *next = entry->next;
        delete entry;
        entry = next;
    }
}

// What the lists are made of. All of it is constant-initialised, so that a
// binding made by another file's static object before this file's are made
// holds. What is made on the way is freed when the library goes, after every
// static object and exit handler of its clients (which may still format):
// a library loaded and unloaded again leaves nothing behind.
//
// Taken while a list of languages is made and its catalogues opened, never
// while a text is looked up.
std::mutex storeLock;
// Null or empty: the installed catalogues.
QByteArray *boundFolder = nullptr;
// By path; a path without a catalogue is tried again for the next list that
// names it.
std::map<std::string, const MessageCatalogue *> *openedCatalogues = nullptr;
// Every distinct Languages made.
std::vector<const Languages *> *distinctLanguages = nullptr;

struct FreedWithTheLibrary {
    ~FreedWithTheLibrary()
    {
        freeAll(processEntries);
        freeAll(localeEntries);
        if (openedCatalogues) {
            for (const auto &catalogue : *openedCatalogues)
                delete catalogue.second;
        }
        delete openedCatalogues;
        openedCatalogues = nullptr;
        if (distinctLanguages) {
            for (const Languages *languages : *distinctLanguages)
                delete languages;
        }
        delete distinctLanguages;
        distinctLanguages = nullptr;
        delete boundFolder;
        boundFolder = nullptr;
    }
} freedWithTheLibrary;

// The catalogue at a path, opened once (under storeLock).
const MessageCatalogue *catalogueAt(const std::string &path)
{
    if (!openedCatalogues)
        openedCatalogues = new std::map<std::string, const MessageCatalogue *>;
    const auto known = openedCatalogues->find(path);
    if (known != openedCatalogues->end())
        return known->second;
    const MessageCatalogue *catalogue = MessageCatalogue::open(path.c_str());
    if (catalogue)
        openedCatalogues->emplace(path, catalogue);
    return catalogue;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// gettext's normalized codeset: letters in lower case and digits, the rest
// dropped, "iso" before a codeset of digits only.
std::string normalizedCodeset(const std::string &codeset)
{
    std::string normalized;
    bool onlyDigits = true;
    for (const char c : codeset) {
        if (isAsciiLetter(c)) {
            normalized += asciiLower(c);
            onlyDigits = false;
        } else if (c >= '0' && c <= '9') {
            normalized += c;
        }
    }
    return onlyDigits ? "iso" + normalized : normalized;
}

// The folder names gettext tries for one entry of a language list,
// language[_territory][.codeset][@modifier], in its order: every combination
// of the parts the name has, from all of them down to the language alone,
// the codeset dropped first and the modifier last. None for an entry with
// an empty part or a character that could reach outside the folder.
std::vector<std::string> folderNamesOf(const std::string &entry)
{
    for (const char c : entry) {
        if (c <= ' ' || c > '~' || c == '/')
            return {};
    }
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
        return {};
    const std::string normalized = hasCodeset ? normalizedCodeset(codeset) : codeset;

    constexpr unsigned Codeset = 1, Territory = 2, Modifier = 4;
    const unsigned parts = (hasTerritory ? Territory : 0) | (hasCodeset ? Codeset : 0) | (hasModifier ? Modifier : 0);
    std::vector<std::string> names;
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
        names.push_back(name(codeset));
        if ((kept & Codeset) && normalized != codeset)
            names.push_back(name(normalized));
    }
    return names;
}



// The folder that holds a folder of catalogues for each language.
QByteArray catalogueFolder()
{
    QByteArray folder = boundFolder ? *boundFolder : QByteArray();
    return folder.isEmpty() ? translationDirectory() : folder;
}

// The catalogues of a language list, such as "de_CH:de"; a "C" or "POSIX"
// entry ends it, as in gettext.
void fill(Languages &languages, const std::vector<std::string> &list, const QByteArray &domain)
{
    const std::string base = catalogueFolder().toStdString() + '/';
    const std::string file = "/LC_MESSAGES/" + domain.toStdString() + ".mo";
    for (const std::string &entry : list) {
        if (entry == "C" || entry == "POSIX")
            return;
        for (const std::string &name : folderNamesOf(entry)) {
            if (const MessageCatalogue *catalogue = catalogueAt(base + name + file))
                LanguagesMaker::add(languages, catalogue);
        }
    }
}

} // namespace

const Languages *LanguagesMaker::distinct(std::unique_ptr<Languages> made)
{
    if (made->isEmpty())
        return &Languages::untranslated();
    if (!distinctLanguages)
        distinctLanguages = new std::vector<const Languages *>;
    for (const Languages *known : *distinctLanguages) {
        if (known->m_count == made->m_count
            && std::equal(made->m_catalogues, made->m_catalogues + made->m_count, known->m_catalogues))
            return known;
    }
    distinctLanguages->push_back(made.get());
    return made.release();
}

namespace
{

template<typename Key, typename Lookup>
const Languages *findIn(const std::atomic<Entry<Key> *> &entries, unsigned binding, const QByteArray &domain,
                        const Lookup &key)
{
    for (const Entry<Key> *entry = entries.load(std::memory_order_acquire); entry; entry = entry->next) {
        if (entry->binding == binding && entry->key == key && entry->domain == domain)
            return entry->languages;
    }
    return nullptr;
}

// The list of a key, looked up as `key` and kept as a Key.
template<typename Key, typename Lookup, typename List>
const Languages &intern(std::atomic<Entry<Key> *> &entries, const QByteArray &domain, const Lookup &key, List list)
{
    const unsigned binding = bindings.load(std::memory_order_acquire);
    if (const Languages *known = findIn(entries, binding, domain, key))
        return *known;
    const std::lock_guard<std::mutex> lock(storeLock);
    if (const Languages *known = findIn(entries, binding, domain, key))
        return *known;
    auto made = std::make_unique<Languages>();
    fill(*made, list(), domain);
    auto *entry = new Entry<Key>{binding, QByteArray(domain.constData(), domain.size()), Key(key),
                                 LanguagesMaker::distinct(std::move(made)), nullptr};
    entry->next = entries.load(std::memory_order_relaxed);
    entries.store(entry, std::memory_order_release);
    return *entry->languages;
}

std::vector<std::string> split(const std::string &list)
{
    std::vector<std::string> entries;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            entries.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

// A BCP 47 tag of uiLanguages() as gettext names the language: de-CH is
// de_CH, zh-Hans-CN is zh_CN (the script is left out, as the catalogues'
// names have none).
std::string gettextName(const QString &tag)
{
    const QStringList parts = tag.split(u'-');
    std::string name = parts.first().toStdString();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.size() == 2 || (part.size() == 3 && part.at(0).isDigit())) {
            name += '_' + part.toUpper().toStdString();
            break;
        }
    }
    return name;
}

} // namespace

const Languages &Languages::untranslated()
{
    // Nothing to destroy: it stays usable to the very end.
    static const Languages none;
    return none;
}

const Languages &Languages::ofProcess(const QByteArray &domain)
{
    const char *locale = std::setlocale(LC_MESSAGES, nullptr);
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return untranslated();
    const char *language = std::getenv("LANGUAGE");
    const std::string_view list(language && language[0] ? language : locale);
    return intern(processEntries, domain, list, [&list] { return split(std::string(list)); });
}

const Languages &Languages::of(const QLocale &locale, const QByteArray &domain)
{
    if (locale.language() == QLocale::C)
        return untranslated();
    return intern(localeEntries, domain, locale, [&locale] {
        std::vector<std::string> list;
        for (const QString &tag : locale.uiLanguages())
            list.push_back(gettextName(tag));
        return list;
    });
}

QStringList Languages::shipped(const QByteArray &domain)
{
    QString folder;
    {
        const std::lock_guard<std::mutex> lock(storeLock);
        folder = QString::fromLocal8Bit(catalogueFolder());
    }
    const QString file = QStringLiteral("/LC_MESSAGES/") + QString::fromLatin1(domain) + QStringLiteral(".mo");
    QStringList languages;
    for (const QString &language : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo(folder + u'/' + language + file).isFile())
            languages.append(language);
    }
    return languages;
}

void Languages::bindFolder(const QByteArray &folder)
{
    const std::lock_guard<std::mutex> lock(storeLock);
    if (!boundFolder)
        boundFolder = new QByteArray;
    *boundFolder = QByteArray(folder.constData(), folder.size());
    bindings.fetch_add(1, std::memory_order_acq_rel);
}

Languages::Found Languages::find(const MessageCatalogue::Key &key) const
{
    for (int i = 0; i < m_count; ++i) {
        const std::string_view forms = m_catalogues[i]->findForms(key);
        if (!forms.empty())
            return {forms, m_catalogues[i]};
    }
    return {};
}

std::string_view Languages::form(const Found &found, unsigned long count)
{
    int index = found.catalogue ? found.catalogue->pluralRule().formFor(count) : 0;
    std::string_view rest = found.forms;
    for (; index > 0; --index) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            return {};
        rest = rest.substr(end + 1);
    }
    return rest.substr(0, rest.find('\0'));
}

} // namespace Tesmara
