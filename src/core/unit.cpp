#include "unit_p.h"
#include "unitcategory_p.h"

#include <limits>

namespace Tesmara
{

UnitPrivate::UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                         const QString &description, const QString &synonyms,
                         const LocalizedString &symbolFormat, const LocalizedString &realFormat,
                         const LocalizedString &integerFormat)
    : categoryId(categoryId)
    , id(id)
    , m_multiplier(multiplier)
    , symbol(symbol)
    , description(description)
    , synonyms(synonyms)
    , symbolFormat(symbolFormat)
    , realFormat(realFormat)
    , integerFormat(integerFormat)
{
}

UnitPrivate::~UnitPrivate() = default;

double UnitPrivate::toDefault(double value) const
{
    return value * multiplier();
}

double UnitPrivate::fromDefault(double value) const
{
    return value / multiplier();
}

Unit::Unit() = default;
Unit::Unit(UnitPrivate *data)
    : d(data)
{
}
Unit::Unit(const Unit &other) = default;
Unit::Unit(Unit &&other) noexcept = default;
Unit::~Unit() = default;
Unit &Unit::operator=(const Unit &other) = default;

Unit &Unit::operator=(Unit &&other) noexcept
{
    swap(other);
    return *this;
}

void Unit::swap(Unit &other) noexcept
{
    d.swap(other.d);
}

bool Unit::operator==(const Unit &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    return d->id == other.d->id && d->symbol == other.d->symbol;
}

bool Unit::operator!=(const Unit &other) const
{
    return !(*this == other);
}

bool Unit::isNull() const
{
    return !d;
}

bool Unit::isValid() const
{
    return d && !d->symbol.isEmpty();
}

UnitId Unit::id() const
{
    return d ? d->id : InvalidUnit;
}

CategoryId Unit::categoryId() const
{
    return d ? d->categoryId : InvalidCategory;
}

UnitCategory Unit::category() const
{
    return UnitCategory(d ? d->category : nullptr);
}

QString Unit::description() const
{
    return d ? d->description : QString();
}

QString Unit::symbol() const
{
    return d ? d->symbol : QString();
}

double Unit::toDefault(double value) const
{
    return d ? d->toDefault(value) : 0.0;
}

double Unit::fromDefault(double value) const
{
    return d ? d->fromDefault(value) : 0.0;
}

void Unit::setMultiplier(double multiplier)
{
    if (d)
        d->setMultiplier(multiplier);
}

// Whole amounts that fit 32 bits take the singular/plural forms; NaN and the
// infinities fail the range test.
static bool isWholeInt32(double value)
{
    return value >= double(std::numeric_limits<int>::min()) && value <= double(std::numeric_limits<int>::max())
        && value == double(int(value));
}

QString Unit::toString(double value, int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!d)
        return QString();
    using Argument = LocalizedString::Argument;
    if (precision <= 0 && isWholeInt32(value))
        return d->integerFormat.toString({Argument::whole(int(value), 0, 10, QLatin1Char(' '))});
    return d->realFormat.toString({Argument::real(value, fieldWidth, format, precision, fillChar)});
}

QString Unit::toSymbolString(double value, int fieldWidth, char format, int precision, const QChar &fillChar) const
{
    if (!d)
        return QString();
    using Argument = LocalizedString::Argument;
    return d->symbolFormat.toString({Argument::real(value, fieldWidth, format, precision, fillChar),
                                     Argument::string(d->symbol, 0, QLatin1Char(' '))});
}

} // namespace Tesmara
