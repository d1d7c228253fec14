// Deferred messages against the German test catalogue (de.po) and the number
// formatting of their placeholders.
#include "text/localizedstring_p.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <cmath>
#include <limits>

using namespace Tesmara;

namespace
{

// glibc ignores LANGUAGE in the plain "C" locale, so a translated language needs
// a real LC_MESSAGES locale; C.UTF-8 changes nothing else. An empty language
// goes back to the C locale the tests start in.
void useLanguage(const QByteArray &language)
{
    // Both settings are needed for a translation. LANGUAGE "de" alone does nothing while the
    // locale is "C", and C.UTF-8 alone names no language to translate into. An empty argument
    // resets both, with LANGUAGE left set but empty, which gettext treats like an unset one.
    std::setlocale(LC_ALL, language.isEmpty() ? "C" : "C.UTF-8");
    qputenv("LANGUAGE", language);
}

// An empty context stands for no context and selects fromText(), so a data row passes QByteArray()
// for a message without one.
LocalizedString message(const QByteArray &context, const QByteArray &text)
{
    return context.isEmpty() ? LocalizedString::fromText(TranslationDomain, text)
                             : LocalizedString::fromContext(TranslationDomain, context, text);
}

// subs() returns the message with one more argument bound, so the result has to be assigned back.
// Arguments bind in list order, the first to %1 and the second to %2: {"a", "b"} on "%1-%2-%1"
// gives "a-b-a". The message comes in by value, so the caller's one stays unbound.
LocalizedString withTexts(LocalizedString message, const QStringList &arguments)
{
    for (const QString &argument : arguments)
        message = message.subs(argument);
    return message;
}

// Seventeen significant digits tell any two finite, nonzero doubles apart, so the row names built
// from this show the exact value under test: 0.1 reads 0.10000000000000001.
QByteArray describe(double value)
{
    return QByteArray::number(value, 'g', 17);
}

} // namespace

// Each test slot runs once for every row of its _data slot. Most build a message once and then
// call toString() under changing settings, which shows that text and number symbols are looked up
// at the call and not when the message is made. Those settings belong to the whole process: the C
// locale, LANGUAGE, the bound catalogue directory and the default QLocale. A test that changes one
// affects those after it unless it is put back.
class LocalizedStringTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, and cleanup() after every data row.
    void initTestCase();
    void cleanup();

    void contexts_data();
    void contexts();
    void plurals_data();
    void plurals();
    void untranslated_data();
    void untranslated();
    void languageFollowsEachCall_data();
    void languageFollowsEachCall();
    void bindingTakesEffectAtOnce_data();
    void bindingTakesEffectAtOnce();
    void accessors_data();
    void accessors();

    void placeholders_data();
    void placeholders();
    void textArguments_data();
    void textArguments();
    void realNumbersAsArg_data();
    void realNumbersAsArg();
    void wholeNumbersAsArg_data();
    void wholeNumbersAsArg();
    void localizedNumbers_data();
    void localizedNumbers();

private:
    // The default locale as it was before a test replaced it, for cleanup() to restore.
    QLocale m_startLocale;
};

void LocalizedStringTest::initTestCase()
{
    // A default-constructed QLocale is a copy of the current default, so this has to be read
    // before a test calls setDefault().
    m_startLocale = QLocale();
    // Bound once for all tests. cleanup() does not repeat it, so a test that binds another
    // directory has to bind this one again.
    bindTranslationDirectory(TESMARA_TEST_LOCALEDIR);
}

void LocalizedStringTest::cleanup()
{
    // The reset belongs here and not at the end of each test, because a failing QCOMPARE returns
    // from the test function at once and would skip it. The next row can then count on starting in
    // the C locale with the original number symbols.
    useLanguage(QByteArray());
    QLocale::setDefault(m_startLocale);
}

