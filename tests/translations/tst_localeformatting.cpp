// Texts in the language of a QLocale, per call, with the shipped catalogues:
// the plural form of the number as printed, the same texts as the process
// gives when it runs in that language, and many threads in several languages
// at once while the process stays English.
#include <tesmara/converter.h>
#include <tesmara/unitcategory.h>
#include <tesmara/value.h>

#include <QLocale>
#include <QTest>

#include <clocale>
#include <thread>
#include <vector>

using namespace Tesmara;

namespace
{

// The process in a language, as a user's environment puts it: gettext
// ignores LANGUAGE in the plain "C" locale, and C.UTF-8 changes nothing else.
// An empty language goes back to the C locale the tests start in.
void useProcessLanguage(const QByteArray &language)
{
    std::setlocale(LC_ALL, language.isEmpty() ? "C" : "C.UTF-8");
    qputenv("LANGUAGE", language);
    QLocale::setDefault(language.isEmpty() ? QLocale::c() : QLocale(QString::fromLatin1(language)));
}

// A spread of what formatting does: names with the plural forms, real
// amounts with decimal signs, symbols that some languages translate, a
// precision and a field width, currencies, category names.
QStringList textsOf(const QLocale *locale)
{
    const struct {
        double amount;
        const char *unit;
    } values[] = {{1, "km"}, {2, "km"}, {5, "km"}, {21, "mi"}, {2.5, "mi"}, {-3.25, "°C"}, {1, "hp"},
                  {22, "l"},  {0.5, "kWh"}, {1e21, "m"}, {3, "EUR"}, {101, "kg"}, {1.0000001, "mi"}};
    QStringList texts;
    for (const auto &entry : values) {
        const Value value(entry.amount, QString::fromUtf8(entry.unit));
        const Unit unit = value.unit();
        if (locale) {
            texts << value.toString(*locale) << value.toSymbolString(*locale)
                  << value.toString(*locale, 9, 'f', 2, QLatin1Char('_')) << unit.description(*locale)
                  << unit.symbol(*locale) << unit.category().name(*locale) << unit.category().description(*locale);
        } else {
            texts << value.toString() << value.toSymbolString() << value.toString(9, 'f', 2, QLatin1Char('_'))
                  << unit.description() << unit.symbol() << unit.category().name() << unit.category().description();
        }
    }
    return texts;
}

QStringList processTextsIn(const QByteArray &language)
{
    useProcessLanguage(language);
    const QStringList texts = textsOf(nullptr);
    useProcessLanguage(QByteArray());
    return texts;
}

} // namespace

class LocaleFormattingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pluralFollowsPrintedNumber_data();
    void pluralFollowsPrintedNumber();
    void languagesInLocaleOrder_data();
    void languagesInLocaleOrder();
    void sameTextsAsTheProcessInTheLanguage_data();
    void sameTextsAsTheProcessInTheLanguage();
    void threadsInFourLanguages();
    void namesInTheLocaleLanguage();
};

void LocaleFormattingTest::initTestCase()
{
    // The registry is built in English, as the process stays.
    useProcessLanguage(QByteArray());
    QCOMPARE(Converter().category(LengthCategory).name(), u"Length"_qs);
}

void LocaleFormattingTest::cleanup()
{
    useProcessLanguage(QByteArray());
}

void LocaleFormattingTest::pluralFollowsPrintedNumber_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");

    // Numbers that print whole though they are not, and ones that do not
    // (the default precision is six digits).
    const struct {
        const char *language;
        double amount;
        int precision;
        const char *expected;
    } rows[] = {
        // French, Polish and Russian put a no-break space before the unit.
        {"en", 0.9999999, -1, "1 mile"},        {"en", 2.0000001, -1, "2 miles"},
        {"en", 11.9999999, -1, "12 miles"},     {"en", 21.0000001, -1, "21 miles"},
        {"en", -1.0000001, -1, "-1 mile"},      {"en", 1.5, -1, "1.5 miles"},
        {"en", 0.9999999, 3, "1 mile"},         {"en", 1.0000001, 8, "1.0000001 miles"},
        {"de", 0.9999999, -1, "1 Meile"},       {"de", 2.0000001, -1, "2 Meilen"},
        {"de", 11.9999999, -1, "12 Meilen"},    {"de", 21.0000001, -1, "21 Meilen"},
        {"de", 1.5, -1, "1,5 Meilen"},          {"fr", 0.9999999, -1, "1\u00a0mille"},
        {"fr", 2.0000001, -1, "2\u00a0milles"},      {"fr", 11.9999999, -1, "12\u00a0milles"},
        {"fr", 21.0000001, -1, "21\u00a0milles"},    {"fr", 1.5, -1, "1,5\u00a0milles"},
        {"pl", 0.9999999, -1, "1\u00a0mila"},        {"pl", 2.0000001, -1, "2\u00a0mile"},
        {"pl", 11.9999999, -1, "12\u00a0mil"},       {"pl", 21.0000001, -1, "21\u00a0mil"},
        {"pl", 22.0000001, -1, "22\u00a0mile"},      {"pl", 1.5, -1, "1,5\u00a0mili"},
        {"ru", 0.9999999, -1, "1\u00a0миля"},        {"ru", 2.0000001, -1, "2\u00a0мили"},
        {"ru", 11.9999999, -1, "12\u00a0миль"},      {"ru", 21.0000001, -1, "21\u00a0миля"},
        {"ru", -21.0000001, -1, "-21\u00a0миля"},    {"ru", 1.5, -1, "1,5\u00a0мили"},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s %.7g, precision %d", row.language, row.amount, row.precision)
            << QString::fromLatin1(row.language) << row.amount << row.precision << QString::fromUtf8(row.expected);
    }
}

