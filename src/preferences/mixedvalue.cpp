#include "mixedvalue_p.h"

#include "../text/localizedstring_p.h"
#include "../core/unit_p.h"
#include "mixedpattern_p.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Tesmara
{
namespace
{

double roundHalfUp(double number, int decimals)
{
    if (decimals < 0)
        return number;
    const double scale = std::pow(10.0, decimals);
    const double scaled = number * scale;
    // Beyond 2^52 every double is whole already; scaling would only overflow.
    return std::abs(scaled) < 0x1p52 ? std::floor(scaled + 0.5) / scale : number;
}

// Only units that convert by a factor add up: not those with an offset
// (degrees Celsius) or a formula (decibels, the Beaufort scale).
bool canHoldPart(const Unit &unit, CategoryId category)
{
    const UnitPrivate *data = UnitPrivate::get(unit);
    return unit.isValid() && unit.categoryId() == category && data->convertsByFactor()
        && std::isfinite(unit.toDefault(1.0)) && unit.toDefault(1.0) > 0;
}

// One part adds nothing up, so any scale holds it: degrees Celsius too.
QList<Value> onePart(const Value &value, const Unit &unit, int decimals)
{
    if (!unit.isValid() || unit.categoryId() != value.unit().categoryId())
        return {};
    const double number = value.convertTo(unit).number();
    return {Value(std::copysign(roundHalfUp(std::abs(number), decimals), number), unit)};
}

// The parts of the amount's size on the reference scale, largest unit first.
// Each whole part takes the exact remainder (fmod) of the one above; a
// remainder within half a rounding step of the next whole unit carries into
// it, so that the last part never rounds up to a unit above it.
QList<Value> splitMagnitude(double magnitude, const QList<Unit> &units, int decimals)
{
    const Unit &last = units.back();
    const double halfStep = decimals < 0 ? 0.0 : last.toDefault(0.5 * std::pow(10.0, -decimals));
    QList<Value> parts;
    double rest = magnitude;
    for (qsizetype i = 0; i + 1 < units.size(); ++i) {
        const double size = units[i].toDefault(1.0);
        double remainder = std::fmod(rest, size);
        double whole = std::round((rest - remainder) / size);
        if (size - remainder <= std::max(halfStep * (1 + 1e-9), 4 * std::numeric_limits<double>::epsilon() * rest)) {
            whole += 1;
            remainder = 0;
        }
        parts.append(Value(whole, units[i]));
        rest = remainder;
    }
    parts.append(Value(roundHalfUp(last.fromDefault(rest), decimals), last));
    return parts;
}

// The sign on the first part, unless every part is zero.
void applySign(QList<Value> &parts)
{
    if (std::all_of(parts.cbegin(), parts.cend(), [](const Value &part) { return part.number() == 0; }))
        return;
    parts.front() = Value(-parts.front().number(), parts.front().unit());
}

// The parts joined in the language of the locale, or of the process for none.
QString joined(const QList<Value> &parts, int decimals, const char *context, bool symbols, const QLocale *locale)
{
    const LocalizedString pattern = LocalizedString::fromContext(TranslationDomain, context, MixedPatternText);
    const TextLocale where(locale);
    QString text;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The last part is rounded already: its shortest form shows every
        // kept decimal and no trailing zeros, whatever the count asked for.
        const bool rounded = i + 1 == parts.size() && decimals > 0;
        const int precision = rounded ? QLocale::FloatingPointShortest : -1;
        const Unit unit = parts[i].unit();
        const double number = parts[i].number();
        QString part;
        if (locale)
            part = symbols ? unit.toSymbolString(*locale, number, 0, 'g', precision)
                           : unit.toString(*locale, number, 0, 'g', precision);
        else
            part = symbols ? unit.toSymbolString(number, 0, 'g', precision) : unit.toString(number, 0, 'g', precision);
        using Argument = LocalizedString::Argument;
        text = i == 0 ? part
                      : pattern.toString(where, {Argument::string(text, 0, QLatin1Char(' ')),
                                                 Argument::string(part, 0, QLatin1Char(' '))});
    }
    return text;
}

} // namespace

MixedValue::MixedValue() = default;

MixedValue::MixedValue(const Value &value, const QList<Unit> &units, int decimals)
    : d(new MixedValuePrivate)
{
    d->value = value;
    d->decimals = decimals;
    const CategoryId category = value.unit().categoryId();
    if (!value.isValid() || !std::isfinite(value.number()) || units.isEmpty())
        return;
    QList<Unit> sorted = units;
    if (units.size() == 1) {
        d->parts = onePart(value, units.front(), decimals);
        d->units = d->parts.isEmpty() ? QList<Unit>() : units;
        return;
    }
    for (const Unit &unit : units) {
        if (!canHoldPart(unit, category) || units.count(unit) > 1)
            return;
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Unit &a, const Unit &b) { return a.toDefault(1.0) > b.toDefault(1.0); });
    const double onScale = value.unit().toDefault(value.number());
    if (!std::isfinite(onScale))
        return;
    QList<Value> parts = splitMagnitude(std::abs(onScale), sorted, decimals);
    if (!std::all_of(parts.cbegin(), parts.cend(), [](const Value &part) { return std::isfinite(part.number()); }))
        return;
    if (onScale < 0)
        applySign(parts);
    d->units = sorted;
    d->parts = parts;
}

MixedValue::MixedValue(const MixedValue &other) = default;
MixedValue::MixedValue(MixedValue &&other) noexcept = default;
MixedValue::~MixedValue() = default;
MixedValue &MixedValue::operator=(const MixedValue &other) = default;

MixedValue &MixedValue::operator=(MixedValue &&other) noexcept
{
    swap(other);
    return *this;
}

void MixedValue::swap(MixedValue &other) noexcept
{
    d.swap(other.d);
}

bool MixedValue::operator==(const MixedValue &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    return d->parts == other.d->parts;
}

bool MixedValue::operator!=(const MixedValue &other) const
{
    return !(*this == other);
}

bool MixedValue::isNull() const
{
    return !d;
}

bool MixedValue::isValid() const
{
    return d && !d->parts.isEmpty();
}

Value MixedValue::value() const
{
    return d ? d->value : Value();
}

QList<Unit> MixedValue::units() const
{
    return d ? d->units : QList<Unit>();
}

QList<Value> MixedValue::parts() const
{
    return d ? d->parts : QList<Value>();
}

int MixedValue::decimals() const
{
    return d ? d->decimals : 0;
}

QString MixedValue::toString() const
{
    return isValid() ? joined(d->parts, d->decimals, MixedNamesContext, false, nullptr) : QString();
}

QString MixedValue::toString(const QLocale &locale) const
{
    return isValid() ? joined(d->parts, d->decimals, MixedNamesContext, false, &locale) : QString();
}

QString MixedValue::toSymbolString() const
{
    return isValid() ? joined(d->parts, d->decimals, MixedSymbolsContext, true, nullptr) : QString();
}

QString MixedValue::toSymbolString(const QLocale &locale) const
{
    return isValid() ? joined(d->parts, d->decimals, MixedSymbolsContext, true, &locale) : QString();
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const MixedValue &value)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "Tesmara::MixedValue(";
    const QList<Value> parts = value.parts();
    for (qsizetype i = 0; i < parts.size(); ++i)
        debug << (i ? ", " : "") << parts[i].number() << ' ' << parts[i].unit().symbol();
    return debug << ')';
}
#endif

} // namespace Tesmara