// The same text "pound" has three translations, told apart by the context "mass", the context
// "currency" and no context at all.
void LocalizedStringTest::contexts_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("german");

    QTest::newRow("pound of mass") << QByteArray("mass") << QByteArray("pound") << QStringList() << u"Pfund"_qs;
    QTest::newRow("pound of currency") << QByteArray("currency") << QByteArray("pound") << QStringList()
                                       << u"Pfund Sterling"_qs;
    QTest::newRow("pound without context") << QByteArray() << QByteArray("pound") << QStringList() << u"Pfd."_qs;
    // "size" has a translation under "measure", but a lookup under "mass" must not borrow it and
    // gives the source text.
    QTest::newRow("context of another text") << QByteArray("mass") << QByteArray("size") << QStringList()
                                             << u"size"_qs;
    QTest::newRow("UTF-8 translation") << QByteArray("measure") << QByteArray("size") << QStringList()
                                       << u"Gr\u00f6\u00dfe"_qs;
    // The arguments keep their numbers when the translation moves the placeholders: "5 km" is %1
    // and "mi" is %2, and the German text names %2 first.
    QTest::newRow("translator reorders placeholders")
        << QByteArray("conversion") << QByteArray("%1 in %2") << QStringList{u"5 km"_qs, u"mi"_qs}
        << u"mi aus 5 km"_qs;
}

void LocalizedStringTest::contexts()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, arguments);
    QFETCH(QString, german);

    const LocalizedString source = withTexts(message(context, text), arguments);
    // Rendered while the C locale from cleanup() still holds, and kept for the last comparison.
    const QString inC = source.toString();
    useLanguage("de");
    QCOMPARE(source.toString(), german);
    // translated() is called with the bare text here and binds no arguments, so only rows without
    // placeholders can be compared with it.
    if (arguments.isEmpty()) {
        QCOMPARE(context.isEmpty() ? translated(text.constData()) : translated(context.constData(), text.constData()),
                 german);
    }
    // Back to C before the comparison, or the message without context would itself come out
    // translated, "Pfd." for "pound". Equal strings then show that the context never appears in
    // the untranslated text.
    useLanguage(QByteArray());
    QCOMPARE(inC, withTexts(LocalizedString::fromText(TranslationDomain, text), arguments).toString());
}

void LocalizedStringTest::plurals_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("singular");
    QTest::addColumn<QByteArray>("plural");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("source");

    // The rows with these three share one catalogue entry and differ only in the number, so they
    // test the choice of the form.
    const QByteArray time("time"), hour("%1 hour"), hours("%1 hours");
    QTest::newRow("one hour") << time << hour << hours << 1 << u"1 Stunde"_qs << u"1 hour"_qs;
    QTest::newRow("two hours") << time << hour << hours << 2 << u"2 Stunden"_qs << u"2 hours"_qs;
    QTest::newRow("no hours") << time << hour << hours << 0 << u"0 Stunden"_qs << u"0 hours"_qs;
    // The sign does not count when the form is chosen: -1 takes the singular in German and in the
    // source language, while 0 takes the plural in both.
    QTest::newRow("minus one hour") << time << hour << hours << -1 << u"-1 Stunde"_qs << u"-1 hour"_qs;
    QTest::newRow("many hours, no grouping")
        << time << hour << hours << 1234567 << u"1234567 Stunden"_qs << u"1234567 hours"_qs;
    QTest::newRow("one day, no context") << QByteArray() << QByteArray("%1 day") << QByteArray("%1 days") << 1
                                         << u"1 Tag"_qs << u"1 day"_qs;
    QTest::newRow("21 days, no context") << QByteArray() << QByteArray("%1 day") << QByteArray("%1 days") << 21
                                         << u"21 Tage"_qs << u"21 days"_qs;
    // No entry matches this context, so the source texts are used even in German, and the number
    // still picks between them: 3 gives "%1 hours".
    QTest::newRow("hours in another context")
        << QByteArray("distance") << hour << hours << 3 << u"3 hours"_qs << u"3 hours"_qs;
    QTest::newRow("untranslated singular") << time << QByteArray("%1 fortnight") << QByteArray("%1 fortnights")
                                           << 1 << u"1 fortnight"_qs << u"1 fortnight"_qs;
    QTest::newRow("untranslated plural") << time << QByteArray("%1 fortnight") << QByteArray("%1 fortnights")
                                         << 4 << u"4 fortnights"_qs << u"4 fortnights"_qs;
}

