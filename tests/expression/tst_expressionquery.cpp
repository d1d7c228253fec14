// Queries whose units are expressions: read where no reading by catalogued
// names fits, with the amount converted into the target expression, and
// never in place of a reading or a refusal of the catalogued names.
#include <tesmara/query.h>

#include <QTest>

#include <cmath>

using namespace Tesmara;

class TestExpressionQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expressions_data();
    void expressions();
    void catalogueReadingsFirst_data();
    void catalogueReadingsFirst();
};

void TestExpressionQuery::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("converted");
    QTest::addColumn<QString>("targetSymbols");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("category");

    QTest::newRow("torque into energy") << "1 N*m in J" << 1.0 << "J" << int(NewtonMeter) << int(Joule)
                                        << int(TorqueCategory);
    QTest::newRow("energy per distance") << "1 kWh/100km in Wh/km" << 10.0 << "Wh/km" << int(InvalidUnit)
                                         << int(InvalidUnit) << int(ForceCategory);
    QTest::newRow("flow into an expression") << "1 gpm in ft^3/h" << 0.003785411784 * 60 / 0.028316846592
                                             << "ft³/h" << int(USGallonPerMinute) << int(InvalidUnit)
                                             << int(VolumetricFlowCategory);
    QTest::newRow("without a target, the default unit") << "2 kWh/100 km" << 72.0 << "N" << int(InvalidUnit)
                                                        << int(NewtonForce) << int(ForceCategory);
    QTest::newRow("without a category, the coherent unit") << "2 A*h" << 7200.0 << "s·A" << int(InvalidUnit)
                                                           << int(InvalidUnit) << int(InvalidCategory);
    QTest::newRow("with an equals sign") << "3 ft*lbf = N*m" << 3 * 4.4482216152605 * 0.3048 << "N·m"
                                         << int(FootPoundForce) << int(NewtonMeter) << int(EnergyCategory);
}

void TestExpressionQuery::expressions()
{
    QFETCH(QString, text);
    QFETCH(double, converted);
    QFETCH(QString, targetSymbols);
    QFETCH(int, unit);
    QFETCH(int, target);
    QFETCH(int, category);

    const QueryResult result = Query(QLocale::c()).read(text);
    QVERIFY2(result.isValid(), qPrintable(result.errorString()));
    QVERIFY(result.isExpression());
    QVERIFY(qFuzzyCompare(result.convertedAmount(), converted));
    QCOMPARE(result.targetExpression().symbolText(), targetSymbols);
    QCOMPARE(int(result.unit().id()), unit);
    QCOMPARE(int(result.target().id()), target);
    QCOMPARE(int(result.category().id()), category);
    QVERIFY(result.expression().hasDimensionOf(result.targetExpression()));
}

// Catalogued names read as before: a conversion within a category stays a
// plain one, and a refusal stays a refusal.
void TestExpressionQuery::catalogueReadingsFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QueryResult::Error>("error");

    QTest::newRow("catalogued data rates") << "100 Mbps in MB/s" << QueryResult::NoError;
    QTest::newRow("catalogued speeds") << "5 km/h in mph" << QueryResult::NoError;
    QTest::newRow("below absolute zero") << "-300 °C in K" << QueryResult::BelowAbsoluteZero;
    QTest::newRow("unknown unit") << "5 wibbles/s in m/s" << QueryResult::UnknownUnit;
    QTest::newRow("mismatched dimensions") << "5 km in kg" << QueryResult::IncompatibleUnits;
    QTest::newRow("mismatched expressions") << "5 N*m in W" << QueryResult::IncompatibleUnits;
}

void TestExpressionQuery::catalogueReadingsFirst()
{
    QFETCH(QString, text);
    QFETCH(QueryResult::Error, error);

    const QueryResult result = Query(QLocale::c()).read(text);
    QCOMPARE(result.error(), error);
    QVERIFY(!result.isExpression());
    QVERIFY(std::isnan(result.convertedAmount()));
}

QTEST_GUILESS_MAIN(TestExpressionQuery)
#include "tst_expressionquery.moc"
