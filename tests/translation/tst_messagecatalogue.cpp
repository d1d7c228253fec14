// The library's own reading of compiled catalogues against gettext: every
// text must read exactly as gettext gives it, whatever the language list,
// the layout of the catalogue folders, the byte order or the state of the
// files, but for what the library leaves out on purpose (aliases such as
// "german", catalogues in another charset than UTF-8), which stay English.
//
// The catalogues are every shipped one as the build compiles it, variants
// that msgfmt compiles from po/de.po and po/fr.po and from the test's own de.po
// and partial-de.po; the damaged ones are made here.
#include "namedlocale.h"

#include "text/localizedstring_p.h"
#include "text/messagecatalogue_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <libintl.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace Tesmara;

namespace
{

QString storePath(const QString &store, const QString &variant)
{
    return store + u'/' + variant + u".mo"_qs;
}

// The languages of po/, such as de and pt_BR.
QStringList shippedLanguages()
{
    return QStringLiteral(TESMARA_SHIPPED_LANGUAGES).split(u' ', Qt::SkipEmptyParts);
}

// Those named with a territory, which gettext finds only under that name.
QStringList languagesWithTerritory()
{
    return shippedLanguages().filter(QStringLiteral("_"));
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// The keys of a compiled catalogue, read plainly from its table of originals
// in either byte order: every entry whose original and translation lie inside
// the file, the header left out, a plural by its singular.
QList<QByteArray> keysOf(const QByteArray &file)
{
    QList<QByteArray> keys;
    if (file.size() < 28)
        return keys;
    const uchar *bytes = reinterpret_cast<const uchar *>(file.constData());
    const bool big = qFromBigEndian<quint32>(bytes) == 0x950412de;
    if (!big && qFromLittleEndian<quint32>(bytes) != 0x950412de)
        return keys;
    const auto word = [&](quint64 at) -> quint64 {
        if (at + 4 > quint64(file.size()))
            return ~quint64(0) >> 1;
        return big ? qFromBigEndian<quint32>(bytes + at) : qFromLittleEndian<quint32>(bytes + at);
    };
    const auto fits = [&](quint64 table, quint64 index) {
        const quint64 length = word(table + 8 * index), offset = word(table + 8 * index + 4);
        return offset + length < quint64(file.size());
    };
    const quint64 count = word(8), originals = word(12), translations = word(16);
    for (quint64 i = 0; i < count && i < quint64(file.size()); ++i) {
        if (!fits(originals, i) || !fits(translations, i))
            continue;
        const QByteArray key(file.constData() + word(originals + 8 * i + 4));
        if (!key.isEmpty())
            keys.append(key);
    }
    return keys;
}

// The library's translated() of every key, split at the context separator as
// the builders hand them over; or gettext's answer to the same key.
QStringList translations(const QList<QByteArray> &keys, bool byGettext)
{
    QStringList answers;
    for (const QByteArray &key : keys) {
        const qsizetype separator = key.indexOf('\004');
        const QByteArray context = separator < 0 ? QByteArray() : key.left(separator);
        const QByteArray text = separator < 0 ? key : key.mid(separator + 1);
        if (!byGettext) {
            answers.append(translated(separator < 0 ? nullptr : context.constData(), text.constData()));
            continue;
        }
        // gettext hands back the key itself, context and all, when it has no translation.
        const char *found = dcgettext(TranslationDomain, key.constData(), LC_MESSAGES);
        answers.append(QString::fromUtf8(found == key.constData() ? text.constData() : found));
    }
    return answers;
}

// What the library answers against gettext.
enum class Direct { Same, English };

} // namespace

Q_DECLARE_METATYPE(Direct)

class MessageCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readsAsGettext_data();
    void readsAsGettext();
    void localeWithTerritory_data();
    void localeWithTerritory();
    void relativeFolder();
    void catalogueFoundLaterIsRead();
    void threadsShareTheCatalogues();
    void pluralFormsAsGettext_data();
    void pluralFormsAsGettext();
    void damagedFilesNeverMisread_data();
    void damagedFilesNeverMisread();

private:
    QString variant(const QString &name) const { return storePath(m_store.path(), name); }
    // A fresh folder holding each "folder=variant" catalogue as <folder>/LC_MESSAGES/tesmara6.mo.
    QString layOut(const QStringList &layout);
    // Every text of the layout's catalogues through the library and through
    // gettext in the locale given, with the folder bound by its absolute or
    // its relative path.
    void compare(const QStringList &layout, const QByteArray &languages, Direct direct, bool relative,
                      const char *locale = "C.UTF-8");

