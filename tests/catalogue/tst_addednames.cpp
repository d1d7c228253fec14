// The names added to the catalogue against the names it had before: each was
// free in every category and language, now finds its unit, and is listed; and
// every name that found a unit before still finds the same one.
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
    void earlierNamesKeepTheirUnits();

private:
    struct Language {
        QByteArray name;
        QList<LookupNamesBefore::Entry> entries;
        QHash<QString, int> firstUnits;
    };
    QList<Language> m_before;
};

void TestAddedNames::initTestCase()
{
    const QString path = QFINDTESTDATA("data/lookup-names-before.txt");
    for (const QByteArray language : {"en", "de", "fr"}) {
        const QList<LookupNamesBefore::Entry> entries = LookupNamesBefore::read(path, language);
        QVERIFY2(!entries.isEmpty(), language);
        m_before.append({language, entries, LookupNamesBefore::firstUnits(entries)});
    }
}

void TestAddedNames::addedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("unit");

    for (const AddedNames::Name &added : AddedNames::all())
        QTest::newRow(qPrintable(added.name)) << added.name << int(added.unit);
}

void TestAddedNames::addedName()
{
    QFETCH(QString, name);
    QFETCH(int, unit);

    const Converter converter;
    const UnitCategory category = converter.unit(UnitId(unit)).category();

    // Free before: in English in no category at all. A translation may have
    // had the name for this very unit (German's "PS" for horsepower), but for
    // no other unit of its category, and the registry found this unit or
    // nothing under it.
    for (const Language &before : std::as_const(m_before)) {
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

// A name the catalogue answers to now and did not before is in the list.
void TestAddedNames::everyNewNameIsListed()
{
    QSet<QString> before;
    for (const LookupNamesBefore::Entry &entry : m_before.first().entries)
        before.insert(QString::number(entry.category) + u'\t' + entry.name);
    QHash<QString, int> listed;
    for (const AddedNames::Name &added : AddedNames::all())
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

void TestAddedNames::earlierNamesKeepTheirUnits()
{
    const Converter converter;
    const Language &english = m_before.first();
    for (const LookupNamesBefore::Entry &entry : english.entries) {
        const Unit found = converter.category(CategoryId(entry.category)).unit(entry.name);
        QVERIFY2(int(found.id()) == entry.unit, qPrintable(entry.name));
    }
    for (auto it = english.firstUnits.cbegin(); it != english.firstUnits.cend(); ++it)
        QVERIFY2(int(converter.unit(it.key()).id()) == it.value(), qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(TestAddedNames)
#include "tst_addednames.moc"
