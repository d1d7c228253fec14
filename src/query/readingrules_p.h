// The names that the reader reads by the measurement system of its locale
// (pint, quart, gallon, ton, hp) or that the catalogue reads by a convention
// (year, calorie, point), and the notes that say so.
#pragma once

#include <tesmara/converter.h>
#include <tesmara/ids.h>
#include <tesmara/query.h>

#include <QLocale>
#include <QString>

namespace Tesmara
{

struct ReadingRule {
    // Lookup names, separated by ";", compared without regard to letter case.
    const char *names;
    CategoryId category;
    // The unit the name means in the US and in the UK; InvalidUnit where it
    // means there what the catalogue reads.
    UnitId us;
    UnitId imperial;
    // Other units the name may mean, which the note offers besides these.
    UnitId others[2];
};

// The rule for a name; nullptr for the names that have none.
const ReadingRule *readingRule(QStringView name);

// How one query reads the names that have a rule: all in one measurement
// system, that of the locale, or where the locale's is metric the one in
// which the catalogue reads the first name of the query that differs
// between the US and the UK ("2 quarts in pints" is in US units everywhere).
class MeasurementSystem
{
public:
    explicit MeasurementSystem(const QLocale &locale);

    // Offers the unit the catalogue reads a name of the rule as, in the order
    // of the query; a metric locale takes its system from the first that tells.
    void see(const ReadingRule &rule, const Unit &catalogueReading);
    // The unit the name of the rule stands for in this query.
    UnitId unitFor(const ReadingRule &rule, const Unit &catalogueReading) const;

private:
    enum System { Catalogue, US, Imperial };
    System m_system;
    bool m_fromLocale;
};

// The note on a name of the rule read as the unit.
QueryNote readingNote(const Converter &converter, const QString &name, const ReadingRule &rule, const Unit &unit);

} // namespace Tesmara
