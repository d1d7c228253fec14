#include "converter_p.h"
#include "unit_p.h"
#include "value_p.h"

#include <tesmara/unitcategory.h>

#include <QDebug>
#include <QLocale>

#include <cmath>

namespace Tesmara
{

ValuePrivate::~ValuePrivate() = default;

Value::Value() = default;

// Adopted with its count already at one: no other handle can see the data
// yet, so no atomic increment is needed.
inline Value ValuePrivate::adopt(ValuePrivate *data)
{
    data->ref.storeRelaxed(1);
    Value value;
    value.d = QSharedDataPointer<ValuePrivate>(data, QAdoptSharedDataTag());
    return value;
}

Value ValuePrivate::make(double number, const Unit &unit)
{
    return adopt(new ValuePrivate(number, unit));
}

Value::Value(double number, const Unit &unit)
    : Value(ValuePrivate::make(number, unit))
{
}

// The registry is built at the first use of a name or an id.
Value::Value(double number, const QString &unitName)
    : Value(ValuePrivate::make(number, UnitPrivate::handle(ConverterPrivate::instance().unit(unitName))))
{
}

Value::Value(double number, UnitId unitId)
    : Value(ValuePrivate::make(number, UnitPrivate::handle(ConverterPrivate::instance().unit(unitId))))
{
}

Value::Value(const QVariant &number, const QString &unitName)
    : Value(0.0, unitName)
{
    bool isNumber = false;
    const double converted = number.toReal(&isNumber);
    d->number = isNumber ? converted : qQNaN();
}

Value::Value(const Value &other) = default;
Value::Value(Value &&other) noexcept = default;
// The last handle on its data (the usual case: a temporary result) deletes it
// without the atomic decrement; no other handle exists that could still take
// a reference, and the acquiring load sees every write of former owners.
// (Only const access: the handle's non-const conversion would detach a shared
// value on its way out.)
Value::~Value()
{
    const ValuePrivate *data = d.constData();
    if (data && data->ref.loadAcquire() == 1)
        delete d.take();
}
Value &Value::operator=(const Value &other) = default;

Value &Value::operator=(Value &&other) noexcept
{
    swap(other);
    return *this;
}

void Value::swap(Value &other) noexcept
{
    d.swap(other.d);
}

bool Value::operator==(const Value &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    return d->number == other.d->number && d->unit == other.d->unit;
}

size_t qHash(const Value &value, size_t seed) noexcept
{
    const ValuePrivate *data = ValuePrivate::get(value);
    // Qt's hash of a double takes -0.0 as 0.0, the number it equals.
    return data ? qHashMulti(seed, data->number, data->unit) : seed;
}

bool Value::operator!=(const Value &other) const
{
    return !(*this == other);
}

bool Value::isNull() const
{
    return !d;
}

bool Value::isValid() const
{
    return d && d->unit.isValid() && !std::isnan(d->number);
}

double Value::number() const
{
    return d ? d->number : 0.0;
}

Unit Value::unit() const
{
    return d ? d->unit : Unit();
}

QString Value::toString(int fieldWidth, char format, int precision, QChar fillChar) const
{
    if (!isValid())
        return QString();
    return d->unit.toString(d->number, fieldWidth, format, precision, fillChar);
}

QString Value::toString(const QLocale &locale, int fieldWidth, char format, int precision, QChar fillChar) const
{
    if (!isValid())
        return QString();
    return d->unit.toString(locale, d->number, fieldWidth, format, precision, fillChar);
}

QString Value::toSymbolString(int fieldWidth, char format, int precision, QChar fillChar) const
{
    if (!isValid())
        return QString();
    return d->unit.toSymbolString(d->number, fieldWidth, format, precision, fillChar);
}

QString Value::toSymbolString(const QLocale &locale, int fieldWidth, char format, int precision,
                              QChar fillChar) const
{
    if (!isValid())
        return QString();
    return d->unit.toSymbolString(locale, d->number, fieldWidth, format, precision, fillChar);
}

// Adds half a unit of the last kept decimal, scales, and cuts with floor, so
// negative amounts round like positive ones. Beyond 2^53 a double has no
// fraction left to round, so such numbers stay as they are.
Value &Value::round(unsigned int decimals)
{
    if (!isValid())
        return *this;
    const double scale = std::pow(10.0, double(decimals));
    const double half = 0.5 / scale;
    const double scaled = (d.constData()->number + half) * scale;
    constexpr double largestExact = 9007199254740992.0; // 2^53
    if (!std::isfinite(scaled) || std::fabs(scaled) > largestExact)
        return *this;
    d->number = std::floor(scaled) / scale;
    return *this;
}

Value Value::convertTo(const Unit &unit) const
{
    return ConverterPrivate::convert(*this, unit);
}

Value Value::convertTo(UnitId unitId) const
{
    return ConverterPrivate::convert(*this, unitId);
}

Value Value::convertTo(const QString &unitName) const
{
    return ConverterPrivate::convert(*this, unitName);
}

#ifndef QT_NO_DEBUG_STREAM
QDebug operator<<(QDebug debug, const Value &value)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Tesmara::Value(";
    if (!value.isNull()) {
        debug.noquote() << QString::number(value.number(), 'g', QLocale::FloatingPointShortest);
        debug.quote() << ", " << value.unit().symbol();
    }
    return debug << ')';
}
#endif

} // namespace Tesmara