void LocalizedStringTest::plurals()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, singular);
    QFETCH(QByteArray, plural);
    QFETCH(int, number);
    QFETCH(QString, german);
    QFETCH(QString, source);

    // The bound whole number does two jobs: it fills %1 and it decides between singular and
    // plural.
    const LocalizedString amount =
        LocalizedString::fromPlural(TranslationDomain, context, singular, plural).subs(number);
    QCOMPARE(amount.toString(), source);
    useLanguage("de");
    QCOMPARE(amount.toString(), german);
    // With German as the default locale a number formatted with grouping would read 1.234.567. The
    // result must stay 1234567, as the row for many hours checks.
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(amount.toString(), german);
}

void LocalizedStringTest::untranslated_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("text");

    // This text does have a German translation, so the row shows that it is the C locale that
    // keeps the source text, not a gap in the catalogue.
    QTest::newRow("C locale, translated in German") << QByteArray() << QByteArray("currency") << QByteArray("pound");
    QTest::newRow("German, unknown text") << QByteArray("de") << QByteArray() << QByteArray("furlong");
    QTest::newRow("German, unknown text in context") << QByteArray("de") << QByteArray("length")
                                                     << QByteArray("furlong");
    QTest::newRow("German, known text in unknown context") << QByteArray("de") << QByteArray("weight")
                                                           << QByteArray("pound");
    QTest::newRow("no catalogue for French") << QByteArray("fr") << QByteArray("mass") << QByteArray("pound");
    // In a gettext catalogue the empty msgid holds the header, so looking up an empty text would
    // return that header. An empty message has to give an empty string instead.
    QTest::newRow("empty text is not the catalogue header") << QByteArray("de") << QByteArray() << QByteArray();
}

void LocalizedStringTest::untranslated()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, text);

    // An empty language selects the C locale here, so one test covers both a language that is not
    // in use and an entry or catalogue that is not there.
    useLanguage(language);
    QCOMPARE(message(context, text).toString(), QString::fromUtf8(text));
}

void LocalizedStringTest::languageFollowsEachCall_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("singular");
    QTest::addColumn<QByteArray>("plural");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("source");

    // An empty plural column makes the test build a context message instead of a plural one.
    QTest::newRow("context message") << QByteArray("mass") << QByteArray("pound") << QByteArray() << u"Pfund"_qs
                                     << u"pound"_qs;
    QTest::newRow("plural message") << QByteArray("time") << QByteArray("%1 hour") << QByteArray("%1 hours")
                                    << u"2 Stunden"_qs << u"2 hours"_qs;
}

void LocalizedStringTest::languageFollowsEachCall()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, singular);
    QFETCH(QByteArray, plural);
    QFETCH(QString, german);
    QFETCH(QString, source);

    // Made once, before any language is set, and used for all comparisons below. A translation
    // remembered from an earlier call would fail the next one.
    const LocalizedString text = plural.isEmpty()
        ? LocalizedString::fromContext(TranslationDomain, context, singular)
        : LocalizedString::fromPlural(TranslationDomain, context, singular, plural).subs(2);

    // Only LANGUAGE changes from here on; the locale stays C.UTF-8.
    useLanguage("de");
    QCOMPARE(text.toString(), german);
    // There is no French catalogue, so the German result of the previous call must give way to the
    // source text.
    qputenv("LANGUAGE", "fr");
    QCOMPARE(text.toString(), source);
    // LANGUAGE is a list in order of preference: French has no catalogue, so the lookup goes on to
    // German.
    qputenv("LANGUAGE", "fr:de");
    QCOMPARE(text.toString(), german);
    // With no language listed the locale's own name decides, and C.UTF-8 has no translation.
    qputenv("LANGUAGE", "");
    QCOMPARE(text.toString(), source);
    qputenv("LANGUAGE", "de");
    QCOMPARE(text.toString(), german);
    // LANGUAGE is still "de" here, so this shows that the plain C locale overrides it.
    std::setlocale(LC_ALL, "C");
    QCOMPARE(text.toString(), source);
}

void LocalizedStringTest::bindingTakesEffectAtOnce_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("german");

    QTest::newRow("context message") << QByteArray("currency") << QByteArray("pound") << u"Pfund Sterling"_qs;
    QTest::newRow("plain message") << QByteArray() << QByteArray("pound") << u"Pfd."_qs;
}

