// The library's number texts against Qt's, for every format and every
// precision Qt accepts (QLocale::FloatingPointShortest, the negative ones that
// mean 6, and 0 to 99): numberText() against QString::number, and an amount in
// a message against QString::arg in the C locale and against
// QLocale::toString in others.
#include "text/localizedstring_p.h"
#include "text/numbertext_p.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Tesmara;

namespace
{

constexpr char Formats[] = {'e', 'E', 'f', 'g', 'G'};
constexpr int LowestPrecision = QLocale::FloatingPointShortest;
constexpr int HighestPrecision = 99;

QByteArray describe(double value)
{
    return QByteArray::number(value, 'g', 17);
}

// The values every format and precision is tried on: zeros, the edges of the
// layouts, of the fast path (ties, decimals just below a tie, roundings that
// carry into a new digit) and of the double range, and the special values.
const std::vector<double> &edgeValues()
{
    static const std::vector<double> values{0.0,
                                            -0.0,
                                            1.0,
                                            -1.0,
                                            2.5,
                                            0.1,
                                            1e-4,
                                            1.5e-4,
                                            9.99999e-5,
                                            1e-5,
                                            123456.0,
                                            999999.0,
                                            999999.5,
                                            1e6,
                                            1234567.0,
                                            1234565.0,
                                            1.015625,
                                            0.125,
                                            0.15,
                                            1.005,
                                            2.675,
                                            9.99999951,
                                            0.00099999996,
                                            99999.95,
                                            3.10686,
                                            12345600000.0,
                                            -12345.6,
                                            2147483647.0,
                                            1e15,
                                            999999999999999.0,
                                            1e16,
                                            123456789012345678.0,
                                            1e21,
                                            1e99,
                                            1e100,
                                            1.5e-99,
                                            1e-100,
                                            1e-300,
                                            std::numeric_limits<double>::min(),
                                            std::numeric_limits<double>::denorm_min(),
                                            -std::numeric_limits<double>::denorm_min(),
                                            std::numeric_limits<double>::max(),
                                            -std::numeric_limits<double>::max(),
                                            qInf(),
                                            -qInf(),
                                            qQNaN()};
    return values;
}

// A few thousand amounts: short decimals such as conversions give, and
// doubles of every magnitude with all their digits.
const std::vector<double> &randomValues()
{
    static const std::vector<double> values = [] {
        QRandomGenerator random(13);
        std::vector<double> made;
        for (int i = 0; i < 3000; ++i) {
            if (i % 3 == 2) {
                double any;
                do {
                    const quint64 bits = random.generate64();
                    std::memcpy(&any, &bits, sizeof any);
                } while (!std::isfinite(any));
                made.push_back(any);
                continue;
            }
            const double mantissa = random.generateDouble() * 20 - 10;
            const int digits = 1 + int(random.bounded(17));
            made.push_back(QString::number(mantissa, 'g', digits).toDouble() * std::pow(10.0, random.bounded(-30, 30)));
        }
        return made;
    }();
    return values;
}

// Calls check(value, format, precision) for every format and precision: each
// with the edge values and its own stretch of the random ones, the stretches
// following each other round the whole set. The first failure's text, or an
// empty one.
template<typename Check>
QByteArray firstFailure(std::size_t stretch, Check check)
{
    const std::vector<double> &edges = edgeValues();
    const std::vector<double> &randoms = randomValues();
    std::size_t next = 0;
    for (const char format : Formats) {
        for (int precision = LowestPrecision; precision <= HighestPrecision; ++precision) {
            for (const double value : edges) {
                QByteArray failure = check(value, format, precision);
                if (!failure.isEmpty())
                    return failure;
            }
            for (std::size_t i = 0; i < stretch; ++i, ++next) {
                QByteArray failure = check(randoms[next % randoms.size()], format, precision);
                if (!failure.isEmpty())
                    return failure;
            }
        }
    }
    return QByteArray();
}

QByteArray mismatch(const QString &actual, const QString &expected, double value, char format, int precision)
{
    if (actual == expected)
        return QByteArray();
    return describe(value) + " as '" + format + "' at precision " + QByteArray::number(precision) + ": \""
        + actual.toUtf8() + "\" instead of \"" + expected.toUtf8() + '"';
}

// An amount as a message formats it: the one placeholder of "%1".
QString formatted(double value, char format, int precision)
{
    static const LocalizedString pattern = LocalizedString::fromText(TranslationDomain, "%1");
    return pattern.toString({LocalizedString::Argument::real(value, 0, format, precision, QLatin1Char(' '))});
}

} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void asQStringNumber_data();
    void asQStringNumber();
    void randomAmounts_data();
    void randomAmounts();
    void asArg();
    void asLocaleToString_data();
    void asLocaleToString();
};