    QTemporaryDir m_store;
    QTemporaryDir m_locales;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void MessageCatalogueTest::initTestCase()
{
    QVERIFY(m_store.isValid());
    // Compiled by the build: every shipped catalogue as it is, the German and
    // French ones also without a hash table and big-endian; partial-de.po;
    // de.po converted to Latin-1, which gettext converts back for its UTF-8
    // callers; de.po as it is and big-endian without a hash table, small
    // enough to damage at every byte.
    QVERIFY(shippedLanguages().contains(u"de"_qs) && shippedLanguages().contains(u"fr"_qs));
    for (const QString &language : shippedLanguages()) {
        const QString file = QStringLiteral(TESMARA_BUILD_LOCALEDIR "/%1/LC_MESSAGES/tesmara6.mo").arg(language);
        QVERIFY2(QFile::copy(file, variant(language)), qPrintable(file));
    }
    const QDir compiled(QStringLiteral(TESMARA_TEST_CATALOGUES));
    for (const char *name : {"de-no-hash", "de-big-endian", "fr-big-endian-no-hash", "partial", "latin1", "small",
                             "small-big-endian-no-hash"}) {
        const QString file = QLatin1String(name) + u".mo"_qs;
        QVERIFY2(QFile::copy(compiled.filePath(file), variant(QLatin1String(name))), name);
    }
    // The locales that a user's LANG names with those territories.
    QVERIFY(m_locales.isValid());
    for (const QString &language : languagesWithTerritory()) {
        const QString failure = makeNamedLocale(m_locales.path(), language);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Damaged copies that gettext reads without harm: too short for a
    // header, not a catalogue, the last tenth of its translations cut off.
    const QByteArray german = contentsOf(variant(u"de"_qs));
    QByteArray notCatalogue = german;
    notCatalogue[0] = 'X';
    QVERIFY(write(variant(u"short"_qs), german.left(20)));
    QVERIFY(write(variant(u"not-a-catalogue"_qs), notCatalogue));
    QVERIFY(write(variant(u"truncated"_qs), german.left(german.size() * 9 / 10)));
}

void MessageCatalogueTest::cleanup()
{
    std::setlocale(LC_ALL, "C");
    qputenv("LANGUAGE", QByteArray());
}

QString MessageCatalogueTest::layOut(const QStringList &layout)
{
    m_folder = std::make_unique<QTemporaryDir>();
    for (const QString &entry : layout) {
        const QStringList parts = entry.split(u'=');
        const QString messages = m_folder->path() + u'/' + parts.at(0) + u"/LC_MESSAGES"_qs;
        if (!QDir().mkpath(messages) || !QFile::copy(variant(parts.at(1)), messages + u"/tesmara6.mo"_qs))
            return QString();
    }
    return m_folder->path();
}

void MessageCatalogueTest::readsAsGettext_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QByteArray>("languages");
    QTest::addColumn<Direct>("direct");

    for (const QString &language : shippedLanguages())
        QTest::newRow(qPrintable(language)) << QStringList{language + u'=' + language} << language.toLatin1()
                                            << Direct::Same;
    for (const QString &language : languagesWithTerritory()) {
        const QString bare = language.section(u'_', 0, 0);
        QTest::addRow("%s.UTF-8 finds %s", qPrintable(language), qPrintable(language))
            << QStringList{language + u'=' + language} << (language + u".UTF-8"_qs).toLatin1() << Direct::Same;
        QTest::addRow("%s takes %s before %s", qPrintable(language), qPrintable(language), qPrintable(bare))
            << QStringList{bare + u"=partial"_qs, language + u'=' + language} << language.toLatin1() << Direct::Same;
        // gettext never looks below the name it is given.
        QTest::addRow("%s does not find %s", qPrintable(bare), qPrintable(language))
            << QStringList{language + u'=' + language} << bare.toLatin1() << Direct::Same;
    }
    const QByteArray german("de"), french("fr");
    QTest::newRow("German without hash table") << QStringList{u"de=de-no-hash"_qs} << german << Direct::Same;
    QTest::newRow("German big-endian") << QStringList{u"de=de-big-endian"_qs} << german << Direct::Same;
    QTest::newRow("French big-endian without hash table")
        << QStringList{u"fr=fr-big-endian-no-hash"_qs} << french << Direct::Same;
    QTest::newRow("de:fr") << QStringList{u"de=de"_qs, u"fr=fr"_qs} << QByteArray("de:fr") << Direct::Same;
    QTest::newRow("fr_FR.utf8 falls back to fr") << QStringList{u"fr=fr"_qs} << QByteArray("fr_FR.utf8")
                                                 << Direct::Same;
    QTest::newRow("fr_FR.utf8 takes fr_FR.utf8 before fr_FR and fr")
        << QStringList{u"fr=partial"_qs, u"fr_FR=partial"_qs, u"fr_FR.utf8=fr"_qs} << QByteArray("fr_FR.utf8")
        << Direct::Same;
    QTest::newRow("fr_FR.utf8 takes fr_FR before fr.utf8")
        << QStringList{u"fr.utf8=partial"_qs, u"fr_FR=fr"_qs} << QByteArray("fr_FR.utf8") << Direct::Same;
    // (glibc's first lookup of such a name tries fr_FR.utf8, its later ones
    // not; the library always does, so folders with a codeset are left out.)
    QTest::newRow("fr_FR.UTF-8 falls back to fr") << QStringList{u"fr=fr"_qs} << QByteArray("fr_FR.UTF-8")
                                                  << Direct::Same;
    QTest::newRow("fr_FR.UTF-8 takes fr_FR before fr")
        << QStringList{u"fr=partial"_qs, u"fr_FR=fr"_qs} << QByteArray("fr_FR.UTF-8") << Direct::Same;
    QTest::newRow("de_AT falls back to de") << QStringList{u"de=de"_qs} << QByteArray("de_AT") << Direct::Same;
    QTest::newRow("de_AT@euro takes de@euro before de_AT")
        << QStringList{u"de_AT=partial"_qs, u"de@euro=de"_qs} << QByteArray("de_AT@euro") << Direct::Same;
    QTest::newRow("xx:de") << QStringList{u"de=de"_qs} << QByteArray("xx:de") << Direct::Same;
    QTest::newRow("empty entries skipped") << QStringList{u"fr=fr"_qs} << QByteArray("::fr:") << Direct::Same;
    QTest::newRow("C ends the list") << QStringList{u"de=de"_qs} << QByteArray("C:de") << Direct::Same;
    QTest::newRow("no aliases") << QStringList{u"de=de"_qs} << QByteArray("german") << Direct::English;
    QTest::newRow("partial German, then French")
        << QStringList{u"de=partial"_qs, u"fr=fr"_qs} << QByteArray("de:fr") << Direct::Same;
    QTest::newRow("no Latin-1 catalogue") << QStringList{u"de=latin1"_qs} << german << Direct::English;
    QTest::newRow("too short for a header, then French")
        << QStringList{u"de=short"_qs, u"fr=fr"_qs} << QByteArray("de:fr") << Direct::Same;
    QTest::newRow("not a catalogue, then French")
        << QStringList{u"de=not-a-catalogue"_qs, u"fr=fr"_qs} << QByteArray("de:fr") << Direct::Same;
    QTest::newRow("truncated") << QStringList{u"de=truncated"_qs} << german << Direct::Same;
}

void MessageCatalogueTest::readsAsGettext()
{
    QFETCH(QStringList, layout);
    QFETCH(QByteArray, languages);
    QFETCH(Direct, direct);

    compare(layout, languages, direct, false);
}

void MessageCatalogueTest::localeWithTerritory_data()
{
    QTest::addColumn<QStringList>("layout");

    for (const QString &language : languagesWithTerritory()) {
        QTest::addRow("in %s.UTF-8", qPrintable(language)) << QStringList{language + u'=' + language};
        QTest::addRow("in %s.UTF-8, %s before %s", qPrintable(language), qPrintable(language),
                      qPrintable(language.section(u'_', 0, 0)))
            << QStringList{language.section(u'_', 0, 0) + u"=partial"_qs, language + u'=' + language};
    }
}

// Without LANGUAGE the list is the LC_MESSAGES locale, as a user's LANG sets it.
void MessageCatalogueTest::localeWithTerritory()
{
    QFETCH(QStringList, layout);

    const QByteArray locale = layout.last().section(u'=', 0, 0).toLatin1() + ".UTF-8";
    compare(layout, QByteArray(), Direct::Same, false, locale.constData());
}

// A relative folder is below the working directory.
void MessageCatalogueTest::relativeFolder()
{
    const QString start = QDir::currentPath();
    compare({u"de=de"_qs}, "de", Direct::Same, true);
    QVERIFY(QDir::setCurrent(start));
}

void MessageCatalogueTest::compare(const QStringList &layout, const QByteArray &languages, Direct direct,
                                   bool relative, const char *locale)
{
    QString folder = layOut(layout);
    QVERIFY(!folder.isEmpty());
    if (relative) {
        QVERIFY(QDir::setCurrent(folder + u"/.."_qs));
        folder = QFileInfo(folder).fileName();
    }
    QList<QByteArray> keys{"no such text", QByteArray("length unit symbol\004no such symbol")};
    for (const QString &entry : layout)
        keys += keysOf(contentsOf(variant(entry.section(u'=', 1))));

    QVERIFY2(std::setlocale(LC_ALL, locale), locale);
    qputenv("LANGUAGE", languages);
    bindTranslationDirectory(QFile::encodeName(folder));
    // A new binding is also gettext's signal to forget what it found before.
    bindtextdomain(TranslationDomain, QFile::encodeName(folder).constData());
    bind_textdomain_codeset(TranslationDomain, "UTF-8");
    const QStringList gettext = translations(keys, true);
    const QStringList library = translations(keys, false);

    qsizetype found = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype separator = keys.at(i).indexOf('\004');
        const QString english = QString::fromUtf8(separator < 0 ? keys.at(i) : keys.at(i).mid(separator + 1));
        QCOMPARE(library.at(i), direct == Direct::Same ? gettext.at(i) : english);
        found += gettext.at(i) != english ? 1 : 0;
    }
    QVERIFY(found > 0 || languages.startsWith("C:") || layout.size() == 1);
}

