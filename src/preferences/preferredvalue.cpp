/*
 * Gives an amount in the unit, or the mix of units, preferred in a territory for a usage. The
 * constructor does the work: it normalises the usage, refuses a value or usage it cannot serve,
 * and otherwise asks the learnt steps for the identifier that fits the amount's size and maps it
 * to catalogue units. The accessors then only read the shared data, and text in several units goes
 * through MixedValue. Where no preference applies, the amount stays valid in its own unit.
 */
#include <tesmara/preferredvalue.h>

#include "cldrunits_p.h"
#include "unitchooser_p.h"

#include <tesmara/converter.h>

#include <QDebug>
#include <QSharedData>

#include <cmath>

namespace Tesmara
{

// The constructor leaves this in one of three states: refused (error set, value and units empty),
// kept (the amount in its own unit, preferred false) or chosen (value converted to the first of
// units, preferred true).
class PreferredValuePrivate : public QSharedData
{
public:
    PreferredValue::Error error = PreferredValue::NoError;
    QString errorString;
    bool preferred = false;
    QString usage;
    QLocale::Territory territory = QLocale::AnyTerritory;
    Value value;
    QList<Unit> units;
};

namespace
{

// CLDR's keys are cut to eight letters; people write the words.
QString cldrUsageName(const QString &usage)
{
    if (usage.isEmpty())
        return QStringLiteral("default");
    if (usage == u"visibility")
        return QStringLiteral("visiblty");
    if (usage == u"barometric")
        return QStringLiteral("baromtrc");
    return usage;
}

bool isUsageOfAnyCategory(const QString &usage)
{
    for (const CldrQuantity &quantity : cldrQuantities()) {
        if (cldrUsages(quantity.category).contains(usage))
            return true;
    }
    return false;
}

QByteArray territoryCode(QLocale::Territory territory)
{
    // "001" is the code of the whole world, so a locale without a territory gets the worldwide
    // preferences.
    return territory == QLocale::AnyTerritory ? QByteArray("001") : QLocale::territoryToCode(territory).toLatin1();
}

// The catalogue's units for an identifier of ICU, simple or mixed
// ("foot-and-inch"); empty when the catalogue lacks one of them.
QList<Unit> catalogueUnits(const QByteArray &identifier)
{
    const Converter converter;
    QList<Unit> units;
    for (const QByteArrayView part : cldrIdentifierParts(identifier)) {
        const Unit unit = converter.unit(unitForCldrIdentifier(part));
        // One part without a unit discards those found so far, so choose() sees either the full
        // mix or nothing.
        if (!unit.isValid())
            return {};
        units.append(unit);
    }
    return units;
}

// Refuses the usage, or leaves the data as a choice still to make.
bool refuses(PreferredValuePrivate &data, CategoryId category)
{
    if (cldrUsages(category).contains(data.usage))
        return false;
    // The default usage passes even for a category outside CLDR's table, which has no usages to
    // list; choose() then leaves the amount as it is.
    if (data.usage == u"default")
        return false;
    // The usage is refused by now; this search only picks the error. A usage known for lengths but
    // asked of a mass gives UsageOfOtherCategory, a misspelt one UnknownUsage.
    const bool elsewhere = isUsageOfAnyCategory(data.usage);
    data.error = elsewhere ? PreferredValue::UsageOfOtherCategory : PreferredValue::UnknownUsage;
    data.errorString = elsewhere
        ? QStringLiteral("usage %1 is not one of %2").arg(data.usage, data.value.unit().category().untranslatedName())
        : QStringLiteral("unknown usage: %1").arg(data.usage);
    return true;
}

void choose(PreferredValuePrivate &data)
{
    const Value &value = data.value;
    const CldrQuantity *quantity = cldrQuantity(value.unit().categoryId());
    if (!quantity)
        return;
    // The steps are learnt in the quantity's input unit, so the amount has to be compared with
    // them in that unit.
    const Value input = value.convertTo(quantity->input);
    const UnitSteps steps = unitSteps(quantity->category, data.usage, territoryCode(data.territory));
    // Only the size counts, so -1.8 m gets the same units as 1.8 m.
    const QList<Unit> units = catalogueUnits(identifierForSize(steps, std::abs(input.number())));
    if (units.isEmpty())
        return;
    data.preferred = true;
    data.units = units;
    // The total goes into the first unit, sign included. If the answer for 1.8 m is
    // "foot-and-inch", this holds 1.8 / 0.3048, about 5.906 ft, and split(2) makes 5 ft and 10.87
    // in of it.
    data.value = value.convertTo(units.front());
}

} // namespace

PreferredValue::PreferredValue() = default;

PreferredValue::PreferredValue(const Value &value, const QString &usage, const QLocale &locale)
    : d(new PreferredValuePrivate)
{
    d->usage = cldrUsageName(usage);
    d->territory = locale.territory();
    // Stored before the checks, because refuses() takes the category's name for its message from
    // it and choose() converts it. Both refusals below clear it again.
    d->value = value;
    if (!value.isValid() || !std::isfinite(value.number())) {
        d->error = InvalidValue;
        d->errorString = QStringLiteral("no amount to give in preferred units");
        d->value = Value();
        return;
    }
    if (refuses(*d, value.unit().categoryId())) {
        d->value = Value();
        return;
    }
    // The amount's own unit stands unless choose() finds a preference; its early returns rely on
    // this being set.
    d->units = {value.unit()};
    choose(*d);
}

PreferredValue::PreferredValue(const PreferredValue &other) = default;
PreferredValue::PreferredValue(PreferredValue &&other) noexcept = default;
PreferredValue::~PreferredValue() = default;
PreferredValue &PreferredValue::operator=(const PreferredValue &other) = default;

PreferredValue &PreferredValue::operator=(PreferredValue &&other) noexcept
{
    // The old data moves into `other` and lives until `other` releases it.
    swap(other);
    return *this;
}

void PreferredValue::swap(PreferredValue &other) noexcept
{
    d.swap(other.d);
}

bool PreferredValue::isNull() const
{
    return !d;
}

bool PreferredValue::isValid() const
{
    return d && d->error == NoError;
}

PreferredValue::Error PreferredValue::error() const
{
    // A null object reports NoError too, although it is not valid, so only isValid() tells whether
    // there is an amount.
    return d ? d->error : NoError;
}

QString PreferredValue::errorString() const
{
    return d ? d->errorString : QString();
}

bool PreferredValue::isPreferred() const
{
    return d && d->preferred;
}

QString PreferredValue::usage() const
{
    return d ? d->usage : QString();
}

QLocale::Territory PreferredValue::territory() const
{
    return d ? d->territory : QLocale::AnyTerritory;
}

Value PreferredValue::value() const
{
    return d ? d->value : Value();
}

QList<Unit> PreferredValue::units() const
{
    return isValid() ? d->units : QList<Unit>();
}

bool PreferredValue::isMixed() const
{
    return isValid() && d->units.size() > 1;
}

MixedValue PreferredValue::split(int decimals) const
{
    return isValid() ? MixedValue(d->value, d->units, decimals) : MixedValue();
}

QString PreferredValue::toString() const
{
    if (!isValid())
        return QString();
    return isMixed() ? split().toString() : d->value.toString();
}

QString PreferredValue::toSymbolString() const
{
    if (!isValid())
        return QString();
    return isMixed() ? split().toSymbolString() : d->value.toSymbolString();
}

QString PreferredValue::toString(const QLocale &locale) const
{
    if (!isValid())
        return QString();
    return isMixed() ? split().toString(locale) : d->value.toString(locale);
}

QString PreferredValue::toSymbolString(const QLocale &locale) const
{
    if (!isValid())
        return QString();
    return isMixed() ? split().toSymbolString(locale) : d->value.toSymbolString(locale);
}

QStringList PreferredValue::usages(CategoryId category)
{
    return cldrUsages(category);
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const PreferredValue &value)
{
    const QDebugStateSaver saver(debug);
    if (value.isNull())
        return debug.nospace() << "Tesmara::PreferredValue()";
    debug.nospace().noquote() << "Tesmara::PreferredValue(" << value.usage() << ", "
                              << QLocale::territoryToCode(value.territory());
    // A refused value has no units, so its output ends after the usage and the territory.
    for (const Unit &unit : value.units())
        debug << ", " << unit.symbol();
    return debug << ')';
}
#endif

} // namespace Tesmara