void LocalizedStringTest::bindingTakesEffectAtOnce()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, text);
    QFETCH(QString, german);

    // The same message object is used under all three bindings, so the directory must be consulted
    // at toString() and not when the message is made.
    const LocalizedString pound = message(context, text);
    useLanguage("de");
    QCOMPARE(pound.toString(), german);
    // A directory without catalogues makes the lookup fail although the text was translated a
    // moment ago, so a result kept from the old binding would show up here.
    bindTranslationDirectory(QFile::encodeName(QDir::tempPath() + u"/no-catalogues-here"_qs));
    QCOMPARE(pound.toString(), QString::fromUtf8(text));
    // Rebinding has to bring the translation back, and it also restores the directory that the
    // other tests depend on.
    bindTranslationDirectory(TESMARA_TEST_LOCALEDIR);
    QCOMPARE(pound.toString(), german);
}

void LocalizedStringTest::accessors_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plural");
    QTest::addColumn<bool>("isPlural");

    QTest::newRow("text") << QByteArray() << QByteArray("Length") << QByteArray() << false;
    QTest::newRow("context") << QByteArray("unit description") << QByteArray("meter") << QByteArray() << false;
    QTest::newRow("plural") << QByteArray("amount in units (integer)") << QByteArray("%1 meter")
                            << QByteArray("%1 meters") << true;
    QTest::newRow("plural without context") << QByteArray() << QByteArray("%1 day") << QByteArray("%1 days")
                                            << true;
    // A message counts as empty by its text alone: this one has a context, and isEmpty() must
    // still be true.
    QTest::newRow("empty text") << QByteArray("mass") << QByteArray() << QByteArray() << false;
}

void LocalizedStringTest::accessors()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, plural);
    QFETCH(bool, isPlural);

    // A view on a buffer the message outlives: the message keeps its own copy.
    QByteArray buffer(text.constData(), text.size());
    // fromRawData() does not copy, so view reads the bytes of buffer itself.
    const QByteArray view = QByteArray::fromRawData(buffer.constData(), buffer.size());
    const LocalizedString made = isPlural ? LocalizedString::fromPlural(TranslationDomain, context, view, plural)
                                          : message(context, view);
    // No other QByteArray shares the data of buffer, so fill() overwrites it in place and view now
    // reads only x. A message that had kept the view would fail the comparison of its text below.
    buffer.fill('x');

    QCOMPARE(made.context(), context);
    QCOMPARE(made.text(), text);
    QCOMPARE(made.plural(), plural);
    QCOMPARE(made.isPlural(), isPlural);
    QCOMPARE(made.isEmpty(), text.isEmpty());
    // No number is bound, so a plural message gives its plural form with the placeholder left in,
    // such as "%1 meters".
    QCOMPARE(made.toString(), QString::fromUtf8(isPlural ? plural : text));

    // A default-constructed message gives a null string, which is stricter than an empty one:
    // isNull() is false for an empty string that is not null.
    const LocalizedString none;
    QVERIFY(none.isEmpty());
    QVERIFY(none.toString().isNull());
}