// A catalogue that appears after a language was first used is read from the
// next binding on: each list's catalogues are found once per binding.
void MessageCatalogueTest::catalogueFoundLaterIsRead()
{
    const QString folder = layOut({u"de=de"_qs});
    QVERIFY(!folder.isEmpty());
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("LANGUAGE", "de_AT");
    bindTranslationDirectory(QFile::encodeName(folder));
    QCOMPARE(translated("Length"), u"L\u00e4nge"_qs);
    const QString austrian = folder + u"/de_AT/LC_MESSAGES"_qs;
    QVERIFY(QDir().mkpath(austrian) && QFile::copy(variant(u"partial"_qs), austrian + u"/tesmara6.mo"_qs));
    QCOMPARE(translated("Length"), u"L\u00e4nge"_qs);
    // A new binding looks again.
    bindTranslationDirectory(QFile::encodeName(folder));
    bindtextdomain(TranslationDomain, QFile::encodeName(folder).constData());
    bind_textdomain_codeset(TranslationDomain, "UTF-8");
    const QList<QByteArray> keys = keysOf(contentsOf(variant(u"de"_qs)));
    QCOMPARE(translations(keys, false), translations(keys, true));
}

// Threads that translate at once share the one mapping of the catalogue.
void MessageCatalogueTest::threadsShareTheCatalogues()
{
    const QString folder = layOut({u"de=de"_qs});
    QVERIFY(!folder.isEmpty());
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("LANGUAGE", "de");
    bindTranslationDirectory(QFile::encodeName(folder));
    const QList<QByteArray> keys = keysOf(contentsOf(variant(u"de"_qs)));
    bindtextdomain(TranslationDomain, QFile::encodeName(folder).constData());
    bind_textdomain_codeset(TranslationDomain, "UTF-8");
    const QStringList gettext = translations(keys, true);

    std::vector<QStringList> answers(4);
    std::vector<std::thread> threads;
    for (QStringList &answer : answers)
        threads.emplace_back([&keys, &answer] { answer = translations(keys, false); });
    for (std::thread &thread : threads)
        thread.join();
    for (const QStringList &answer : answers)
        QCOMPARE(answer, gettext);
}