void TestNumberText::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestNumberText::asQStringNumber_data()
{
    QTest::addColumn<double>("value");
    for (const double value : edgeValues())
        QTest::newRow(describe(value).constData()) << value;
}

// Every format and precision, the ones the fast path answers and the ones it
// hands on.
void TestNumberText::asQStringNumber()
{
    QFETCH(double, value);
    for (const char format : Formats) {
        for (int precision = LowestPrecision; precision <= HighestPrecision; ++precision) {
            const QByteArray failure =
                mismatch(numberText(value, format, precision), QString::number(value, format, precision), value,
                         format, precision);
            QVERIFY2(failure.isEmpty(), failure.constData());
        }
    }
}

void TestNumberText::randomAmounts_data()
{
    QTest::addColumn<int>("digits");
    for (const int digits : {1, 3, 6, 10, 17})
        QTest::addRow("%d significant digits", digits) << digits;
}

// Amounts as a converter produces them: short decimals and full doubles, over
// the whole exponent range.
void TestNumberText::randomAmounts()
{
    QFETCH(int, digits);
    QRandomGenerator random(digits);
    for (int i = 0; i < 20000; ++i) {
        const double mantissa = random.generateDouble() * 20 - 10;
        const double value =
            QString::number(mantissa, 'g', digits).toDouble() * std::pow(10.0, random.bounded(-30, 30));
        for (const int precision : {int(QLocale::FloatingPointShortest), -1, 1, 2, 6, 10, 15}) {
            const QByteArray failure =
                mismatch(numberText(value, 'g', precision), QString::number(value, 'g', precision), value, 'g',
                         precision);
            QVERIFY2(failure.isEmpty(), failure.constData());
        }
    }
}

// In the C locale an amount reads exactly as QString::arg writes it.
void TestNumberText::asArg()
{
    // Each random value some four times per format.
    const QByteArray failure = firstFailure(50, [](double value, char format, int precision) {
        return mismatch(formatted(value, format, precision), u"%1"_qs.arg(value, 0, format, precision), value,
                        format, precision);
    });
    QVERIFY2(failure.isEmpty(), failure.constData());
}

void TestNumberText::asLocaleToString_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English, the C symbols") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German decimal comma") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Swedish minus sign") << QLocale(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("Arabic digits and signs") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

// In another locale an amount reads as QLocale::toString writes it without
// digit grouping, except for the exponent, whose letter is the format's (where
// QLocale writes the locale's own separator).
void TestNumberText::asLocaleToString()
{
    QFETCH(QLocale, locale);
    QLocale ungrouped = locale;
    ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString separator = locale.exponential();
    QLocale::setDefault(locale);

    // Each random value about once per format: QLocale::toString is slow.
    const QByteArray failure = firstFailure(15, [&](double value, char format, int precision) {
        QString expected = ungrouped.toString(value, format, precision);
        expected.replace(separator, QString(QLatin1Char(format == 'E' || format == 'G' ? 'E' : 'e')));
        return mismatch(formatted(value, format, precision), expected, value, format, precision);
    });
    QVERIFY2(failure.isEmpty(), failure.constData());
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