void LocalizedStringTest::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QStringList abc{u"a"_qs, u"b"_qs, u"c"_qs};
    QTest::newRow("in order") << u"%1 %2 %3"_qs << abc << u"a b c"_qs;
    QTest::newRow("reversed in the text") << u"%3, %2, %1!"_qs << abc << u"c, b, a!"_qs;
    QTest::newRow("repeated") << u"%1-%2-%1"_qs << abc << u"a-b-a"_qs;
    // Placeholders without an argument stay in the text, so a missing argument is visible in the
    // result and does not shift the others.
    QTest::newRow("unbound left as written") << u"%1 %2 %3"_qs << QStringList{u"a"_qs} << u"a %2 %3"_qs;
    QTest::newRow("no arguments") << u"%1 %2"_qs << QStringList() << u"%1 %2"_qs;
    // All arguments go in during one pass over the text. Replacing them one after another would
    // turn "%1 %2" into "%2 %2" and then into "b b", where "%2 b" is wanted.
    QTest::newRow("argument not scanned again")
        << u"%1 %2"_qs << QStringList{u"%2"_qs, u"b"_qs} << u"%2 b"_qs;
    QTest::newRow("argument holding its own placeholder") << u"<%1>"_qs << QStringList{u"%1"_qs} << u"<%1>"_qs;
    // Two digits are read as one number, so %10 is the tenth argument "j" and not "a" followed by
    // 0.
    QTest::newRow("tenth placeholder")
        << u"%10|%1|%9"_qs
        << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs, u"h"_qs, u"i"_qs, u"j"_qs}
        << u"j|a|i"_qs;
    // With only three arguments %10 stays whole; it does not fall back to %1 and become "a0".
    QTest::newRow("tenth placeholder unbound") << u"%10 %1"_qs << abc << u"%10 a"_qs;
    // A percent sign is plain text unless a number from 1 up follows it directly, so %0 stays
    // although there are arguments.
    QTest::newRow("not placeholders") << u"%0 % 100% %a %"_qs << abc << u"%0 % 100% %a %"_qs;
    // The number ends at the first character that is not a digit: "%1st" gives "ast".
    QTest::newRow("digits after a placeholder") << u"%1st%2x"_qs << abc << u"astbx"_qs;
    // The last character of the argument lies outside the BMP and takes two QChars, which must
    // stay together.
    QTest::newRow("non-ASCII text") << u"\u00bd %1 \u00b0"_qs << QStringList{u"\u00e4\U0001F600"_qs}
                                    << u"\u00bd \u00e4\U0001F600 \u00b0"_qs;
}

void LocalizedStringTest::placeholders()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    // The text is handed over as UTF-8 and comes back as a QString, so the rows also check that
    // conversion.
    const LocalizedString source = withTexts(LocalizedString::fromText(TranslationDomain, text.toUtf8()), arguments);
    QCOMPARE(source.toString(), expected);
}

void LocalizedStringTest::textArguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<QChar>("fillChar");

    QTest::newRow("no width") << u"km"_qs << 0 << QChar(u' ');
    // A positive width pads on the left, giving "[....km]", and a negative one pads on the right.
    QTest::newRow("right aligned") << u"km"_qs << 6 << QChar(u'.');
    QTest::newRow("left aligned") << u"km"_qs << -6 << QChar(u' ');
    // The width is a minimum, so a longer text is kept whole.
    QTest::newRow("narrower than the text") << u"kilometer"_qs << 3 << QChar(u'*');
    // Text is padded as it stands, even when it looks like a number: "-5" becomes "000-5", where
    // the whole number -5 would become "-0005".
    QTest::newRow("zero fill") << u"-5"_qs << 5 << QChar(u'0');
    QTest::newRow("empty text") << QString() << -3 << QChar(u'_');
}

void LocalizedStringTest::textArguments()
{
    QFETCH(QString, text);
    QFETCH(int, fieldWidth);
    QFETCH(QChar, fillChar);

    const LocalizedString source =
        LocalizedString::fromText(TranslationDomain, "[%1]").subs(text, fieldWidth, fillChar);
    // QString::arg() supplies the expected value, so padding is defined as whatever Qt does for
    // the same arguments.
    QCOMPARE(source.toString(), u"[%1]"_qs.arg(text, fieldWidth, fillChar));
}

void LocalizedStringTest::realNumbersAsArg_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("fillChar");

    // Chosen for the edges of formatting: both zeros, a value that is inexact in binary, one too
    // large for a 32-bit int, the smallest and largest magnitudes, and the values that are not
    // finite.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.5,
                             0.1,
                             2.675,
                             1234567.5,
                             -987654321.125,
                             3000000000.0,
                             1e300,
                             -1e-300,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             qQNaN(),
                             qInf(),
                             -qInf()};
    struct Layout
    {
        int fieldWidth;
        int precision;
        char16_t fillChar;
    };
    // Width, precision and fill character in that order. The widths cover none, right aligned,
    // left aligned and, with 3, one that most results exceed; a zero fill is a case of its own,
    // because the zeros may have to go after the sign.
    const Layout layouts[] = {{0, -1, u' '},  {0, 0, u' '},    {0, 3, u' '},    {0, 17, u' '},
                              {12, 2, u' '},  {-12, 2, u'*'},  {15, -1, u'0'},  {-15, 4, u'0'},
                              {3, 6, u'0'},   {25, 10, u'_'}};
    // Every value is combined with every format and layout: 16 values, 5 formats and 10 layouts
    // make 800 rows.
    for (const double value : values) {
        for (const char format : {'e', 'f', 'g', 'E', 'G'}) {
            for (const Layout &layout : layouts) {
                const QByteArray tag = describe(value) + ' ' + format + " width "
                    + QByteArray::number(layout.fieldWidth) + " precision " + QByteArray::number(layout.precision)
                    + " fill '" + QString(QChar(layout.fillChar)).toUtf8() + '\'';
                QTest::newRow(tag.constData()) << value << layout.fieldWidth << format << layout.precision
                                               << QChar(layout.fillChar);
            }
        }
    }
}

