// The names added to the catalogue against the names it had before, step by
// step: each was free in every category and language before its step, now
// finds its unit, and is listed; and every name that found a unit before a
// step still finds the same one.
#include "addednames_p.h"
#include "lookupnamesbefore_p.h"

#include <tesmara/converter.h>
#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>

#include <QSet>
#include <QTest>

using namespace Tesmara;

class TestAddedNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void addedName_data();
    void addedName();
    void everyNewNameIsListed();
    void earlierNamesKeepTheirUnits_data();
    void earlierNamesKeepTheirUnits();

private:
    struct Language {
        QByteArray name;
        QList<LookupNamesBefore::Entry> entries;
        QHash<QString, int> firstUnits;
    };
    // The languages before each step, in the order of the steps.
    QList<QList<Language>> m_before;
};

void TestAddedNames::initTestCase()
{
    for (const AddedNames::Step &step : AddedNames::steps()) {
        const QString path = QFINDTESTDATA(QStringLiteral("data/") + QLatin1String(step.fixture));
        QList<Language> languages;
        for (const QByteArray language : {"en", "de", "fr"}) {
            const QList<LookupNamesBefore::Entry> entries = LookupNamesBefore::read(path, language);
            QVERIFY2(!entries.isEmpty(), step.fixture + (' ' + language));
            languages.append({language, entries, LookupNamesBefore::firstUnits(entries)});
        }
        m_before.append(languages);
    }
}

void TestAddedNames::addedName_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");

    const QList<AddedNames::Step> steps = AddedNames::steps();
    for (int step = 0; step < steps.size(); ++step) {
        for (const AddedNames::Name &added : steps.at(step).names)
            QTest::addRow("%d: %s", step, qPrintable(added.name)) << step << added.name << int(added.unit);
    }
}

void TestAddedNames::addedName()
{
    QFETCH(int, step);
    QFETCH(QString, name);
    QFETCH(int, unit);

    const Converter converter;
    const UnitCategory category = converter.unit(UnitId(unit)).category();

    // Free before: in English in no category at all. A translation may have
    // had the name for this very unit (German's "PS" for horsepower), but for
    // no other unit of its category, and the registry found this unit or
    // nothing under it.
    for (const Language &before : std::as_const(m_before.at(step))) {
        for (const LookupNamesBefore::Entry &entry : before.entries) {
            if (entry.name != name)
                continue;
            const QByteArray had = before.name + " had it for " + QByteArray::number(entry.unit);
            QVERIFY2(before.name != "en", had);
            QVERIFY2(entry.category != category.id() || entry.unit == unit, had);
        }
        QVERIFY2(before.firstUnits.value(name, unit) == unit, before.name);
    }

    QCOMPARE(int(converter.unit(name).id()), unit);
    QCOMPARE(int(category.unit(name).id()), unit);
    QCOMPARE(converter.unitsForName(name).size(), 1);
}

// A name the catalogue answers to now and did not before the newest step is
// in that step's list.
void TestAddedNames::everyNewNameIsListed()
{
    QSet<QString> before;
    for (const LookupNamesBefore::Entry &entry : m_before.last().first().entries)
        before.insert(QString::number(entry.category) + u'\t' + entry.name);
    const QList<AddedNames::Step> steps = AddedNames::steps();
    QHash<QString, int> listed;
    for (const AddedNames::Name &added : steps.last().names)
        listed.insert(added.name, added.unit);

    for (const UnitCategory &category : Converter().categories()) {
        for (const QString &name : category.allUnits()) {
            if (before.contains(QString::number(category.id()) + u'\t' + name))
                continue;
            QVERIFY2(listed.contains(name), qPrintable(name));
            QCOMPARE(int(category.unit(name).id()), listed.value(name));
        }
    }
}

void TestAddedNames::earlierNamesKeepTheirUnits_data()
{
    QTest::addColumn<int>("step");

    const QList<AddedNames::Step> steps = AddedNames::steps();
    for (int step = 0; step < steps.size(); ++step)
        QTest::newRow(steps.at(step).fixture) << step;
}

void TestAddedNames::earlierNamesKeepTheirUnits()
{
    QFETCH(int, step);

    const Converter converter;
    const Language &english = m_before.at(step).first();
    for (const LookupNamesBefore::Entry &entry : english.entries) {
        const Unit found = converter.category(CategoryId(entry.category)).unit(entry.name);
        QVERIFY2(int(found.id()) == entry.unit, qPrintable(entry.name));
    }
    for (auto it = english.firstUnits.cbegin(); it != english.firstUnits.cend(); ++it)
        QVERIFY2(int(converter.unit(it.key()).id()) == it.value(), qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(TestAddedNames)
#include "tst_addednames.moc"