void MessageCatalogueTest::pluralFormsAsGettext_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : shippedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

// Each shipped catalogue's rule picks the form gettext picks, for the
// numbers where the rules of its languages turn and far beyond.
void MessageCatalogueTest::pluralFormsAsGettext()
{
    QFETCH(QString, language);

    const QString folder = layOut({language + u'=' + language});
    QVERIFY(!folder.isEmpty());
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("LANGUAGE", language.toLatin1());
    bindTranslationDirectory(QFile::encodeName(folder));
    bindtextdomain(TranslationDomain, QFile::encodeName(folder).constData());
    bind_textdomain_codeset(TranslationDomain, "UTF-8");
    const QByteArray context("amount in units (integer)");
    const QByteArray singular("%1 mile"), plural("%1 miles");
    const LocalizedString message = LocalizedString::fromPlural(TranslationDomain, context, singular, plural);
    const QByteArray key = context + '\004' + singular;
    for (int number = -30; number < 1200; ++number) {
        const unsigned long count = static_cast<unsigned long>(number < 0 ? -number : number);
        const QString expected = QString::fromUtf8(dcngettext(TranslationDomain, key.constData(), plural.constData(),
                                                              count, LC_MESSAGES))
                                     .arg(number);
        QCOMPARE(message.subs(number).toString(), expected);
    }
}