void LocalizedStringTest::realNumbersAsArg()
{
    QFETCH(double, value);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QChar, fillChar);

    const LocalizedString amount =
        LocalizedString::fromText(TranslationDomain, "(%1)").subs(value, fieldWidth, format, precision, fillChar);
    // %1 without an L makes QString::arg() use C number symbols whatever the default locale is, so
    // one expected string serves both comparisons.
    const QString expected = u"(%1)"_qs.arg(value, fieldWidth, format, precision, fillChar);
    QCOMPARE(amount.toString(), expected);
    // English keeps the C symbols, so nothing may change either.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(amount.toString(), expected);
}

void LocalizedStringTest::wholeNumbersAsArg_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<int>("base");
    QTest::addColumn<QChar>("fillChar");

    // The smallest int is here because its magnitude, 2147483648, does not fit into an int, so
    // negating it as an int would overflow.
    const int values[] = {0, 1, -1, 42, -42, 255, 1234567, std::numeric_limits<int>::max(),
                          std::numeric_limits<int>::min()};
    struct Layout
    {
        int fieldWidth;
        char16_t fillChar;
    };
    const Layout layouts[] = {{0, u' '}, {8, u' '}, {-8, u'*'}, {12, u'0'}, {-12, u'0'}, {2, u'0'}};
    // 9 values, 5 bases and 6 layouts make 270 rows; 36 is the largest base Qt can write, using
    // all digits and letters.
    for (const int value : values) {
        for (const int base : {10, 16, 2, 8, 36}) {
            for (const Layout &layout : layouts) {
                const QByteArray tag = QByteArray::number(value) + " base " + QByteArray::number(base) + " width "
                    + QByteArray::number(layout.fieldWidth) + " fill '" + QString(QChar(layout.fillChar)).toUtf8()
                    + '\'';
                QTest::newRow(tag.constData()) << value << layout.fieldWidth << base << QChar(layout.fillChar);
            }
        }
    }
}

void LocalizedStringTest::wholeNumbersAsArg()
{
    QFETCH(int, value);
    QFETCH(int, fieldWidth);
    QFETCH(int, base);
    QFETCH(QChar, fillChar);

    const LocalizedString amount =
        LocalizedString::fromText(TranslationDomain, "(%1)").subs(value, fieldWidth, base, fillChar);
    const QString expected = u"(%1)"_qs.arg(value, fieldWidth, base, fillChar);
    QCOMPARE(amount.toString(), expected);
    // American English groups digits by default, so 1234567 would become 1,234,567 if the message
    // followed that setting.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(amount.toString(), expected);
}

