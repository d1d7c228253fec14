/*
 * Holds the data behind a unit category and the handle that callers use to reach it. A builder
 * reserves room, adds units to the two indexes and the lists, then finishes registration; after
 * that, calls on the handle read this data. A conversion by name or id looks up the target unit,
 * goes through the checked overload and ends in the virtual convert, which subclasses can replace.
 * The handles share the data by reference count, except for registry categories, where copying and
 * destruction must both leave the count alone.
 */
#include "unitcategory_p.h"
#include "factorconversion_p.h"
#include "logging_p.h"
#include "unit_p.h"
#include "value_p.h"

#include "untranslatedtexts_p.h"

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <QDebug>
#include <QLocale>

namespace Tesmara
{

UnitCategoryPrivate::UnitCategoryPrivate(CategoryId id, const QString &name, const QString &description)
    : id(id)
    , name(name)
    , description(description)
{
}

UnitCategoryPrivate::~UnitCategoryPrivate() = default;

// value.unit().toDefault(value.number()), then toUnit.fromDefault(), read
// straight from the data rather than through copied handles; for two units
// that convert by factor alone, the same steps kept clear of overflow. The
// formulas keep their arithmetic, whose infinities are limits (0 W in dB).
double UnitCategoryPrivate::convertedNumber(const Value &value, const Unit &toUnit)
{
    const ValuePrivate *source = ValuePrivate::get(value);
    const UnitPrivate *from = source ? UnitPrivate::get(source->unit) : nullptr;
    const UnitPrivate *to = UnitPrivate::get(toUnit);
    // Without a target the result is 0.0. With a target but no source unit, zero in the default
    // unit is expressed in the target, which need not be 0.0 for a unit with an offset.
    if (!from || !to)
        return to ? to->fromDefault(0.0) : 0.0;
    const double number = source->number;
    // Returning early keeps the number exact, with no rounding from a trip through the default
    // unit.
    if (from == to)
        return number;
    if (from->convertsByFactor() && to->convertsByFactor())
        return convertByFactors(number, from->multiplier(), to->multiplier());
    return to->fromDefault(from->toDefault(number));
}

// Does no checks of its own: convertTo has already made sure that both units belong here, and an
// override can rely on the same.
Value UnitCategoryPrivate::convert(const Value &value, const Unit &toUnit)
{
    return ValuePrivate::make(convertedNumber(value, toUnit), toUnit);
}

std::pair<double, double> UnitCategoryPrivate::factorsOf(const UnitPrivate &from, const UnitPrivate &to)
{
    return {from.multiplier(), to.multiplier()};
}

// The pointer is borrowed from the value's data, so use it only while the value lives.
static const UnitPrivate *unitOf(const Value &value)
{
    const ValuePrivate *data = ValuePrivate::get(value);
    return data ? UnitPrivate::get(data->unit) : nullptr;
}

static bool hasValidUnit(const Value &value)
{
    return UnitPrivate::isValid(unitOf(value));
}

Value UnitCategoryPrivate::convertTo(const Value &value, const Unit &toUnit)
{
    // A failed conversion must never look like a number: both units have to be
    // registered here (which also rules out null values and null units).
    const UnitPrivate *from = unitOf(value);
    const UnitPrivate *to = UnitPrivate::get(toUnit);
    // Membership is the category pointer that addUnit stored in the unit, not the category's id.
    // Units of another category object are refused even if the two ids are equal.
    if (!from || !to || from->category != this || to->category != this)
        return Value();
    return convert(value, toUnit);
}

Value UnitCategoryPrivate::convertTo(const Value &value, const QString &toUnit)
{
    if (!hasValidUnit(value))
        return Value();
    // An empty name stands for the default unit. If none was registered, defaultUnit is null and
    // the checked overload returns a null value.
    if (toUnit.isEmpty())
        return convertTo(value, defaultUnit);
    const auto it = unitsByName.constFind(toUnit);
    if (it == unitsByName.cend())
        return Value();
    return convertTo(value, it.value());
}

Value UnitCategoryPrivate::convertTo(const Value &value, UnitId toUnit)
{
    if (!hasValidUnit(value))
        return Value();
    const auto it = unitsById.constFind(toUnit);
    if (it == unitsById.cend())
        return Value();
    return convertTo(value, it.value());
}

bool UnitCategoryPrivate::hasOnlineConversionTable() const
{
    return false;
}

UpdateJob *UnitCategoryPrivate::syncConversionTable(std::chrono::seconds)
{
    return nullptr;
}

bool UnitCategoryPrivate::addUnit(const Unit &unit)
{
    UnitPrivate *data = UnitPrivate::get(unit);
    Q_ASSERT(data);
    // Tested before anything is changed, so a refused unit leaves no trace in the indexes or
    // lists. For example, synonyms of 65535 code units can pass, while 65536 are refused.
    if (!unitsByName.canTake(*data)) {
        qCCritical(logCategory,
                   "the category \"%s\" leaves out the unit \"%s\": its name index keeps synonyms of up to %lld "
                   "code units (the unit's have %lld) and up to %lld names (the category has %lld)",
                   qUtf8Printable(name), qUtf8Printable(data->symbol), qlonglong(UnitIndex<QString>::MaxSynonymsSize),
                   qlonglong(data->synonyms.size()), qlonglong(NameTable::MaxCount), qlonglong(unitsByName.size()));
        return false;
    }
    data->category = this;
    // The index stores offsets into the unit's own synonyms, so the names passed must be views of
    // that text. A name that is already known moves to this unit, but the earlier unit stays in
    // the units list.
    data->forEachName([this, &unit](QStringView name) { unitsByName.insert(name, unit); });
    unitsById.insert(data->id, unit);
    units.append(unit);
    return true;
}

// The counts are what is still to come, on top of what is there: with 10 units present and a
// unitCount of 5, the list gets room for 15.
void UnitCategoryPrivate::reserve(qsizetype unitCount, qsizetype commonCount, std::size_t nameCount)
{
    units.reserve(units.size() + unitCount);
    mostCommonUnits.reserve(mostCommonUnits.size() + commonCount);
    unitsById.reserve(std::size_t(unitsById.size() + unitCount));
    unitsByName.reserve(std::size_t(unitsByName.size()) + nameCount);
}

void UnitCategoryPrivate::finishRegistration()
{
    // Call this after the last addUnit. Sorting the ids here spares the first lookup that work,
    // and for a repeated id only the last unit registered is kept in the index.
    unitsByName.finish();
    unitsById.finish();
    units.squeeze();
    mostCommonUnits.squeeze();
}

bool UnitCategoryPrivate::addCommonUnit(const Unit &unit)
{
    if (!addUnit(unit))
        return false;
    mostCommonUnits.append(unit);
    return true;
}

// A default unit is also a common unit and a registered one. If it is refused, the previous
// default stays in place.
bool UnitCategoryPrivate::addDefaultUnit(const Unit &unit)
{
    if (!addCommonUnit(unit))
        return false;
    defaultUnit = unit;
    return true;
}

// As with units (see Unit): a category of the registry outlives every handle
// on it, which then takes no count.
static UnitCategoryPrivate *counted(UnitCategoryPrivate *data)
{
    if (data && !data->heldByRegistry)
        data->ref.ref();
    return data;
}

UnitCategory::UnitCategory() = default;
// The adopt tag makes the pointer take over the reference that counted() took; without it the
// count would rise twice and the data would never be freed.
UnitCategory::UnitCategory(UnitCategoryPrivate *data)
    : d(counted(data), QAdoptSharedDataTag())
{
}
UnitCategory::UnitCategory(const UnitCategory &other)
    : d(counted(other.d.data()), QAdoptSharedDataTag())
{
}
UnitCategory::UnitCategory(UnitCategory &&other) noexcept = default;

UnitCategory::~UnitCategory()
{
    // Empties the pointer without lowering the count, since none was taken for a registry
    // category. Otherwise the member's own destructor would drop a reference that this handle
    // never had.
    if (d && d->heldByRegistry)
        d.take();
}

UnitCategory &UnitCategory::operator=(const UnitCategory &other)
{
    // The old data leaves in the copy, whose destructor applies the registry rule. Assigning d
    // directly would bypass that rule; self-assignment works too.
    UnitCategory copy(other);
    swap(copy);
    return *this;
}

UnitCategory &UnitCategory::operator=(UnitCategory &&other) noexcept
{
    // The old data passes to the other handle and is released when that one goes.
    swap(other);
    return *this;
}

void UnitCategory::swap(UnitCategory &other) noexcept
{
    d.swap(other.d);
}

bool UnitCategory::operator==(const UnitCategory &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    // Equality goes by id, so two separately built categories with one id are equal; qHash uses
    // the same id to agree with this.
    return d->id == other.d->id;
}

size_t qHash(const UnitCategory &category, size_t seed) noexcept
{
    const UnitCategoryPrivate *data = UnitCategoryPrivate::get(category);
    return data ? qHashMulti(seed, int(data->id)) : seed;
}

bool UnitCategory::operator!=(const UnitCategory &other) const
{
    return !(*this == other);
}

bool UnitCategory::isNull() const
{
    return !d;
}

CategoryId UnitCategory::id() const
{
    return d ? d->id : InvalidCategory;
}

QString UnitCategory::name() const
{
    return d ? textIn(TextLocale(), d->nameSource, d->name, d->textLanguages) : QString();
}

QString UnitCategory::name(const QLocale &locale) const
{
    return d ? textIn(TextLocale(locale), d->nameSource, d->name, d->textLanguages) : QString();
}

QString UnitCategory::description() const
{
    return d ? textIn(TextLocale(), d->descriptionSource, d->description, d->textLanguages) : QString();
}

QString UnitCategory::description(const QLocale &locale) const
{
    return d ? textIn(TextLocale(locale), d->descriptionSource, d->description, d->textLanguages) : QString();
}

QString UnitCategory::untranslatedName() const
{
    if (!d)
        return QString();
    // A category built by hand may carry a catalogue id: only the registry's own has the catalogue's texts.
    const bool fromCatalogue = UnitCategoryPrivate::get(Converter().category(d->id)) == d.data();
    // For a category built by hand this stays null, and its own name is returned below.
    const char *name = fromCatalogue ? untranslatedCategoryName(d->id) : nullptr;
    return name ? QString::fromUtf8(name) : d->name;
}

QList<Unit> UnitCategory::units() const
{
    return d ? d->units : QList<Unit>();
}

QList<Unit> UnitCategory::mostCommonUnits() const
{
    return d ? d->mostCommonUnits : QList<Unit>();
}

QStringList UnitCategory::allUnits() const
{
    return d ? d->unitsByName.keys() : QStringList();
}

QStringList UnitCategory::allUnits(const QLocale &locale) const
{
    if (!d)
        return QStringList();
    const TextLocale where(locale);
    // The same languages object means that the index already holds the names wanted, so they need
    // not be collected again.
    if (&where.languages() == d->textLanguages)
        return d->unitsByName.keys();
    QStringList names;
    for (const Unit &unit : std::as_const(d->units))
        UnitPrivate::get(unit)->forEachNameIn(where, [&names](QStringView name) { names.append(name.toString()); });
    // unique() drops only neighbouring repeats, so the sort must come first: m, km, m becomes km,
    // m, m and then km, m.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool UnitCategory::hasUnit(const QString &name) const
{
    return hasUnit(QStringView(name));
}

bool UnitCategory::hasUnit(QStringView name) const
{
    return d && d->unitsByName.contains(name);
}

Unit UnitCategory::unit(const QString &name) const
{
    return unit(QStringView(name));
}

Unit UnitCategory::unit(QStringView name) const
{
    // An unknown name gives a null unit. Unlike in convertTo, an empty name does not select the
    // default unit.
    return d ? d->unitsByName.value(name) : Unit();
}

Unit UnitCategory::unit(UnitId id) const
{
    return d ? d->unitsById.value(id) : Unit();
}

Unit UnitCategory::defaultUnit() const
{
    return d ? d->defaultUnit : Unit();
}

Value UnitCategory::convert(const Value &value, const Unit &toUnit) const
{
    // The null check is needed before the call, because convertTo uses the category's members and
    // its virtual convert.
    return d ? d->convertTo(value, toUnit) : Value();
}

Value UnitCategory::convert(const Value &value, const QString &toUnit) const
{
    return d ? d->convertTo(value, toUnit) : Value();
}

Value UnitCategory::convert(const Value &value, UnitId toUnit) const
{
    return d ? d->convertTo(value, toUnit) : Value();
}

bool UnitCategory::hasOnlineConversionTable() const
{
    return d && d->hasOnlineConversionTable();
}

UpdateJob *UnitCategory::syncConversionTable(std::chrono::seconds updateSkipPeriod)
{
    return d ? d->syncConversionTable(updateSkipPeriod) : nullptr;
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const UnitCategory &category)
{
    // Restores the caller's spacing settings on return, which nospace() changes. A null category
    // prints empty parentheses.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Tesmara::UnitCategory(";
    if (!category.isNull())
        debug << int(category.id()) << ", " << category.name();
    return debug << ')';
}
#endif

} // namespace Tesmara
