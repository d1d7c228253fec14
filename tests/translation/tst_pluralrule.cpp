// The plural rule of a catalogue header: C's precedence and operators as
// gettext reads them, and the rule gettext falls back on (form 0 for 1,
// form 1 otherwise) for a header whose rule does not read.
#include "text/pluralrule_p.h"

#include <QTest>

#include <string>

using namespace Tesmara;

// Each row of forms_data() is a plural header with the form count and the forms expected of it.
// forms() runs once per row, parses the header through PluralRule::fromHeader() and compares both,
// so a new case needs only a new row.
class PluralRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
};

void PluralRuleTest::forms_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("formCount");
    // The forms of 0, 1, 2, 5, 11, 12, 21, 22, 101 and 111.
    QTest::addColumn<QString>("forms");

    // 21 ends in 1 and gives form 0, but 111 leaves 11 modulo 100, fails both conditions and gives
    // form 2.
    const QByteArray russian = "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                               "(n%100<10 || n%100>=20) ? 1 : 2);";
    QTest::newRow("Russian") << russian << 3 << u"2012220102"_qs;
    QTest::newRow("Polish") << QByteArray("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
                                          "(n%100<10 || n%100>=20) ? 1 : 2);")
                            << 3 << u"2012222122"_qs;
    QTest::newRow("French") << QByteArray("nplurals=2; plural=(n > 1);") << 2 << u"0011111111"_qs;
    QTest::newRow("Japanese") << QByteArray("nplurals=1; plural=0;") << 1 << u"0000000000"_qs;
    // Relies on % binding tighter than ==, == tighter than && and && tighter than ?:, with the
    // second ?: nested in the else branch: 0 gives 2, 21 gives 0, 22 gives 1.
    QTest::newRow("without parentheses or spaces")
        << QByteArray("nplurals=3;plural=n%10==1&&n%100!=11?0:n!=0?1:2;") << 3 << u"2011110101"_qs;
    // Unsigned, as in gettext: 0 * 2 - 1 wraps round.
    QTest::newRow("arithmetic before comparison") << QByteArray("nplurals=2; plural=n*2-1>3+n/5;") << 2
                                                  << u"1001111111"_qs;
    QTest::newRow("not") << QByteArray("nplurals=2; plural=!(n==1);") << 2 << u"1011111111"_qs;
    // With two forms only 0 and 1 are valid, so 2 and above turn into 0 and are not clamped to the
    // last form.
    QTest::newRow("a form beyond the count is form 0") << QByteArray("nplurals=2; plural=n;") << 2
                                                       << u"0100000000"_qs;
    // Only 2 yields 1/1 = 1; for 1 the divisor is zero, and for 0 it wraps to a huge number, so
    // the quotient is 0.
    QTest::newRow("division by zero is 0") << QByteArray("nplurals=2; plural=1/(n-1);") << 2
                                           << u"0010000000"_qs;
    // Every fault gives the fallback rule and its two forms.
    for (const char *broken : {"nplurals=0; plural=0;", "nplurals=3;", "nplurals=3; plural=(n==1 ? 0 : 1;",
                               "nplurals=3; plural=n ? 0;", "nplurals=3; plural=n===1;", "nplurals=3; plural=x;",
                               "nplurals=3; plural=99999999999;", "plural=n!=1;", ""})
        QTest::newRow(broken) << QByteArray(broken) << 2 << u"1011111111"_qs;
    // One pair of parentheses over the limit. Read normally, this rule would report three forms,
    // so the expected count of 2 shows that the fallback took over.
    const std::string deep = std::string(PluralRule::MaxDepth + 1, '(') + "n" + std::string(PluralRule::MaxDepth + 1, ')');
    QTest::newRow("nested too deep") << QByteArray(("nplurals=3; plural=" + deep + ";").c_str()) << 2
                                     << u"1011111111"_qs;
    // Ends up with MaxNodes + 1 operands, over the limit even before the additions are counted.
    std::string long_(1, 'n');
    for (int i = 0; i < PluralRule::MaxNodes; ++i)
        long_ += "+n";
    QTest::newRow("too many nodes") << QByteArray(("nplurals=3; plural=" + long_ + ";").c_str()) << 2
                                    << u"1011111111"_qs;
}

void PluralRuleTest::forms()
{
    QFETCH(QByteArray, header);
    QFETCH(int, formCount);
    QFETCH(QString, forms);

    // The rule follows another header field, so the parser has to find it past the first line.
    const QByteArray text = "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + header + "\n";
    const PluralRule rule = PluralRule::fromHeader(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(rule.formCount(), formCount);
    // One digit per number, in the order of the columns' strings; this stays unambiguous only
    // while forms are below 10.
    QString found;
    for (const unsigned long number : {0ul, 1ul, 2ul, 5ul, 11ul, 12ul, 21ul, 22ul, 101ul, 111ul})
        found += QString::number(rule.formFor(number));
    QCOMPARE(found, forms);
}

QTEST_GUILESS_MAIN(PluralRuleTest)

#include "tst_pluralrule.moc"
