// The languages a text is translated into: the catalogues of the library's
// domain that are searched for it, in order, as gettext searches the files of
// its language list. One Languages serves each list for the life of the
// process; it is made at the list's first use (which opens its catalogues)
// and read by every thread without a lock.
#pragma once

#include "messagecatalogue_p.h"

#include <QByteArray>
#include <QStringList>

#include <string_view>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

namespace Tesmara
{

class Languages
{
public:
    // The most catalogues a list reaches; the rest of a longer list is left out.
    static constexpr int MaxCatalogues = 8;

    // The process's languages as gettext resolves them at this moment: none
    // while the LC_MESSAGES locale set with setlocale() is "C" or "POSIX";
    // otherwise LANGUAGE, a list such as "de:fr", unless it is empty; otherwise
    // the LC_MESSAGES locale's name. Each entry is searched under its name
    // and the names gettext derives from it (de_CH.UTF-8@euro down to de).
    // Aliases such as "german" are not resolved.
    static const Languages &ofProcess(const QByteArray &domain);
    // A locale's languages: those of its uiLanguages() in their order (de-CH,
    // then de); English, the texts' own language, after them. The C locale
    // has none. A locale's list is made at its first use and kept.
    static const Languages &of(const QLocale &locale, const QByteArray &domain);
    // No language: every text stays in English.
    static const Languages &untranslated();

    // The languages that have a catalogue of the domain, as the names of
    // their folders ("de", "pt_BR"), sorted.
    static QStringList shipped(const QByteArray &domain);

    // Searches <folder>/<language>/LC_MESSAGES/<domain>.mo from now on instead
    // of the installed catalogues; for tests and tools.
    static void bindFolder(const QByteArray &folder);

    struct Found {
        // The entry, a plural message's forms separated by NULs; empty when
        // no catalogue has the key.
        std::string_view forms;
        const MessageCatalogue *catalogue = nullptr;
    };
    // The first catalogue's translation of the key.
    Found find(const MessageCatalogue::Key &key) const;
    // The form of `forms` for the count, by the rule of the catalogue that
    // gave them.
    static std::string_view form(const Found &found, unsigned long count);

    bool isEmpty() const { return m_count == 0; }
    int catalogueCount() const { return m_count; }

    Languages() = default;
    Languages(const Languages &) = delete;
    Languages &operator=(const Languages &) = delete;

private:
    friend class LanguagesMaker;
    const MessageCatalogue *m_catalogues[MaxCatalogues] = {};
    int m_count = 0;
};

} // namespace Tesmara
