/*
 * Keeps a table of unit names whose meaning depends on country or convention, and picks the unit
 * that such a name stands for in one query. A rule is found by its case-folded name. The
 * measurement system comes from the locale or, failing that, from the catalogue's reading of the
 * names passed to see, so those calls must come before unitFor. The note then lists the other
 * units the name could have meant, each with a name that leads back to that unit alone where there
 * is one.
 */
#include "readingrules_p.h"

#include "querynote_p.h"
#include "unitnames_p.h"

#include "../core/unit_p.h"

#include <tesmara/unitcategory.h>

#include <QHash>

#include <iterator>

namespace Tesmara
{
namespace
{

// One row per name that a user may mean otherwise.
// clang-format off
const ReadingRule readingRules[] = {
    {"pint;pints;pt",              VolumeCategory, PintUSLiquid,         PintImperial,         {InvalidUnit, InvalidUnit}},
    {"quart;quarts;qt",            VolumeCategory, QuartUSLiquid,        QuartImperial,        {InvalidUnit, InvalidUnit}},
    {"gallon;gallons;gal",         VolumeCategory, GallonUSLiquid,       GallonImperial,       {InvalidUnit, InvalidUnit}},
    {"cup;cups",                   VolumeCategory, Cup,                  CupImperial,          {InvalidUnit, InvalidUnit}},
    {"fluid ounce;fluid ounces;fl oz;fl.oz.;fl. oz.;oz.fl.;oz. fl.;floz",
                                   VolumeCategory, FluidOunce,           FluidOunceImperial,   {InvalidUnit, InvalidUnit}},
    {"ton;tons",                   MassCategory,   ShortTon,             LongTon,              {Ton, InvalidUnit}},
    {"hp;horsepower;horsepowers",  PowerCategory,  MechanicalHorsepower, MechanicalHorsepower, {Horsepower, InvalidUnit}},
    // Conventions: the year of 365 days, the food calorie, the thousandth of an inch.
    {"year;years;yr;yrs;y",        TimeCategory,   InvalidUnit,          InvalidUnit,          {JulianYear, InvalidUnit}},
    {"calorie;calories",           EnergyCategory, InvalidUnit,          InvalidUnit,          {Calorie, InvalidUnit}},
    {"point;points",               LengthCategory, InvalidUnit,          InvalidUnit,          {TypographicPoint, InvalidUnit}},
};
// clang-format on

const QHash<QString, const ReadingRule *> &rulesByName()
{
    // Built once, on first use. The values point into the static table, so they stay valid for the
    // whole run.
    static const QHash<QString, const ReadingRule *> byName = [] {
        QHash<QString, const ReadingRule *> names;
        for (const ReadingRule &rule : readingRules) {
            for (const QString &name : QString::fromLatin1(rule.names).split(u';'))
                names.insert(caselessFolded(name), &rule);
        }
        return names;
    }();
    return byName;
}

// A name that reads as this unit alone and has no rule: its symbol, its name
// in lists, else its shortest lookup name; empty when none does.
QString soleName(const Converter &converter, const Unit &unit)
{
    const auto readsAlone = [&](const QString &name) {
        // The list must hold exactly this unit, so a name that no unit or several units answer to
        // fails too. "pint" fails for having a rule: typed again, it could be read as another
        // unit.
        return !name.isEmpty() && !readingRule(name) && exactReadings(converter, name) == QList<Unit>{unit};
    };
    for (const QString &name : {unit.symbol(), unit.description()}) {
        if (readsAlone(name))
            return name;
    }
    QString shortest;
    UnitPrivate::get(unit)->forEachName([&](QStringView name) {
        // The length is compared first, which spares the catalogue lookup for names that could not
        // win. Among equally short names the first one visited stays.
        if ((shortest.isEmpty() || name.size() < shortest.size()) && readsAlone(name.toString()))
            shortest = name.toString();
    });
    return shortest;
}

} // namespace

const ReadingRule *readingRule(QStringView name)
{
    return rulesByName().value(caselessFolded(name));
}

MeasurementSystem::MeasurementSystem(const QLocale &locale)
{
    switch (locale.measurementSystem()) {
    case QLocale::ImperialUSSystem:
        m_system = US;
        break;
    case QLocale::ImperialUKSystem:
        m_system = Imperial;
        break;
    default:
        m_system = Catalogue;
        break;
    }
    // A system set by the locale is final; see leaves it alone.
    m_fromLocale = m_system != Catalogue;
}

void MeasurementSystem::see(const ReadingRule &rule, const Unit &catalogueReading)
{
    // Only the first telling name counts. A rule with equal units, such as "hp" or "year", tells
    // nothing about the system.
    if (m_fromLocale || m_system != Catalogue || rule.us == rule.imperial)
        return;
    if (catalogueReading.id() == rule.us)
        m_system = US;
    else if (catalogueReading.id() == rule.imperial)
        m_system = Imperial;
}

UnitId MeasurementSystem::unitFor(const ReadingRule &rule, const Unit &catalogueReading) const
{
    // For "year" both fields are InvalidUnit, so every system falls back to the catalogue's
    // reading; for "hp" both the US and Imperial give MechanicalHorsepower.
    const UnitId chosen = m_system == US ? rule.us : m_system == Imperial ? rule.imperial : InvalidUnit;
    return chosen != InvalidUnit ? chosen : catalogueReading.id();
}

QueryNote readingNote(const Converter &converter, const QString &name, const ReadingRule &rule, const Unit &unit)
{
    const UnitCategory category = unit.category();
    auto *data = new QueryNotePrivate;
    data->name = name;
    data->unit = unit;
    // What the name means in the US, in the UK and elsewhere, then the others.
    const Unit catalogueReading = category.unit(name);
    QList<Unit> candidates{category.unit(rule.us), category.unit(rule.imperial), catalogueReading};
    for (const UnitId other : rule.others)
        candidates.append(category.unit(other));
    for (const Unit &candidate : std::as_const(candidates)) {
        // Drops the InvalidUnit fillers, the unit already chosen and repeats, as for "hp", whose
        // US and UK units are the same.
        if (candidate.isValid() && candidate != unit && !data->alternatives.contains(candidate)) {
            data->alternatives.append(candidate);
            // Appended even when empty, so that both lists keep matching indexes.
            data->alternativeNames.append(soleName(converter, candidate));
        }
    }
    return QueryNotePrivate::make(data);
}

} // namespace Tesmara
