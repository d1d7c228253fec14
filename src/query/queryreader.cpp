#include "queryreader_p.h"

#include "expressionquery_p.h"
#include "queryresult_p.h"
#include "querytokens_p.h"
#include "unitnames_p.h"

#include <tesmara/converter.h>

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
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
// As the documentation of QueryResult::suggestions() promises.
constexpr qsizetype MaxSuggestions = 3;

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
    if (name.size() != 1)
        return;
    for (const auto &notation : notations) {
        if (name.front() != QChar(notation.mark))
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

    // A reading with its amounts and its names (the parts', then the
    // target's), as evaluate() checks it.
    struct Candidate {
        explicit Candidate(const Reading &reading)
            : reading(reading)
        {
        }
        const Reading &reading;
        QVarLengthArray<double, 4> amounts;
        QVarLengthArray<Name, 5> names;
        qsizetype partCount = 0;

        bool hasTarget() const { return reading.targetKind == QueryResult::UnitTarget; }
        std::optional<Categories> allowedBesides(qsizetype skip) const;
        Unit unitOf(qsizetype index, CategoryId category) const;
        Value firstValueIn(CategoryId category) const;
    };

    // The data of a result for a reading that fits, or that fits but names an
    // impossible amount; nullptr, with the failure, for one that does not fit.
    QueryResultPrivate *evaluate(const Reading &reading, Failure *failure);
    static bool fail(Failure *failure, QueryResult::Error error, const QString &unmatched, Span where,
                               int unknownNames);
    bool prepare(Candidate &candidate, Failure *failure);
    static bool shareCategories(const Candidate &candidate, Categories *shared, Failure *failure);
    Categories possibleCategories(const Candidate &candidate, const Categories &shared,
                                  QueryResultPrivate *refusal) const;
    static CategoryId chooseCategory(const Candidate &candidate, const Categories &possible, bool *open);
    QueryResultPrivate *resultIn(const Candidate &candidate, CategoryId category, bool open) const;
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

// Records a failure; false, for the callers' returns.
bool Reader::fail(Failure *failure, QueryResult::Error error, const QString &unmatched, Span where,
                            int unknownNames)
{
    failure->error = error;
    failure->unmatched = unmatched;
    failure->unknownNames = unknownNames;
    failure->firstUnknown = where.begin;
    failure->unknownTokens = where.size();
    return false;
}

// The categories that the names other than the one at `skip` allow; none when
// no other name has units.
std::optional<Categories> Reader::Candidate::allowedBesides(qsizetype skip) const
{
    std::optional<Categories> allowed;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i == skip || names[i].reading.units.isEmpty())
            continue;
        const Categories own = categoriesOf(names[i].reading.units);
        allowed = allowed ? intersection(*allowed, own) : own;
    }
    return allowed;
}

Unit Reader::Candidate::unitOf(qsizetype index, CategoryId category) const
{
    return unitsIn(names[index].reading.units, category).value(0);
}

Value Reader::Candidate::firstValueIn(CategoryId category) const
{
    return Value(amounts[0], unitOf(0, category));
}