void LocaleFormattingTest::pluralFollowsPrintedNumber()
{
    QFETCH(QString, language);
    QFETCH(double, amount);
    QFETCH(int, precision);
    QFETCH(QString, expected);

    const Value value(amount, u"mi"_qs);
    QCOMPARE(value.toString(QLocale(language), 0, 'g', precision), expected);
    // The process in the language gives the same.
    useProcessLanguage(language == u"en" ? QByteArray() : language.toLatin1());
    QCOMPARE(value.toString(0, 'g', precision), expected);
}

void LocaleFormattingTest::languagesInLocaleOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    // Swiss German has no catalogue of its own: German answers, with the
    // Swiss digits' apostrophe left out (no grouping) and the point.
    QTest::newRow("de_CH, then de") << QLocale(u"de_CH"_qs) << u"2.5 Kilometer"_qs;
    QTest::newRow("pt_BR") << QLocale(u"pt_BR"_qs) << u"2,5 quilômetros"_qs;
    QTest::newRow("zh_CN, by its script too") << QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript,
                                                         QLocale::China)
                                              << u"2.5千米"_qs;
    QTest::newRow("English") << QLocale(u"en_GB"_qs) << u"2.5 kilometers"_qs;
    QTest::newRow("a language without a catalogue, English") << QLocale(u"sv_SE"_qs) << u"2,5 kilometers"_qs;
    QTest::newRow("C") << QLocale::c() << u"2.5 kilometers"_qs;
}

void LocaleFormattingTest::languagesInLocaleOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);

    QCOMPARE(Value(2.5, u"km"_qs).toString(locale), expected);
}

void LocaleFormattingTest::sameTextsAsTheProcessInTheLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    for (const char *language : {"de", "fr", "ru", "ja", "pl", "es"})
        QTest::newRow(language) << QByteArray(language);
}

void LocaleFormattingTest::sameTextsAsTheProcessInTheLanguage()
{
    QFETCH(QByteArray, language);

    const QLocale locale(QString::fromLatin1(language));
    const QStringList english = textsOf(nullptr);
    const QStringList byLocale = textsOf(&locale);
    QCOMPARE(byLocale, processTextsIn(language));
    QVERIFY(byLocale != english);
    // The process's own texts stay English.
    QCOMPARE(textsOf(nullptr), english);
}

// Eight threads, two in each language, format by QLocale at once while the
// process stays English.
void LocaleFormattingTest::threadsInFourLanguages()
{
    const QByteArray languages[] = {"de", "fr", "ru", "ja"};
    std::vector<QStringList> expected;
    for (const QByteArray &language : languages)
        expected.push_back(processTextsIn(language));
    const QStringList english = textsOf(nullptr);

    constexpr int ThreadCount = 8;
    constexpr int Rounds = 20;
    std::vector<int> mismatches(ThreadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        threads.emplace_back([&, t] {
            const std::size_t which = std::size_t(t) % std::size(languages);
            const QLocale locale(QString::fromLatin1(languages[which]));
            for (int round = 0; round < Rounds; ++round) {
                if (textsOf(&locale) != expected[which])
                    ++mismatches[std::size_t(t)];
            }
        });
    }
    // The main thread goes on in the process's language meanwhile.
    int englishMismatches = 0;
    for (int round = 0; round < Rounds; ++round)
        englishMismatches += textsOf(nullptr) != english;
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(englishMismatches, 0);
    QCOMPARE(mismatches, std::vector<int>(ThreadCount, 0));
}

// The names a category lists for a locale are those of its language, with the
// English ones its catalogue keeps beside them; the process's own listing
// stays English.
void LocaleFormattingTest::namesInTheLocaleLanguage()
{
    const UnitCategory lengths = Converter().category(LengthCategory);
    const QStringList english = lengths.allUnits();
    const QStringList german = lengths.allUnits(QLocale(u"de"_qs));
    const QStringList russian = lengths.allUnits(QLocale(u"ru"_qs));
    QVERIFY(german.contains(u"Meile"_qs) && german.contains(u"miles"_qs) && !english.contains(u"Meile"_qs));
    QVERIFY(russian.contains(u"километров"_qs) && russian.contains(u"km"_qs));
    QCOMPARE(lengths.allUnits(QLocale::c()), english);
    // Sorted by code units and each name once, as the process's listing.
    QStringList sorted = russian;
    sorted.sort();
    sorted.removeDuplicates();
    QCOMPARE(russian, sorted);
}

QTEST_GUILESS_MAIN(LocaleFormattingTest)

#include "tst_localeformatting.moc"
