// Unit expressions in a process whose language is German: the names of the
// language and the English ones read alike, and the text in symbols writes
// the translated symbols.
#include <tesmara/converter.h>
#include <tesmara/unitexpression.h>

#include "text/localizedstring_p.h"

#include <QTest>

#include <clocale>

using namespace Tesmara;

class TestExpressionLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void names_data();
    void names();
    void namesOfALocale_data();
    void namesOfALocale();
};

void TestExpressionLanguage::initTestCase()
{
    // All before the first Converter of the process builds the registry.
    bindTranslationDirectory(TESMARA_BUILD_LOCALEDIR);
    std::setlocale(LC_ALL, "C.UTF-8"); // glibc ignores LANGUAGE in the plain "C" locale
    qputenv("LANGUAGE", "de");
    QCOMPARE(Converter().category(LengthCategory).name(), QStringLiteral("Länge"));
}

void TestExpressionLanguage::names_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<int>("unit");

    QTest::newRow("German names") << "Kilometer/Stunde" << "km/h" << int(KilometerPerHour);
    QTest::newRow("English names") << "kilometers/hour" << "km/h" << int(KilometerPerHour);
    // Of energy's dimension, which comes before torque's category.
    QTest::newRow("both in one") << "Newton*meter" << QStringLiteral("N·m") << int(Joule);
    QTest::newRow("a German name of a new unit") << "Kilopondmeter" << QStringLiteral("kp·m")
                                                 << int(KilogramForceMeter);
    QTest::newRow("translated symbol") << "PS*s" << QStringLiteral("PS·s") << int(InvalidUnit);
}

void TestExpressionLanguage::names()
{
    QFETCH(QString, text);
    QFETCH(QString, symbols);
    QFETCH(int, unit);

    const UnitExpression expression(text);
    QVERIFY2(expression.isValid(), qPrintable(expression.errorString()));
    QCOMPARE(expression.symbolText(), symbols);
    QCOMPARE(int(expression.unit().id()), unit);
}

void TestExpressionLanguage::namesOfALocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");

    QTest::newRow("French") << QLocale(u"fr_FR"_qs) << "kilomètres/heure" << int(KilometerPerHour);
    QTest::newRow("Spanish") << QLocale(u"es_ES"_qs) << "kilómetros/hora" << int(KilometerPerHour);
    QTest::newRow("English beside French") << QLocale(u"fr_FR"_qs) << "kilomètres/hour" << int(KilometerPerHour);
    QTest::newRow("the process's language") << QLocale(u"de_DE"_qs) << "Kilometer/Stunde" << int(KilometerPerHour);
}

// An expression read for a locale takes the names of its language and
// English, whatever the process's language; without it, they are unknown.
void TestExpressionLanguage::namesOfALocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, unit);

    const UnitExpression expression(text, locale);
    QVERIFY2(expression.isValid(), qPrintable(expression.errorString()));
    QCOMPARE(int(expression.unit().id()), unit);
    if (locale.language() != QLocale::German)
        QVERIFY(!UnitExpression(text).isValid());
}

QTEST_GUILESS_MAIN(TestExpressionLanguage)
#include "tst_expressionlanguage.moc"
