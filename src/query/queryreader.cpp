#include "queryreader_p.h"

#include "queryresult_p.h"
#include "querytokens_p.h"
#include "unitnames_p.h"

#include <tesmara/converter.h>

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Tesmara
{
namespace
{

// No name of the catalogue has as many words; longer spans are not tried.
constexpr qsizetype MaxNameTokens = 12;
// Bounds on the work for one query, which typed queries stay far below.
constexpr qsizetype MaxParts = 16;
constexpr int MaxReadings = 4096;

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

// One way of grouping the tokens of a query.
struct Reading {
    struct Part {
        qsizetype amount; // the amount's token
        Span name;
    };
    QVarLengthArray<Part, 4> parts;
    // A currency before its amount ("€100"): one part, its name first.
    bool nameFirst = false;
    QueryResult::TargetKind targetKind = QueryResult::NoTarget;
    Span target;
};

// A name of a reading with the units that it stands for.
struct Name {
    QString text;
    Span span;
    NameReading reading;
};

// Why a reading does not fit, and how well it explains the query, for
// choosing which failure to report when no reading fits.
struct Failure {
    QueryResult::Error error = QueryResult::EmptyQuery;
    QString unmatched;
    // The amount read, for the errors found after reading it.
    Value value;
    QString unitName;
    // For an unknown name: the categories that the rest of the query allows,
    // and the names it may have meant.
    QList<CategoryId> preferred;
    QStringList suggestions;
    int unknownNames = 0;
    qsizetype firstUnknown = 0;
    qsizetype unknownTokens = 0;

    // Fewer unknown names, then an unknown name close to a known one ("mille
    // terestre"), then the first of them further on, then fewer unknown
    // words: "5 km furlong" is about "furlong", not "km furlong".
    bool explainsBetterThan(const Failure &other) const
    {
        if (unknownNames != other.unknownNames)
            return unknownNames < other.unknownNames;
        if (suggestions.isEmpty() != other.suggestions.isEmpty())
            return !suggestions.isEmpty();
        if (firstUnknown != other.firstUnknown)
            return firstUnknown > other.firstUnknown;
        return unknownTokens < other.unknownTokens;
    }
};

constexpr qsizetype MaxSuggestions = 3;

using Categories = QVarLengthArray<CategoryId, 4>;

// The categories of the units, which come in ascending category id, each once.
Categories categoriesOf(const QList<Unit> &units)
{
    Categories categories;
    for (const Unit &unit : units) {
        if (categories.isEmpty() || categories.back() != unit.categoryId())
            categories.append(unit.categoryId());
    }
    return categories;
}

Categories intersection(const Categories &a, const Categories &b)
{
    Categories both;
    for (const CategoryId category : a) {
        if (b.contains(category))
            both.append(category);
    }
    return both;
}

QList<Unit> unitsIn(const QList<Unit> &units, CategoryId category)
{
    QList<Unit> found;
    for (const Unit &unit : units) {
        if (unit.categoryId() == category)
            found.append(unit);
    }
    return found;
}

bool isCommon(const Unit &unit)
{
    return unit.category().mostCommonUnits().contains(unit);
}

// Amounts add up only on a scale proportional to the reference scale: not on
// those with an offset (degrees Celsius) or a formula (decibels, Beaufort).
bool isProportional(const Unit &unit)
{
    const double one = unit.toDefault(1.0);
    if (unit.toDefault(0.0) != 0.0 || !std::isfinite(one) || one == 0.0)
        return false;
    for (const double amount : {2.0, 10.0, 1000.0}) {
        if (std::abs(unit.toDefault(amount) - amount * one) > 1e-12 * std::abs(amount * one))
            return false;
    }
    return true;
}

// Below zero by more than the rounding of the steps to the reference scale,
// whose largest amount is `scale`: a few units in its last place.
bool belowZero(double amount, double scale)
{
    const double lastPlace = std::nextafter(scale, std::numeric_limits<double>::infinity()) - scale;
    return amount < -4 * lastPlace;
}

// In a compound amount the primes also write feet and inches (3'2"), the
// typographic ones also arc minutes and seconds, as the ASCII ones do in the
// catalogue.
void addPrimeReadings(const QString &name, QList<Unit> &units)
{
    static const struct {
        char16_t mark;
        UnitId units[2];
    } notations[] = {
        {u'\'', {Foot, InvalidUnit}},
        {u'"', {Inch, InvalidUnit}},
        {u'\u2032', {Foot, ArcMinute}},
        {u'\u2033', {Inch, ArcSecond}},
    };
    for (const auto &notation : notations) {
        if (name.size() != 1 || name.front() != QChar(notation.mark))
            continue;
        const Converter converter;
        for (const UnitId id : notation.units) {
            const Unit unit = converter.unit(id);
            if (!unit.isValid() || units.contains(unit))
                continue;
            // In ascending category id, as the other readings.
            const auto after = std::find_if(units.begin(), units.end(), [&unit](const Unit &other) {
                return other.categoryId() > unit.categoryId();
            });
            units.insert(after, unit);
        }
    }
}

class Reader
{
public:
    Reader(const QString &text, const QLocale &locale)
        : m_tokens(text, locale)
    {
    }
    QueryResult read();

private:
    enum Pass { ExactNames, ForgivingNames };

    NameReading readName(const QString &name);
    // A name that some unit has, or a prime, which may be one in a compound amount.
    bool isKnown(Span span);
    bool isNameSpan(Span span) const;

    // The search for a reading that fits: true when it may stop.
    bool searchFrom(qsizetype amount, Reading &reading);
    bool searchTargets(qsizetype at, Reading &reading);
    bool searchTarget(Span target, Reading &reading);
    bool searchNameFirst();
    bool offer(const Reading &reading);

    // The data of a result for a reading that fits, or that fits but names an
    // impossible amount; nullptr, with the failure, for one that does not fit.
    QueryResultPrivate *evaluate(const Reading &reading, Failure *failure);
    Failure failureAsWritten();
    Failure failureOfTail(Reading &reading, qsizetype tail);
    static QueryResult resultOf(const Failure &failure);

    QueryTokens m_tokens;
    const Converter m_converter;
    Pass m_pass = ExactNames;
    QHash<QString, NameReading> m_names[2];
    int m_readingsLeft = MaxReadings;
    QExplicitlySharedDataPointer<QueryResultPrivate> m_found;
    QExplicitlySharedDataPointer<QueryResultPrivate> m_refused;
};

NameReading Reader::readName(const QString &name)
{
    QHash<QString, NameReading> &known = m_names[m_pass];
    const auto it = known.constFind(name);
    if (it != known.cend())
        return *it;
    NameReading reading{exactReadings(m_converter, name), false};
    if (reading.units.isEmpty() && m_pass == ForgivingNames)
        reading = UnitNames::instance().forgivingReadings(name);
    known.insert(name, reading);
    return reading;
}

bool Reader::isKnown(Span span)
{
    const QString name = m_tokens.joined(span.begin, span.end);
    QList<Unit> primeReadings;
    addPrimeReadings(name, primeReadings);
    return !primeReadings.isEmpty() || !readName(name).units.isEmpty();
}

// Names begin with a word and hold no "=".
bool Reader::isNameSpan(Span span) const
{
    if (span.size() <= 0 || span.size() > MaxNameTokens || m_tokens.isAmount(span.begin))
        return false;
    for (qsizetype i = span.begin; i < span.end; ++i) {
        if (m_tokens.text(i) == u"=")
            return false;
    }
    return true;
}

QueryResult Reader::read()
{
    if (m_tokens.size() == 0)
        return QueryResult();
    // A reading whose names are all exact wins over one that needs forgiveness.
    for (const Pass pass : {ExactNames, ForgivingNames}) {
        m_pass = pass;
        m_readingsLeft = MaxReadings;
        Reading reading;
        if (m_tokens.isAmount(0))
            searchFrom(0, reading);
        else
            searchNameFirst();
        if (m_found)
            return QueryResultPrivate::make(m_found.data());
    }
    if (m_refused)
        return QueryResultPrivate::make(m_refused.data());
    return resultOf(failureAsWritten());
}

// The part's name runs from after its amount to the next amount, the target
// or the end, the longest known name first.
bool Reader::searchFrom(qsizetype amount, Reading &reading)
{
    if (reading.parts.size() == MaxParts)
        return false;
    const qsizetype size = m_tokens.size();
    for (qsizetype end = std::min(size, amount + 1 + MaxNameTokens); end >= amount + 2; --end) {
        const Span name{amount + 1, end};
        if (!isNameSpan(name) || !isKnown(name))
            continue;
        reading.parts.append({amount, name});
        bool stop = false;
        if (end == size) {
            reading.targetKind = QueryResult::NoTarget;
            stop = offer(reading);
        } else if (m_tokens.isAmount(end)) {
            stop = searchFrom(end, reading);
        } else {
            stop = searchTargets(end, reading);
        }
        reading.parts.removeLast();
        if (stop)
            return true;
    }
    return false;
}

// The rest of the query from `at` on: a separator and the target, or the target.
bool Reader::searchTargets(qsizetype at, Reading &reading)
{
    const Span rest{at, m_tokens.size()};
    if (m_tokens.isSeparator(at) && rest.size() > 1 && searchTarget({at + 1, rest.end}, reading))
        return true;
    return searchTarget(rest, reading);
}

bool Reader::searchTarget(Span target, Reading &reading)
{
    if (!isNameSpan(target))
        return false;
    reading.target = target;
    if (m_tokens.joined(target.begin, target.end).compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        reading.targetKind = QueryResult::CommonUnitsTarget;
        return offer(reading);
    }
    if (!isKnown(target))
        return false;
    reading.targetKind = QueryResult::UnitTarget;
    return offer(reading);
}

// A currency before its amount: "€100", "USD 100 in EUR".
bool Reader::searchNameFirst()
{
    qsizetype amount = 0;
    while (amount < m_tokens.size() && !m_tokens.isAmount(amount))
        ++amount;
    const Span name{0, amount};
    if (amount == m_tokens.size() || !isNameSpan(name) || !isKnown(name))
        return false;
    Reading reading;
    reading.nameFirst = true;
    reading.parts.append({amount, name});
    if (amount + 1 == m_tokens.size())
        return offer(reading);
    return !m_tokens.isAmount(amount + 1) && searchTargets(amount + 1, reading);
}

bool Reader::offer(const Reading &reading)
{
    if (--m_readingsLeft < 0)
        return true;
    Failure failure;
    QExplicitlySharedDataPointer<QueryResultPrivate> data(evaluate(reading, &failure));
    if (!data)
        return false;
    if (data->error == QueryResult::NoError) {
        m_found = data;
        return true;
    }
    if (!m_refused)
        m_refused = data;
    return false;
}

QueryResultPrivate *Reader::evaluate(const Reading &reading, Failure *failure)
{
    using Error = QueryResult::Error;
    const auto fail = [failure](Error error, const QString &unmatched, Span where, int unknownNames) {
        failure->error = error;
        failure->unmatched = unmatched;
        failure->unknownNames = unknownNames;
        failure->firstUnknown = where.begin;
        failure->unknownTokens = where.size();
        return nullptr;
    };

    QVarLengthArray<double, 4> amounts;
    for (const Reading::Part &part : reading.parts) {
        double amount = 0;
        if (!m_tokens.amount(part.amount, &amount))
            return fail(QueryResult::NoAmount, m_tokens.text(part.amount).toString(), {part.amount, part.amount + 1}, 1);
        amounts.append(amount);
    }

    QVarLengthArray<Name, 5> names;
    for (const Reading::Part &part : reading.parts) {
        const QString text = m_tokens.joined(part.name.begin, part.name.end);
        names.append({text, part.name, readName(text)});
    }
    const qsizetype partCount = names.size();
    if (partCount > 1) {
        for (Name &name : names)
            addPrimeReadings(name.text, name.reading.units);
    }
    const bool hasTarget = reading.targetKind == QueryResult::UnitTarget;
    if (hasTarget) {
        const QString text = m_tokens.joined(reading.target.begin, reading.target.end);
        names.append({text, reading.target, readName(text)});
    }
    // Only a currency stands before its amount.
    if (reading.nameFirst) {
        names[0].reading.units = unitsIn(names[0].reading.units, CurrencyCategory);
        if (names[0].reading.units.isEmpty())
            return fail(QueryResult::NoAmount, m_tokens.text(0).toString(), names[0].span, 1);
    }

    // The categories that the names other than the one at `skip` allow.
    const auto allowedBesides = [&names](qsizetype skip) {
        std::optional<Categories> allowed;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i == skip || names[i].reading.units.isEmpty())
                continue;
            const Categories own = categoriesOf(names[i].reading.units);
            allowed = allowed ? intersection(*allowed, own) : own;
        }
        return allowed;
    };
    const auto unknown = [&](qsizetype index) {
        int count = 0;
        qsizetype tokens = 0;
        for (const Name &name : names) {
            count += name.reading.units.isEmpty() ? 1 : 0;
            tokens += name.reading.units.isEmpty() ? name.span.size() : 0;
        }
        fail(QueryResult::UnknownUnit, names[index].text, names[index].span, std::max(count, 1));
        failure->unknownTokens = std::max(tokens, names[index].span.size());
        if (const std::optional<Categories> allowed = allowedBesides(index))
            failure->preferred = QList<CategoryId>(allowed->cbegin(), allowed->cend());
        return nullptr;
    };
    // A name found without regard to case stands for one unit, or for none.
    QVarLengthArray<QList<Unit>, 5> kept;
    for (qsizetype i = 0; i < names.size(); ++i) {
        kept.append(names[i].reading.units);
        const std::optional<Categories> allowed = allowedBesides(i);
        if (names[i].reading.needsOneUnit && allowed)
            kept.back().removeIf([&allowed](const Unit &unit) { return !allowed->contains(unit.categoryId()); });
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].reading.needsOneUnit)
            names[i].reading.units = kept[i].size() == 1 ? kept[i] : QList<Unit>();
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].reading.units.isEmpty())
            return unknown(i);
    }

    const auto firstValue = [&](const Categories &categories) {
        return Value(amounts[0], unitsIn(names[0].reading.units, categories.value(0)).value(0));
    };
    Categories shared = categoriesOf(names[0].reading.units);
    for (qsizetype i = 1; i < partCount; ++i) {
        const Categories both = intersection(shared, categoriesOf(names[i].reading.units));
        if (both.isEmpty()) {
            failure->value = firstValue(shared);
            failure->unitName = names[0].text;
            return fail(QueryResult::MixedCompound, names[i].text, names[i].span, 0);
        }
        shared = both;
    }
    if (hasTarget) {
        const Categories both = intersection(shared, categoriesOf(names.back().reading.units));
        if (both.isEmpty()) {
            failure->value = firstValue(shared);
            failure->unitName = names[0].text;
            return fail(QueryResult::IncompatibleUnits, names.back().text, names.back().span, 0);
        }
        shared = both;
    }

    // The categories in which the amount is possible.
    const auto unitOf = [&names](qsizetype index, CategoryId category) {
        return unitsIn(names[index].reading.units, category).constFirst();
    };
    Categories possible;
    auto *refused = new QueryResultPrivate;
    refused->error = QueryResult::NoError;
    for (const CategoryId category : std::as_const(shared)) {
        double onScale = 0;
        double scale = 0;
        bool additive = true;
        for (qsizetype i = 0; i < partCount; ++i) {
            const Unit unit = unitOf(i, category);
            if (partCount > 1 && !isProportional(unit)) {
                additive = false;
                if (refused->error == QueryResult::NoError) {
                    refused->error = QueryResult::UnitsNotAdditive;
                    refused->unmatchedText = names[i].text;
                    refused->value = Value(amounts[0], unitOf(0, category));
                }
                break;
            }
            const double part = unit.toDefault(amounts[i]);
            onScale += part;
            scale = std::max({scale, std::abs(amounts[i]), std::abs(part), std::abs(unit.toDefault(0.0))});
        }
        if (!additive)
            continue;
        if (category == TemperatureCategory && belowZero(onScale, std::max(scale, std::abs(onScale)))) {
            if (refused->error == QueryResult::NoError) {
                refused->error = QueryResult::BelowAbsoluteZero;
                const Span amount{reading.nameFirst ? 0 : reading.parts[0].amount, names[partCount - 1].span.end};
                refused->unmatchedText = m_tokens.joined(amount.begin, amount.end);
                refused->value = Value(amounts[0], unitOf(0, category));
            }
            continue;
        }
        possible.append(category);
    }
    if (possible.isEmpty()) {
        refused->unitName = names[0].text;
        return refused;
    }
    delete refused;

    // With a target, the category in which the most of the units are common
    // ones, then the lowest; without one, the lowest, as Converter::unit().
    CategoryId chosen = possible.front();
    bool openChoice = possible.size() > 1;
    if (hasTarget) {
        int bestScore = -1;
        for (const CategoryId category : std::as_const(possible)) {
            int score = 0;
            for (qsizetype i = 0; i < names.size(); ++i)
                score += isCommon(unitOf(i, category)) ? 1 : 0;
            if (score > bestScore) {
                bestScore = score;
                chosen = category;
                openChoice = false;
            } else if (score == bestScore) {
                openChoice = true;
            }
        }
    }

    auto *data = new QueryResultPrivate;
    data->error = QueryResult::NoError;
    double onScale = 0;
    for (qsizetype i = 0; i < partCount; ++i) {
        const Unit unit = unitOf(i, chosen);
        data->parts.append(Value(amounts[i], unit));
        onScale += unit.toDefault(amounts[i]);
    }
    data->value = partCount == 1 ? data->parts.front()
                                 : Value(unitOf(0, chosen).fromDefault(onScale), unitOf(0, chosen));
    data->unitName = names[0].text;
    data->readings = names[0].reading.units;
    data->ambiguous = openChoice || unitsIn(names[0].reading.units, chosen).size() > 1;
    data->targetKind = reading.targetKind;
    if (reading.targetKind != QueryResult::NoTarget)
        data->targetName = m_tokens.joined(reading.target.begin, reading.target.end);
    if (hasTarget)
        data->target = unitOf(names.size() - 1, chosen);
    return data;
}

