#include "unitnames_p.h"

#include "../text/localizedstring_p.h"
#include "../core/unit_p.h"

#include <tesmara/unitcategory.h>

#include <QLocale>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <tuple>

namespace Tesmara
{

QString compatibilityFolded(QStringView text)
{
    // "m²" becomes "m2" and a fullwidth letter its plain one, so texts that differ just in such
    // forms share a key.
    return text.toString().normalized(QString::NormalizationForm_KC);
}

QString caselessFolded(QStringView text)
{
    // "mW" and "MW" fold alike, so one key can stand for quite different units.
    return compatibilityFolded(text).toCaseFolded();
}

static bool hasName(const Unit &unit, QStringView name)
{
    bool found = false;
    UnitPrivate::get(unit)->forEachName([&](QStringView candidate) { found = found || candidate == name; });
    return found;
}

QList<Unit> exactReadings(const Converter &converter, const QString &name)
{
    QList<Unit> readings;
    for (const Unit &chosen : converter.unitsForName(name)) {
        readings.append(chosen);
        // A category's index keeps one unit per name; others of the category may list it too ("franc").
        for (const Unit &other : chosen.category().units()) {
            if (other != chosen && other.isValid() && hasName(other, name))
                readings.append(other);
        }
    }
    return readings;
}

const UnitNames &UnitNames::instance()
{
    // Built on the first call and kept for the rest of the program, so printed names stay as they
    // were formatted at that moment.
    static const UnitNames names;
    return names;
}

UnitNames::UnitNames()
{
    const Converter converter;
    for (const UnitCategory &category : converter.categories()) {
        const QList<Unit> common = category.mostCommonUnits();
        // Holds the lookup names already entered for this category, so the loop over allUnits()
        // below adds just the remaining ones.
        QSet<QString> listed;
        for (const Unit &unit : category.units()) {
            if (!unit.isValid())
                continue;
            const bool isCommon = common.contains(unit);
            UnitPrivate::get(unit)->forEachName([&](QStringView name) {
                listed.insert(name.toString());
                add(name.toString(), unit, false, isCommon);
            });
            addPrintedNames(unit, isCommon);
        }
        // Whatever else the category's lookup finds, under the unit it finds.
        for (const QString &name : category.allUnits()) {
            const Unit unit = category.unit(name);
            if (!listed.contains(name) && unit.isValid())
                add(name, unit, false, common.contains(unit));
        }
    }
}

void UnitNames::add(const QString &text, const Unit &unit, bool printed, bool common)
{
    // Both hashes store this position, so entries may be appended but not removed or reordered.
    // Equal texts are not merged here; the lookups sort out duplicates.
    const qsizetype index = qsizetype(m_entries.size());
    const Entry &entry = m_entries.emplace_back(
        Entry{text, compatibilityFolded(text), caselessFolded(text), unit, printed, common});
    m_byCompatible[entry.compatible].append(index);
    m_byCaseless[entry.caseless].append(index);
}

// The unit's name in an amount formatted with this number ("2 degrees
// Celsius"): the text without the number; empty when the number is not at
// either end.
static QString nameInAmount(const QString &formatted, int number)
{
    const QString digits = QLocale().toString(number);
    if (formatted.startsWith(digits))
        return formatted.mid(digits.size()).trimmed();
    if (formatted.endsWith(digits))
        return formatted.chopped(digits.size()).trimmed();
    return QString();
}

// What the listings and answers print for the unit besides its lookup names:
// the symbol, the name in lists, and the names in formatted amounts, in the
// singular and the plural forms.
void UnitNames::addPrintedNames(const Unit &unit, bool common)
{
    const UnitPrivate *data = UnitPrivate::get(unit);
    // Seeded with the lookup names, so none of them is entered again as a printed one; equal
    // singular and plural forms also give a single entry.
    QSet<QString> known;
    data->forEachName([&](QStringView name) { known.insert(name.toString()); });
    const auto addOnce = [&](const QString &text) {
        if (!text.isEmpty() && !known.contains(text)) {
            known.insert(text);
            add(text, unit, true, common);
        }
    };
    addOnce(data->symbol);
    addOnce(data->description);
    // 1, 2 and 5 pick every plural form of the languages that are shipped.
    addOnce(nameInAmount(data->realFormat.message().subs(2.0).toString(), 2));
    for (const int number : {1, 2, 5})
        addOnce(nameInAmount(data->integerFormat.message().subs(number).toString(), number));
}

QList<Unit> UnitNames::unitsNamed(const QString &name, bool printed, Match match) const
{
    const bool caseless = match == Match::Caseless;
    const QList<qsizetype> indexes =
        (caseless ? m_byCaseless : m_byCompatible).value(caseless ? caselessFolded(name) : compatibilityFolded(name));
    QList<Unit> units;
    for (const qsizetype index : indexes) {
        const Entry &entry = m_entries[size_t(index)];
        // Exact matches share the compatible key, so that hash finds them and the text comparison
        // drops the rest.
        if (entry.printed != printed || (match == Match::Exact && entry.text != name))
            continue;
        // Several names of one unit can fold to the same key.
        if (!units.contains(entry.unit))
            units.append(entry.unit);
    }
    return units;
}

NameReading UnitNames::forgivingReadings(const QString &name) const
{
    // Lookup names need no Exact step, since Compatible takes in exact hits. The first step that
    // finds units ends the search, so a printed name counts only when no lookup name fits even
    // without regard to case, and results of two steps are never mixed.
    const struct {
        bool printed;
        Match match;
    } steps[] = {
        {false, Match::Compatible}, {false, Match::Caseless},
        {true, Match::Exact},       {true, Match::Compatible}, {true, Match::Caseless},
    };
    for (const auto &step : steps) {
        QList<Unit> units = unitsNamed(name, step.printed, step.match);
        if (!units.isEmpty())
            return {units, step.match == Match::Caseless};
    }
    return {};
}

// The optimal string alignment distance (edits and swaps of neighbours), or
// limit + 1 as soon as it must exceed the limit.
static int editDistance(QStringView a, QStringView b, int limit)
{
    // Each edit changes the length by one at most, so a larger difference settles it without the
    // table.
    if (std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    const qsizetype columns = b.size() + 1;
    // Three rows suffice, since a swap looks back two. With b up to 63 characters they fit without
    // a heap allocation.
    QVarLengthArray<int, 3 * 64> rows(3 * columns);
    int *beforePrevious = rows.data();
    int *previous = beforePrevious + columns;
    int *current = previous + columns;
    for (qsizetype j = 0; j < columns; ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        int rowMinimum = current[0];
        for (qsizetype j = 1; j < columns; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int distance = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // For "mk" against "km" the plain steps give 2, while the swap takes the 0 from two
            // rows back plus 1. Row 1 must not come here, as beforePrevious is still unset then.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                distance = std::min(distance, beforePrevious[j - 2] + 1);
            current[j] = distance;
            rowMinimum = std::min(rowMinimum, distance);
        }
        if (rowMinimum > limit)
            return limit + 1;
        std::swap(beforePrevious, previous);
        std::swap(previous, current);
    }
    // This may still exceed the limit, so callers have to compare.
    return previous[b.size()];
}

// A key that tells units apart across categories.
static qint64 unitKey(const Unit &unit)
{
    return (qint64(unit.categoryId()) << 32) | quint32(unit.id());
}

// The singular or plural of the other by an "s" or "es" at the end ("ares", "are").
static bool isOtherNumber(const QString &key, const QString &name)
{
    const auto plural = [](const QString &singular, const QString &other) {
        return (other.size() == singular.size() + 1 && other.endsWith(u's'))
            || (other.size() == singular.size() + 2 && other.endsWith(QLatin1String("es")));
    };
    return (plural(name, key) && key.startsWith(name)) || (plural(key, name) && name.startsWith(key));
}

// Whether the key is a whole word of the longer name ("barrel" of "oil barrel").
static bool isWordOf(const QString &key, const QString &name)
{
    if (name.size() <= key.size() || key.contains(u' '))
        return false;
    for (const QStringView word : QStringView(name).split(u' ')) {
        if (word == key)
            return true;
    }
    return false;
}

// Typing slips keep the first letter, or swap it with the second: a name that
// begins otherwise is another word ("pinch" is no "inch"). Short keys are not
// judged, their slips being too few to tell.
static bool keepsTheStart(const QString &key, const QString &name)
{
    if (key.size() < 4 || name.isEmpty() || name.front() == key.front())
        return true;
    return name.size() > 1 && name[0] == key[1] && name[1] == key[0];
}

QStringList UnitNames::suggestions(const QString &name, const QList<CategoryId> &preferred, qsizetype limit) const
{
    const QString key = caselessFolded(name.trimmed());
    if (key.isEmpty() || limit <= 0)
        return {};
    // Two edits turn any short name into dozens of others.
    const int maxEdits = key.size() <= 1 ? 0 : key.size() <= 4 ? 1 : 2;

    struct Candidate {
        int distance;
        qsizetype entry;
    };
    // The closest name of each unit, by unit.
    QHash<qint64, Candidate> best;
    const auto offer = [&](qsizetype index, int distance) {
        const Entry &entry = m_entries[size_t(index)];
        const auto it = best.find(unitKey(entry.unit));
        if (it == best.end()) {
            best.insert(unitKey(entry.unit), {distance, index});
            return;
        }
        const Entry &known = m_entries[size_t(it->entry)];
        if (std::make_tuple(distance, entry.printed, entry.text.size())
            < std::make_tuple(it->distance, known.printed, known.text.size()))
            *it = {distance, index};
    };
    QSet<qint64> prefixUnits;
    QSet<qint64> wordUnits;
    qsizetype shortestPrefixEntry = -1;
    for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i) {
        const Entry &entry = m_entries[size_t(i)];
        const int distance = editDistance(key, entry.caseless, maxEdits);
        if (distance <= maxEdits && keepsTheStart(key, entry.caseless))
            offer(i, distance);
        if (key.size() >= 2 && entry.caseless.startsWith(key)) {
            prefixUnits.insert(unitKey(entry.unit));
            if (shortestPrefixEntry < 0 || entry.text.size() < m_entries[size_t(shortestPrefixEntry)].text.size())
                shortestPrefixEntry = i;
        }
        // After every closer name, with the unit's symbol beside it.
        if (!entry.printed && isWordOf(key, entry.caseless)) {
            wordUnits.insert(unitKey(entry.unit));
            offer(i, maxEdits + 1);
        }
    }
    // A prefix that only one unit's names begin with: after every closer name.
    if (prefixUnits.size() == 1 && !best.contains(*prefixUnits.cbegin()))
        offer(shortestPrefixEntry, maxEdits + 1);

    QList<Candidate> candidates = best.values();
    const auto rank = [&](const Candidate &candidate) {
        const Entry &entry = m_entries[size_t(candidate.entry)];
        const bool isPreferred = preferred.isEmpty() || preferred.contains(entry.unit.categoryId());
        return std::make_tuple(candidate.distance, !isOtherNumber(key, entry.caseless), !isPreferred, !entry.common,
                               int(entry.unit.categoryId()), entry.text.size(), candidate.entry);
    };
    std::sort(candidates.begin(), candidates.end(),
              [&](const Candidate &a, const Candidate &b) { return rank(a) < rank(b); });
    QStringList names;
    const auto append = [&](const QString &text) {
        if (!text.isEmpty() && !names.contains(text) && names.size() < limit)
            names.append(text);
    };
    for (const Candidate &candidate : std::as_const(candidates)) {
        const Entry &entry = m_entries[size_t(candidate.entry)];
        append(entry.text);
        if (wordUnits.contains(unitKey(entry.unit)))
            append(entry.unit.symbol());
    }
    return names;
}

QStringList UnitNames::namesIn(const QString &name, const QList<CategoryId> &categories) const
{
    QStringList names;
    for (const qsizetype index : m_byCaseless.value(caselessFolded(name))) {
        const Entry &entry = m_entries[size_t(index)];
        if (!entry.printed && categories.contains(entry.unit.categoryId()) && !names.contains(entry.text))
            names.append(entry.text);
    }
    return names;
}

QStringList UnitNames::completions(const QString &prefix, qsizetype limit) const
{
    if (limit <= 0)
        return {};
    const QString key = caselessFolded(prefix);
    // Each unit once, by the name that begins as written before one that does
    // so aside from letter case, then by the shortest.
    const auto closer = [&prefix](const Entry &a, const Entry &b) {
        const bool aAsWritten = a.text.startsWith(prefix);
        if (aAsWritten != b.text.startsWith(prefix))
            return aAsWritten;
        return a.text.size() != b.text.size() ? a.text.size() < b.text.size() : a.text < b.text;
    };
    QHash<qint64, qsizetype> byUnit;
    for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i) {
        const Entry &entry = m_entries[size_t(i)];
        if (entry.printed || !entry.caseless.startsWith(key))
            continue;
        const auto it = byUnit.find(unitKey(entry.unit));
        if (it == byUnit.end())
            byUnit.insert(unitKey(entry.unit), i);
        else if (closer(entry, m_entries[size_t(*it)]))
            *it = i;
    }
    QList<qsizetype> order = byUnit.values();
    std::sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
        const Entry &x = m_entries[size_t(a)];
        const Entry &y = m_entries[size_t(b)];
        if (x.common != y.common)
            return x.common;
        if (x.unit.categoryId() != y.unit.categoryId())
            return x.unit.categoryId() < y.unit.categoryId();
        return x.caseless != y.caseless ? x.caseless < y.caseless : x.text < y.text;
    });
    // A name that several units share is listed once, where it ranks best.
    QStringList names;
    for (qsizetype i = 0; i < order.size() && names.size() < limit; ++i) {
        const QString &text = m_entries[size_t(order[i])].text;
        if (!names.contains(text))
            names.append(text);
    }
    return names;
}

} // namespace Tesmara
