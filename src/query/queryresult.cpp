/*
 * Answers questions about one finished query from a single shared data block, d, which the reader
 * fills beforehand. Without a block, a result acts as an empty query, so accessors test d before
 * using it. The amount and the error details can be read after a failure, while parts, readings,
 * targets and notes come back empty unless isValid() holds. Conversions go through convert(),
 * which also clears rounding residue around zero.
 */
#include "queryresult_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tesmara
{

// Defaulted here, where QueryResultPrivate is a complete type, because dropping the last reference
// to the block has to destroy it.
QueryResult::QueryResult() = default;
QueryResult::QueryResult(const QueryResult &other) = default;
QueryResult::QueryResult(QueryResult &&other) noexcept = default;
QueryResult::~QueryResult() = default;
QueryResult &QueryResult::operator=(const QueryResult &other) = default;

QueryResult &QueryResult::operator=(QueryResult &&other) noexcept
{
    // The old block passes to other and lives until other lets go of it; moving a result onto
    // itself changes nothing.
    swap(other);
    return *this;
}

void QueryResult::swap(QueryResult &other) noexcept
{
    d.swap(other.d);
}

bool QueryResult::isValid() const
{
    return d && d->error == NoError;
}

QueryResult::Error QueryResult::error() const
{
    return d ? d->error : EmptyQuery;
}

QString QueryResult::errorString() const
{
    const QString text = unmatchedText();
    switch (error()) {
    case NoError:
        return QString();
    case EmptyQuery:
        return QStringLiteral("the query is empty");
    case NoAmount:
        return QStringLiteral("not a number: %1").arg(text);
    case NoUnit:
        return QStringLiteral("no unit after %1").arg(text);
    case UnknownUnit:
        if (!suggestions().isEmpty())
            return QStringLiteral("unknown unit: %1 (did you mean %2?)").arg(text, suggestions().join(QLatin1String(", ")));
        return QStringLiteral("unknown unit: %1").arg(text);
    case IncompatibleUnits:
        // d cannot be null here, as a null d reports EmptyQuery. The arg() call with several
        // strings fills all places in one pass, so a "%2" typed in the query stays as it is.
        if (!suggestions().isEmpty())
            return QStringLiteral("%1 is not a unit of %2 (did you mean %3?)")
                .arg(text, d->value.unit().category().untranslatedName(), suggestions().join(QLatin1String(", ")));
        return QStringLiteral("%1 is not a unit of %2").arg(text, d->value.unit().category().untranslatedName());
    case MixedCompound:
        return QStringLiteral("%1 is not a unit of %2 and cannot be added to %3")
            .arg(text, d->value.unit().category().untranslatedName(), d->unitName);
    case UnitsNotAdditive:
        return QStringLiteral("amounts in %1 and the other units of the query do not add up").arg(text);
    case BelowAbsoluteZero:
        return QStringLiteral("%1 is below absolute zero").arg(text);
    }
    return QString();
}

QString QueryResult::unmatchedText() const
{
    return d ? d->unmatchedText : QString();
}

qsizetype QueryResult::unmatchedPosition() const
{
    // Three outcomes: 0 without data, -1 when nothing went wrong, otherwise the place stored with
    // the error.
    if (!d)
        return 0;
    return d->error == NoError ? -1 : d->position;
}

QStringList QueryResult::suggestions() const
{
    return d ? d->suggestions : QStringList();
}

// The reader fills the amount and its unit also for the errors that come
// after reading them, and nothing else for any error.
Value QueryResult::value() const
{
    return d ? d->value : Value();
}

double QueryResult::amount() const
{
    return value().number();
}

Unit QueryResult::unit() const
{
    return value().unit();
}

UnitCategory QueryResult::category() const
{
    // After an error isExpression() is false, so the category is that of whatever unit was read
    // before the error.
    return isExpression() ? d->expression.category() : unit().category();
}

QString QueryResult::unitName() const
{
    return d ? d->unitName : QString();
}

QList<Value> QueryResult::parts() const
{
    return isValid() ? d->parts : QList<Value>();
}

QList<Unit> QueryResult::readings() const
{
    return isValid() ? d->readings : QList<Unit>();
}

bool QueryResult::isAmbiguous() const
{
    return isValid() && d->ambiguous;
}

QueryResult::TargetKind QueryResult::targetKind() const
{
    return isValid() ? d->targetKind : NoTarget;
}

Unit QueryResult::target() const
{
    return isValid() ? d->target : Unit();
}

QString QueryResult::targetName() const
{
    return isValid() ? d->targetName : QString();
}

QList<QueryNote> QueryResult::notes() const
{
    return isValid() ? d->notes : QList<QueryNote>();
}

QList<Unit> QueryResult::targets() const
{
    if (!isValid())
        return {};
    // An expression has at most one target unit and gets no default unit in its place, so the list
    // may be empty.
    if (isExpression())
        return d->target.isValid() ? QList<Unit>{d->target} : QList<Unit>();
    switch (targetKind()) {
    case UnitTarget:
        return {d->target};
    case CommonUnitsTarget:
        return category().mostCommonUnits();
    case MixedUnitsTarget:
        return d->mixedUnits;
    case NoTarget:
        break;
    }
    // Without a target the category's default unit stands in, if it has one.
    const Unit defaultUnit = category().defaultUnit();
    return defaultUnit.isValid() ? QList<Unit>{defaultUnit} : QList<Unit>();
}

Value QueryResult::convertedTo(const Unit &target) const
{
    return isValid() ? convert(d->value, target) : Value();
}

Value QueryResult::convert(const Value &value, const Unit &target)
{
    const Value result = value.convertTo(target);
    const Unit from = value.unit();
    if (!result.isValid() || from == target)
        return result; // no answer, or no steps and so no rounding
    // The unit's own zero counts too: -459.67 °F is about 0 K, yet its rounding error is that of
    // the 255 K offset.
    const double onScale = std::max(std::abs(from.toDefault(value.number())), std::abs(from.toDefault(0.0)));
    const double offset = target.fromDefault(0.0);
    double largest = 0;
    // The result is the sum of these two terms, and its error follows the larger. With kelvin as
    // default, 32 °F to °C gives -273.15 and 273.15. Units without an offset leave only the
    // result's own size, so tiny true results survive.
    for (const double amount : {offset, target.fromDefault(onScale) - offset}) {
        if (std::isfinite(amount))
            largest = std::max(largest, std::abs(amount));
    }
    const double lastPlace = std::nextafter(largest, std::numeric_limits<double>::infinity()) - largest;
    // For 273.15 the last place is about 5.7e-14, so anything nearer to zero than about 2.3e-13
    // becomes exactly 0.
    return std::abs(result.number()) < 4 * lastPlace ? Value(0.0, target) : result;
}

bool QueryResult::isExpression() const
{
    return isValid() && d->expression.isValid();
}

UnitExpression QueryResult::expression() const
{
    return isExpression() ? d->expression : UnitExpression();
}

UnitExpression QueryResult::targetExpression() const
{
    return isExpression() ? d->targetExpression : UnitExpression();
}

double QueryResult::convertedAmount() const
{
    // NaN marks the lack of an expression; it equals nothing, itself included, so test it with
    // std::isnan().
    return isExpression() ? d->convertedAmount : std::numeric_limits<double>::quiet_NaN();
}

} // namespace Tesmara
