#include "queryreader_p.h"

#include "expressionquery_p.h"
#include "localenames_p.h"
#include "queryresult_p.h"
#include "querytokens_p.h"
#include "readingrules_p.h"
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
// A bound on the work for one query, which typed queries stay far below.
constexpr int MaxReadings = 4096;
// The amount of a part that has none ("km to mi", "a mile in km"): 1.
constexpr qsizetype NoAmountToken = -1;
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
        qsizetype amount; // the amount's token, or NoAmountToken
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
    // For a name read by the measurement system or a convention.
    const ReadingRule *rule = nullptr;
};

// Why a reading does not fit, and how well it explains the query, for
// choosing which failure to report when no reading fits.
struct Failure {
    QueryResult::Error error = QueryResult::EmptyQuery;
    QString unmatched;
    // Where the unmatched text begins in the query.
    qsizetype position = 0;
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
        : m_text(text)
        , m_tokens(text, locale)
        , m_locale(locale)
        , m_localeNames(LocaleNames::of(locale))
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
    bool searchPart(qsizetype amount, qsizetype nameBegin, Reading &reading);
    bool searchTargets(qsizetype at, Reading &reading);
    bool searchTarget(Span target, Reading &reading);
    bool searchNameFirst();
    bool searchWithoutAmount();
    qsizetype afterArticle() const;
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
        // allowedBesides() of every name, in one pass over the names each way.
        QList<std::optional<Categories>> allowedBesidesEach() const;
        Unit unitOf(qsizetype index, CategoryId category) const;
        Value firstValueIn(CategoryId category) const;
    };

    // The data of a result for a reading that fits, or that fits but names an
    // impossible amount; nullptr, with the failure, for one that does not fit.
    QueryResultPrivate *evaluate(const Reading &reading, Failure *failure);
    bool fail(Failure *failure, QueryResult::Error error, const QString &unmatched, Span where,
              int unknownNames) const;
    // Where the token begins in the query; the end of the query for none.
    qsizetype positionOf(qsizetype token) const;
    bool prepare(Candidate &candidate, Failure *failure);
    void applyReadingRules(Candidate &candidate) const;
    bool shareCategories(const Candidate &candidate, Categories *shared, Failure *failure) const;
    Categories possibleCategories(const Candidate &candidate, const Categories &shared,
                                  QueryResultPrivate *refusal) const;
    static CategoryId chooseCategory(const Candidate &candidate, const Categories &possible, bool *open);
    QueryResultPrivate *resultIn(const Candidate &candidate, CategoryId category, bool open) const;
    Failure failureAsWritten();
    std::optional<Failure> failureWithoutAmount();
    QStringList otherCategoryNames(const Failure &failure);
    Failure failureOfTail(Reading &reading, qsizetype tail);
    static QueryResult resultOf(const Failure &failure);

    const QString m_text;
    QueryTokens m_tokens;
    const QLocale m_locale;
    const Converter m_converter;
    // The names of the locale's language, where the registry has others.
    const LocaleNames *const m_localeNames;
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
    if (reading.units.isEmpty() && m_localeNames)
        reading.units = m_localeNames->exactReadings(name);
    if (reading.units.isEmpty() && m_pass == ForgivingNames) {
        reading = UnitNames::instance().forgivingReadings(name);
        if (reading.units.isEmpty() && m_localeNames)
            reading = {m_localeNames->caselessReadings(name), true};
    }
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

// Names begin with a word, or with digits glued to one ("1日の摂取目安量"),
// and hold no "=".
bool Reader::isNameSpan(Span span) const
{
    if (span.size() <= 0 || span.size() > MaxNameTokens)
        return false;
    if (m_tokens.isAmount(span.begin)
        && (span.size() == 1 || m_tokens.isAmount(span.begin + 1) || !m_tokens.at(span.begin + 1).glued))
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
            searchPart(0, 1, reading);
        else if (!searchNameFirst())
            searchWithoutAmount();
        if (m_found)
            return QueryResultPrivate::make(m_found.data());
    }
    if (m_refused)
        return QueryResultPrivate::make(m_refused.data());
    return resultOf(failureAsWritten());
}