void MessageCatalogueTest::damagedFilesNeverMisread_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("cut");

    for (const char *name : {"small", "small-big-endian-no-hash"}) {
        QTest::addRow("%s cut short", name) << QString::fromLatin1(name) << true;
        QTest::addRow("%s with bytes changed", name) << QString::fromLatin1(name) << false;
    }
}

// Cut at every length or with each byte changed in turn, a catalogue must
// never be read outside its bytes (the sanitizers see to that). A cut one
// answers either as the whole file or not at all.
void MessageCatalogueTest::damagedFilesNeverMisread()
{
    QFETCH(QString, source);
    QFETCH(bool, cut);

    const QByteArray whole = contentsOf(variant(source));
    const MessageCatalogue intact(whole.constData(), std::size_t(whole.size()));
    QVERIFY(intact.isUsable());
    QList<MessageCatalogue::Key> keys;
    const QList<QByteArray> texts = keysOf(whole);
    QVERIFY(texts.size() > 5);
    for (const QByteArray &text : texts) {
        const qsizetype separator = text.indexOf('\004');
        keys.append(separator < 0
                        ? MessageCatalogue::key({}, std::string_view(text.constData(), size_t(text.size())))
                        : MessageCatalogue::key(std::string_view(text.constData(), size_t(separator)),
                                                std::string_view(text.constData() + separator + 1,
                                                                 size_t(text.size() - separator - 1))));
        QVERIFY2(intact.find(keys.last()), text.constData());
    }

    for (qsizetype at = 0; at < whole.size(); ++at) {
        for (const char change : {'\x01', '\x80', '\xff'}) {
            // Exactly the bytes of the damaged file, so that any read past them is caught.
            const qsizetype size = cut ? at : whole.size();
            const auto bytes = std::make_unique<char[]>(size_t(size));
            std::memcpy(bytes.get(), whole.constData(), size_t(size));
            if (!cut)
                bytes[size_t(at)] = char(bytes[size_t(at)] ^ change);
            const MessageCatalogue damaged(bytes.get(), size_t(size));
            for (const MessageCatalogue::Key &key : keys) {
                const char *found = damaged.find(key);
                if (!found)
                    continue;
                QVERIFY(found >= bytes.get() && found < bytes.get() + size);
                QVERIFY(std::memchr(found, '\0', size_t(bytes.get() + size - found)));
                if (cut)
                    QCOMPARE(QByteArray(found), QByteArray(intact.find(key)));
            }
            if (cut)
                break;
        }
    }
}

QTEST_GUILESS_MAIN(MessageCatalogueTest)

#include "tst_messagecatalogue.moc"