// The amounts and the names of the reading with the units they stand for;
// false, with the failure, for an amount that is no number or a name that
// stands for no unit.
bool Reader::prepare(Candidate &candidate, Failure *failure)
{
    const Reading &reading = candidate.reading;
    for (const Reading::Part &part : reading.parts) {
        double amount = 0;
        if (!m_tokens.amount(part.amount, &amount))
            return fail(failure, QueryResult::NoAmount, m_tokens.text(part.amount).toString(),
                        {part.amount, part.amount + 1}, 1);
        candidate.amounts.append(amount);
    }

    QVarLengthArray<Name, 5> &names = candidate.names;
    for (const Reading::Part &part : reading.parts) {
        const QString text = m_tokens.joined(part.name.begin, part.name.end);
        names.append({text, part.name, readName(text)});
    }
    candidate.partCount = names.size();
    if (candidate.partCount > 1) {
        for (Name &name : names)
            addPrimeReadings(name.text, name.reading.units);
    }
    if (candidate.hasTarget()) {
        const QString text = m_tokens.joined(reading.target.begin, reading.target.end);
        names.append({text, reading.target, readName(text)});
    }
    // Only a currency stands before its amount.
    if (reading.nameFirst) {
        names[0].reading.units = unitsIn(names[0].reading.units, CurrencyCategory);
        if (names[0].reading.units.isEmpty())
            return fail(failure, QueryResult::NoAmount, m_tokens.text(0).toString(), names[0].span, 1);
    }

    // A name found without regard to case stands for one unit, or for none.
    QVarLengthArray<QList<Unit>, 5> kept;
    for (qsizetype i = 0; i < names.size(); ++i) {
        kept.append(names[i].reading.units);
        const std::optional<Categories> allowed = candidate.allowedBesides(i);
        if (names[i].reading.needsOneUnit && allowed)
            kept.back().removeIf([&allowed](const Unit &unit) { return !allowed->contains(unit.categoryId()); });
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].reading.needsOneUnit)
            names[i].reading.units = kept[i].size() == 1 ? kept[i] : QList<Unit>();
    }

    const auto unknown = std::find_if(names.cbegin(), names.cend(),
                                      [](const Name &name) { return name.reading.units.isEmpty(); });
    if (unknown == names.cend())
        return true;
    int count = 0;
    qsizetype tokens = 0;
    for (const Name &name : std::as_const(names)) {
        count += name.reading.units.isEmpty() ? 1 : 0;
        tokens += name.reading.units.isEmpty() ? name.span.size() : 0;
    }
    fail(failure, QueryResult::UnknownUnit, unknown->text, unknown->span, count);
    failure->unknownTokens = tokens;
    if (const std::optional<Categories> allowed = candidate.allowedBesides(unknown - names.cbegin()))
        failure->preferred = QList<CategoryId>(allowed->cbegin(), allowed->cend());
    return false;
}

// The categories that hold every part and the target; false, with the
// failure, when there are none.
bool Reader::shareCategories(const Candidate &candidate, Categories *shared, Failure *failure)
{
    const auto mismatch = [&](QueryResult::Error error, const Name &name) {
        failure->value = candidate.firstValueIn(shared->value(0));
        failure->unitName = candidate.names[0].text;
        return fail(failure, error, name.text, name.span, 0);
    };
    *shared = categoriesOf(candidate.names[0].reading.units);
    for (qsizetype i = 1; i < candidate.names.size(); ++i) {
        const Categories both = intersection(*shared, categoriesOf(candidate.names[i].reading.units));
        if (both.isEmpty()) {
            const bool target = i == candidate.partCount;
            return mismatch(target ? QueryResult::IncompatibleUnits : QueryResult::MixedCompound, candidate.names[i]);
        }
        *shared = both;
    }
    return true;
}