// When no reading fits: the query read as written (its parts end where the
// next amount begins) and the failure that explains it best.
Failure Reader::failureAsWritten()
{
    m_pass = ForgivingNames;
    const qsizetype size = m_tokens.size();
    Reading reading;
    if (!m_tokens.isAmount(0)) {
        qsizetype amount = 0;
        while (amount < size && !m_tokens.isAmount(amount))
            ++amount;
        const Span name{0, amount};
        Failure noAmount;
        noAmount.error = QueryResult::NoAmount;
        noAmount.unmatched = m_tokens.text(0).toString();
        if (amount == size || !isNameSpan(name)
            || unitsIn(readName(m_tokens.joined(0, amount)).units, CurrencyCategory).isEmpty())
            return noAmount;
        reading.nameFirst = true;
        reading.parts.append({amount, name});
        return failureOfTail(reading, amount + 1);
    }

    // An amount glued to a word belongs to the word ("l/100 km").
    const auto startsPart = [this](qsizetype i) {
        return m_tokens.isAmount(i) && (!m_tokens.at(i).glued || m_tokens.isAmount(i - 1));
    };
    qsizetype amount = 0;
    for (qsizetype next = 1; next < size && reading.parts.size() + 1 < MaxParts; ++next) {
        if (!startsPart(next))
            continue;
        if (next == amount + 1) {
            Failure noUnit;
            noUnit.error = QueryResult::NoUnit;
            noUnit.unmatched = m_tokens.text(amount).toString();
            return noUnit;
        }
        reading.parts.append({amount, {amount + 1, next}});
        amount = next;
    }
    reading.parts.append({amount, {amount + 1, amount + 1}});
    return failureOfTail(reading, amount + 1);
}

