// The fast path of numberText() against QString::number, which it must match
// character for character.
#include "core/localizedstring_p.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Tesmara;

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void asQStringNumber_data();
    void asQStringNumber();
    void randomAmounts_data();
    void randomAmounts();
};

void TestNumberText::asQStringNumber_data()
{
    QTest::addColumn<double>("value");
    const double values[] = {0.0, -0.0, 1.0, -1.0, 2.5, 0.1, 1e-4, 1.5e-4, 9.99999e-5, 1e-5, 123456.0, 999999.0,
                             1e6, 1234567.0, 1234565.0, 1.015625, 0.125, 3.10686, 2147483647.0, 1e21, 1e100,
                             1e-300, 5e-324, std::numeric_limits<double>::max(), qInf(), -qInf(), qQNaN()};
    for (const double value : values)
        QTest::newRow(QByteArray::number(value, 'g', 17).constData()) << value;
}

// Every format and precision the fast path answers, and the ones it hands on.
void TestNumberText::asQStringNumber()
{
    QFETCH(double, value);
    for (const char format : {'g', 'G', 'e', 'f'}) {
        for (int precision = -1; precision <= 17; ++precision)
            QCOMPARE(numberText(value, format, precision), QString::number(value, format, precision));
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
        for (const int precision : {-1, 1, 2, 6, 10, 15}) {
            const QString expected = QString::number(value, 'g', precision);
            if (numberText(value, 'g', precision) != expected)
                QFAIL(qPrintable(QStringLiteral("%1 at precision %2: %3 instead of %4")
                                     .arg(QString::number(value, 'g', 17))
                                     .arg(precision)
                                     .arg(numberText(value, 'g', precision), expected)));
        }
    }
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