// The shared categories in which the amount is possible: its parts add up on
// the scale, and a temperature is not below absolute zero. The first reason
// to refuse one goes into the refusal.
Categories Reader::possibleCategories(const Candidate &candidate, const Categories &shared,
                                      QueryResultPrivate *refusal) const
{
    const auto refuse = [&](QueryResult::Error error, const QString &text, CategoryId category) {
        if (refusal->error != QueryResult::NoError)
            return;
        refusal->error = error;
        refusal->unmatchedText = text;
        refusal->value = candidate.firstValueIn(category);
        refusal->unitName = candidate.names[0].text;
    };
    Categories possible;
    for (const CategoryId category : shared) {
        double onScale = 0;
        double scale = 0;
        const Name *notAdditive = nullptr;
        for (qsizetype i = 0; i < candidate.partCount && !notAdditive; ++i) {
            const Unit unit = candidate.unitOf(i, category);
            if (candidate.partCount > 1 && !isProportional(unit))
                notAdditive = &candidate.names[i];
            const double part = unit.toDefault(candidate.amounts[i]);
            onScale += part;
            scale = std::max({scale, std::abs(candidate.amounts[i]), std::abs(part), std::abs(unit.toDefault(0.0))});
        }
        if (notAdditive) {
            refuse(QueryResult::UnitsNotAdditive, notAdditive->text, category);
        } else if (category == TemperatureCategory && belowZero(onScale, std::max(scale, std::abs(onScale)))) {
            const Reading &reading = candidate.reading;
            const qsizetype begin = reading.nameFirst ? 0 : reading.parts[0].amount;
            refuse(QueryResult::BelowAbsoluteZero,
                   m_tokens.joined(begin, candidate.names[candidate.partCount - 1].span.end), category);
        } else {
            possible.append(category);
        }
    }
    return possible;
}

// With a target, the category in which the most of the units are common
// ones, then the lowest; without one, the lowest, as Converter::unit(). Open
// when another category would have done as well.
CategoryId Reader::chooseCategory(const Candidate &candidate, const Categories &possible, bool *open)
{
    *open = possible.size() > 1;
    if (!candidate.hasTarget())
        return possible.front();
    CategoryId chosen = possible.front();
    int bestScore = -1;
    for (const CategoryId category : possible) {
        int score = 0;
        for (qsizetype i = 0; i < candidate.names.size(); ++i)
            score += isCommon(candidate.unitOf(i, category)) ? 1 : 0;
        if (score > bestScore) {
            bestScore = score;
            chosen = category;
            *open = false;
        } else if (score == bestScore) {
            *open = true;
        }
    }
    return chosen;
}

QueryResultPrivate *Reader::resultIn(const Candidate &candidate, CategoryId category, bool open) const
{
    const Reading &reading = candidate.reading;
    auto *data = new QueryResultPrivate;
    data->error = QueryResult::NoError;
    double onScale = 0;
    for (qsizetype i = 0; i < candidate.partCount; ++i) {
        const Unit unit = candidate.unitOf(i, category);
        data->parts.append(Value(candidate.amounts[i], unit));
        onScale += unit.toDefault(candidate.amounts[i]);
    }
    const Unit first = candidate.unitOf(0, category);
    data->value = candidate.partCount == 1 ? data->parts.front() : Value(first.fromDefault(onScale), first);
    data->unitName = candidate.names[0].text;
    data->readings = candidate.names[0].reading.units;
    data->ambiguous = open || unitsIn(data->readings, category).size() > 1;
    data->targetKind = reading.targetKind;
    if (reading.targetKind != QueryResult::NoTarget)
        data->targetName = m_tokens.joined(reading.target.begin, reading.target.end);
    if (candidate.hasTarget())
        data->target = candidate.unitOf(candidate.names.size() - 1, category);
    return data;
}

QueryResultPrivate *Reader::evaluate(const Reading &reading, Failure *failure)
{
    Candidate candidate(reading);
    Categories shared;
    if (!prepare(candidate, failure) || !shareCategories(candidate, &shared, failure))
        return nullptr;
    auto refusal = std::make_unique<QueryResultPrivate>();
    refusal->error = QueryResult::NoError;
    const Categories possible = possibleCategories(candidate, shared, refusal.get());
    if (possible.isEmpty())
        return refusal.release();
    bool open = false;
    const CategoryId chosen = chooseCategory(candidate, possible, &open);
    return resultIn(candidate, chosen, open);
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
    const QueryResult result = Reader(text, locale).read();
    if (result.isValid())
        return result;
    // Where no reading by catalogued names fits, the units may be expressions.
    QueryResultPrivate *expression = readExpressionQuery(text, locale);
    return expression ? QueryResultPrivate::make(expression) : result;
}

} // namespace Tesmara