// The last part's name and the target, as the words from `tail` on may hold
// them: split at a separator, one name, or split between two words. For a
// currency before its amount, the words are the target alone.
Failure Reader::failureOfTail(Reading &reading, qsizetype tail)
{
    const qsizetype size = m_tokens.size();
    Reading::Part &last = reading.parts.back();
    if (tail == size && !reading.nameFirst) {
        Failure noUnit;
        noUnit.error = QueryResult::NoUnit;
        noUnit.unmatched = m_tokens.text(last.amount).toString();
        return noUnit;
    }

    Failure best;
    bool found = false;
    // Ranks the reading with this name of the last part and this target;
    // true when it would fit.
    const auto consider = [&](Span name, Span target) {
        if (!reading.nameFirst)
            last.name = name;
        reading.target = target;
        reading.targetKind = target.size() == 0 ? QueryResult::NoTarget
            : m_tokens.joined(target.begin, target.end).compare(QLatin1String("all"), Qt::CaseInsensitive) == 0
            ? QueryResult::CommonUnitsTarget
            : QueryResult::UnitTarget;
        Failure failure;
        const QExplicitlySharedDataPointer<QueryResultPrivate> fits(evaluate(reading, &failure));
        if (fits)
            return true;
        if (failure.error == QueryResult::UnknownUnit)
            failure.suggestions =
                UnitNames::instance().suggestions(failure.unmatched, failure.preferred, MaxSuggestions);
        if (!found || failure.explainsBetterThan(best))
            best = failure;
        found = true;
        return false;
    };
    // A separator at the end, after a name that fits: its target is missing.
    const auto considerEndingSeparator = [&](Span name) {
        if (consider(name, {})) {
            best = Failure();
            best.error = QueryResult::NoUnit;
            best.unmatched = m_tokens.text(size - 1).toString();
            found = true;
        }
    };

    const qsizetype lastEnd = std::min(size, tail + MaxNameTokens);
    if (reading.nameFirst) {
        if (tail == size)
            consider({}, {});
        else if (tail == size - 1 && m_tokens.isSeparator(tail))
            considerEndingSeparator({});
        else if (m_tokens.isSeparator(tail))
            consider({}, {tail + 1, size});
        if (tail < size)
            consider({}, {tail, size});
        return best;
    }
    for (qsizetype end = tail + 1; end < lastEnd; ++end) {
        if (m_tokens.isSeparator(end) && end + 1 < size)
            consider({tail, end}, {end + 1, size});
    }
    if (size - 1 > tail && m_tokens.isSeparator(size - 1))
        considerEndingSeparator({tail, size - 1});
    if (size - tail <= MaxNameTokens)
        consider({tail, size}, {});
    for (qsizetype end = tail + 1; end < lastEnd; ++end) {
        if (!m_tokens.isAmount(end))
            consider({tail, end}, {end, size});
    }
    if (!found) {
        best.error = QueryResult::UnknownUnit;
        best.unmatched = m_tokens.joined(tail, lastEnd);
        best.suggestions = UnitNames::instance().suggestions(best.unmatched, {}, MaxSuggestions);
    }
    return best;
}

QueryResult Reader::resultOf(const Failure &failure)
{
    auto *data = new QueryResultPrivate;
    data->error = failure.error;
    data->unmatchedText = failure.unmatched;
    data->value = failure.value;
    data->unitName = failure.unitName;
    data->suggestions = failure.suggestions;
    return QueryResultPrivate::make(data);
}

} // namespace

QueryResult readQuery(const QString &text, const QLocale &locale)
{
    return Reader(text, locale).read();
}

} // namespace Tesmara