// The part's name runs from `nameBegin`, after its amount, to the next
// amount, the target or the end, the longest known name first.
bool Reader::searchPart(qsizetype amount, qsizetype nameBegin, Reading &reading)
{
    const qsizetype size = m_tokens.size();
    for (qsizetype end = std::min(size, nameBegin + MaxNameTokens); end >= nameBegin + 1; --end) {
        const Span name{nameBegin, end};
        if (!isNameSpan(name) || !isKnown(name))
            continue;
        reading.parts.append({amount, name});
        bool stop = false;
        if (end == size) {
            reading.targetKind = QueryResult::NoTarget;
            stop = offer(reading);
        } else if (m_tokens.isAmount(end)) {
            stop = searchPart(end, end + 1, reading);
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

// "a" or "an" before a name without an amount: the token after it; else 0.
qsizetype Reader::afterArticle() const
{
    if (m_tokens.size() < 2 || m_tokens.isAmount(0))
        return 0;
    const QStringView word = m_tokens.text(0);
    const bool article = word.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("an"), Qt::CaseInsensitive) == 0;
    return article ? 1 : 0;
}

// A unit without an amount, which is one of it: "km to mi", "a mile in km";
// the article is a unit's name only where nothing else fits ("a in d").
bool Reader::searchWithoutAmount()
{
    for (const qsizetype begin : {afterArticle(), qsizetype(0)}) {
        Reading reading;
        if (searchPart(NoAmountToken, begin, reading) || m_found)
            return true;
        if (begin == 0)
            break;
    }
    return false;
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

qsizetype Reader::positionOf(qsizetype token) const
{
    return token >= 0 && token < m_tokens.size() ? m_tokens.position(token) : m_text.size();
}

// Records a failure; false, for the callers' returns.
bool Reader::fail(Failure *failure, QueryResult::Error error, const QString &unmatched, Span where,
                  int unknownNames) const
{
    failure->error = error;
    failure->unmatched = unmatched;
    failure->position = positionOf(where.begin);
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

QList<std::optional<Categories>> Reader::Candidate::allowedBesidesEach() const
{
    const auto combined = [](const std::optional<Categories> &a, const std::optional<Categories> &b) {
        return a && b ? std::optional<Categories>(intersection(*a, *b)) : a ? a : b;
    };
    const auto own = [this](qsizetype i) {
        return names[i].reading.units.isEmpty() ? std::nullopt
                                                : std::optional<Categories>(categoriesOf(names[i].reading.units));
    };
    // before[i]: what the names before i allow; after: those after it.
    QList<std::optional<Categories>> before(names.size());
    for (qsizetype i = 1; i < names.size(); ++i)
        before[i] = combined(before[i - 1], own(i - 1));
    std::optional<Categories> after;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        before[i] = combined(before[i], after);
        after = combined(after, own(i));
    }
    return before;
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
        double amount = 1;
        if (part.amount != NoAmountToken && !m_tokens.amount(part.amount, &amount))
            return fail(failure, QueryResult::NoAmount, m_tokens.text(part.amount).toString(),
                        {part.amount, part.amount + 1}, 1);
        // The sign of a compound is the whole amount's: "-1 h 30 min" is -90 min.
        if (!candidate.amounts.isEmpty() && std::signbit(candidate.amounts[0]) && !m_tokens.isSigned(part.amount))
            amount = -amount;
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
    // An amount written as a time ("1:30 h") is of hours and minutes, or
    // minutes and seconds, and of nothing else.
    for (qsizetype i = 0; i < candidate.partCount; ++i) {
        const qsizetype amount = reading.parts[i].amount;
        if (amount == NoAmountToken || !isClockAmount(m_tokens.text(amount)))
            continue;
        names[i].reading.units = unitsIn(names[i].reading.units, TimeCategory);
        if (names[i].reading.units.isEmpty())
            return fail(failure, QueryResult::NoAmount, m_tokens.text(amount).toString(), {amount, amount + 1}, 1);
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
    const QList<std::optional<Categories>> allowedBesides = candidate.allowedBesidesEach();
    for (qsizetype i = 0; i < names.size(); ++i) {
        kept.append(names[i].reading.units);
        const std::optional<Categories> &allowed = allowedBesides[i];
        if (names[i].reading.needsOneUnit && allowed)
            kept.back().removeIf([&allowed](const Unit &unit) { return !allowed->contains(unit.categoryId()); });
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].reading.needsOneUnit)
            names[i].reading.units = kept[i].size() == 1 ? kept[i] : QList<Unit>();
    }

    const auto unknown = std::find_if(names.cbegin(), names.cend(),
                                      [](const Name &name) { return name.reading.units.isEmpty(); });
    if (unknown == names.cend()) {
        applyReadingRules(candidate);
        return true;
    }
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

// The names that mean different units in different countries are read in one
// measurement system (see MeasurementSystem).
void Reader::applyReadingRules(Candidate &candidate) const
{
    MeasurementSystem system(m_locale);
    for (Name &name : candidate.names) {
        name.rule = readingRule(name.text);
        if (name.rule)
            system.see(*name.rule, unitsIn(name.reading.units, name.rule->category).value(0));
    }
    for (Name &name : candidate.names) {
        if (!name.rule)
            continue;
        const CategoryId category = name.rule->category;
        const Unit read = unitsIn(name.reading.units, category).value(0);
        if (!read.isValid()) {
            name.rule = nullptr;
            continue;
        }
        const Unit chosen = m_converter.category(category).unit(system.unitFor(*name.rule, read));
        QList<Unit> &units = name.reading.units;
        const auto at = std::find_if(units.begin(), units.end(), [category](const Unit &unit) {
            return unit.categoryId() == category;
        });
        *at = chosen;
        units.erase(std::remove_if(at + 1, units.end(), [category](const Unit &unit) {
            return unit.categoryId() == category;
        }), units.end());
    }
}

// The categories that hold every part and the target; false, with the
// failure, when there are none.
bool Reader::shareCategories(const Candidate &candidate, Categories *shared, Failure *failure) const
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
    const auto refuse = [&](QueryResult::Error error, const QString &text, qsizetype position, CategoryId category) {
        if (refusal->error != QueryResult::NoError)
            return;
        refusal->error = error;
        refusal->unmatchedText = text;
        refusal->position = position;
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
            refuse(QueryResult::UnitsNotAdditive, notAdditive->text, positionOf(notAdditive->span.begin), category);
        } else if (category == TemperatureCategory && belowZero(onScale, std::max(scale, std::abs(onScale)))) {
            const Reading &reading = candidate.reading;
            const Reading::Part &first = reading.parts[0];
            const qsizetype begin = reading.nameFirst ? 0 : first.amount == NoAmountToken ? first.name.begin : first.amount;
            refuse(QueryResult::BelowAbsoluteZero,
                   m_tokens.joined(begin, candidate.names[candidate.partCount - 1].span.end), positionOf(begin),
                   category);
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
    for (qsizetype i = 0; i < candidate.names.size(); ++i) {
        const Name &name = candidate.names[i];
        const Unit unit = candidate.unitOf(i, category);
        // A name written twice ("1 qt in qt") is noted once.
        const bool noted = std::any_of(data->notes.cbegin(), data->notes.cend(), [&](const QueryNote &note) {
            return note.name() == name.text && note.unit() == unit;
        });
        if (name.rule && name.rule->category == category && !noted)
            data->notes.append(readingNote(m_converter, name.text, *name.rule, unit));
    }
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
        fail(&noAmount, QueryResult::NoAmount, m_tokens.text(0).toString(), {0, 1}, 1);
        if (amount == size || !isNameSpan(name)
            || unitsIn(readName(m_tokens.joined(0, amount)).units, CurrencyCategory).isEmpty())
            return failureWithoutAmount().value_or(noAmount);
        reading.nameFirst = true;
        reading.parts.append({amount, name});
        return failureOfTail(reading, amount + 1);
    }

    // An amount glued to a word belongs to the word ("l/100 km").
    const auto startsPart = [this](qsizetype i) {
        return m_tokens.isAmount(i) && (!m_tokens.at(i).glued || m_tokens.isAmount(i - 1));
    };
    qsizetype amount = 0;
    for (qsizetype next = 1; next < size; ++next) {
        if (!startsPart(next))
            continue;
        if (next == amount + 1) {
            Failure noUnit;
            fail(&noUnit, QueryResult::NoUnit, m_tokens.text(amount).toString(), {amount, next}, 0);
            return noUnit;
        }
        reading.parts.append({amount, {amount + 1, next}});
        amount = next;
    }
    reading.parts.append({amount, {amount + 1, amount + 1}});
    return failureOfTail(reading, amount + 1);
}

// For a target of another category: the names that read the amount's unit in
// the target's category, or the target in the amount's, letter case aside
// ("5 mb in kB": "MB" and "Mb").
QStringList Reader::otherCategoryNames(const Failure &failure)
{
    const Categories target = categoriesOf(readName(failure.unmatched).units);
    QStringList names = UnitNames::instance().namesIn(failure.unitName, QList<CategoryId>(target.cbegin(), target.cend()));
    for (const QString &name : UnitNames::instance().namesIn(failure.unmatched, {failure.value.unit().categoryId()})) {
        if (!names.contains(name))
            names.append(name);
    }
    return names.mid(0, MaxSuggestions);
}

// A query of words alone that is not read: what the name it begins with or its
// target lacks ("km to furlong"); nothing where the first words are no name.
std::optional<Failure> Reader::failureWithoutAmount()
{
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        // An amount after the name ("km 5") is misplaced rather than missing.
        if (m_tokens.isAmount(i))
            return std::nullopt;
    }
    const qsizetype begin = afterArticle();
    const qsizetype longest = std::min(m_tokens.size(), begin + MaxNameTokens);
    qsizetype known = begin + 1;
    while (known <= longest && !isKnown({begin, known}))
        ++known;
    if (known > longest)
        return std::nullopt;
    Reading reading;
    reading.parts.append({NoAmountToken, {begin, known}});
    Failure failure = failureOfTail(reading, begin);
    if (failure.error == QueryResult::NoUnit || failure.error == QueryResult::NoAmount)
        return std::nullopt;
    return failure;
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
        fail(&noUnit, QueryResult::NoUnit, m_tokens.text(last.amount).toString(), {last.amount, tail}, 0);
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
        if (failure.error == QueryResult::IncompatibleUnits)
            failure.suggestions = otherCategoryNames(failure);
        if (!found || failure.explainsBetterThan(best))
            best = failure;
        found = true;
        return false;
    };
    // A separator at the end, after a name that fits: its target is missing.
    const auto considerEndingSeparator = [&](Span name) {
        if (consider(name, {})) {
            best = Failure();
            fail(&best, QueryResult::NoUnit, m_tokens.text(size - 1).toString(), {size - 1, size}, 0);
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
        fail(&best, QueryResult::UnknownUnit, m_tokens.joined(tail, lastEnd), {tail, lastEnd}, 1);
        best.suggestions = UnitNames::instance().suggestions(best.unmatched, {}, MaxSuggestions);
    }
    return best;
}

QueryResult Reader::resultOf(const Failure &failure)
{
    auto *data = new QueryResultPrivate;
    data->error = failure.error;
    data->unmatchedText = failure.unmatched;
    data->position = failure.position;
    data->value = failure.value;
    data->unitName = failure.unitName;
    data->suggestions = failure.suggestions;
    return QueryResultPrivate::make(data);
}

} // namespace

QueryResult readQuery(const QString &text, const QLocale &locale)
{
    const QueryResult result = Reader(text, locale).read();
    // Where the catalogued names do not fit, the units may be expressions.
    if (result.error() != QueryResult::UnknownUnit && result.error() != QueryResult::IncompatibleUnits)
        return result;
    QueryResultPrivate *expression = readExpressionQuery(text, locale);
    return expression ? QueryResultPrivate::make(expression) : result;
}

} // namespace Tesmara