// The expected strings are written out here, since QString::arg() with a plain %1 does not follow
// the default locale and cannot supply them.
void LocalizedStringTest::localizedNumbers_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<char>("format");
    // The base for whole numbers.
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("fillChar");
    QTest::addColumn<QString>("expected");

    const QLocale german(QLocale::German);
    const QChar space(u' '), zero(u'0');
    QTest::newRow("German decimal comma, no grouping")
        << german << false << 1234567.5 << 0 << 'f' << 1 << space << u"1234567,5"_qs;
    QTest::newRow("German shortest") << german << false << 1234567.5 << 0 << 'g' << 10 << space << u"1234567,5"_qs;
    QTest::newRow("German negative") << german << false << -2.5 << 0 << 'g' << -1 << space << u"-2,5"_qs;
    QTest::newRow("German exponent keeps its letter")
        << german << false << 1.5e10 << 0 << 'e' << 2 << space << u"1,50e+10"_qs;
    QTest::newRow("German capital exponent") << german << false << 1e-7 << 0 << 'G' << -1 << space << u"1E-07"_qs;
    // The zeros go between the sign and the digits, and the sign counts towards the width: "-1,50"
    // has five characters, so three zeros fill it up to 8.
    QTest::newRow("German zero padded") << german << false << -1.5 << 8 << 'f' << 2 << zero << u"-0001,50"_qs;
    QTest::newRow("German left aligned") << german << false << 0.25 << -7 << 'g' << -1 << QChar(u'*')
                                         << u"0,25***"_qs;
    // Not a number and infinity keep their C spelling, but the width still applies: two spaces
    // bring "nan" to 5.
    QTest::newRow("German not a number") << german << false << qQNaN() << 5 << 'g' << -1 << space << u"  nan"_qs;
    QTest::newRow("German minus infinity") << german << false << -qInf() << 0 << 'f' << 2 << space << u"-inf"_qs;
    // For whole numbers the format column is ignored and the 10 is the base.
    QTest::newRow("German whole number, no grouping")
        << german << true << 1234567.0 << 0 << 'g' << 10 << space << u"1234567"_qs;
    // The sign is kept in base 16 too: -255 is "-ff", and three zeros after the sign make the
    // width of 6.
    QTest::newRow("German hexadecimal") << german << true << -255.0 << 6 << 'g' << 16 << zero << u"-000ff"_qs;

    const QLocale egyptian(QLocale::Arabic, QLocale::Egypt);
    // The minus sign of this locale is two characters, an invisible direction mark (U+061C) and
    // the hyphen, so a sign cannot be assumed to be a single QChar.
    QTest::newRow("Arabic digits and separator")
        << egyptian << false << -1234.5 << 0 << 'f' << 1 << space
        << u"\u061c-\u0661\u0662\u0663\u0664\u066b\u0665"_qs;
    // The exponent is localized as well, both its sign and its digits; only the letter e stays.
    QTest::newRow("Arabic exponent sign") << egyptian << false << 1e10 << 0 << 'e' << 1 << space
                                          << u"\u0661\u066b\u0660e\u061c+\u0661\u0660"_qs;
    // A fill of '0' becomes the zero of the locale, so the padding matches the digits of 905.
    QTest::newRow("Arabic whole number") << egyptian << true << 905.0 << 5 << 'g' << 10 << zero
                                         << u"\u0660\u0660\u0669\u0660\u0665"_qs;

    // Swedish writes U+2212 and not the ASCII hyphen.
    QTest::newRow("Swedish minus sign") << QLocale(QLocale::Swedish) << false << -0.5 << 0 << 'g' << -1 << space
                                        << u"\u22120,5"_qs;
    // Each of these digits takes a surrogate pair, so replacing one QChar by one QChar would not
    // be enough.
    QTest::newRow("digits outside the BMP") << QLocale(QLocale::Chakma) << false << 12.5 << 0 << 'f' << 1 << space
                                            << u"\U00011137\U00011138.\U0001113b"_qs;
}

void LocalizedStringTest::localizedNumbers()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, whole);
    QFETCH(double, value);
    QFETCH(int, fieldWidth);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QChar, fillChar);
    QFETCH(QString, expected);

    const LocalizedString pattern = LocalizedString::fromText(TranslationDomain, "%1");
    // Whole numbers travel through the double column and are turned back here, which is exact for
    // the values used. The type decides which subs() is called, and precision then holds the base.
    const LocalizedString amount = whole ? pattern.subs(int(value), fieldWidth, precision, fillChar)
                                         : pattern.subs(value, fieldWidth, format, precision, fillChar);
    // Taken under the default locale the process started with, before the row's locale is set.
    const QString inC = amount.toString();
    QLocale::setDefault(locale);
    QCOMPARE(amount.toString(), expected);
    // The locale is read at each call, not when the number was bound.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(amount.toString(), inC);
}

// Makes a main() with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(LocalizedStringTest)

#include "tst_localizedstring.moc"
