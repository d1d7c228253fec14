#include "expressionnames_p.h"

#include "../catalogue/catalogue_p.h"
#include "../core/unit_p.h"
#include "../core/unitcategory_p.h"
#include "../text/languages_p.h"
#include "../text/localizedstring_p.h"
#include "expressionreader_p.h"

#include <tesmara/converter.h>

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace Tesmara
{
namespace
{

// clang-format off
// The SI prefixes as fractions, so that a prefixed factor is exact where
// the unit's is: milli is a division by 1000, not a product with 0.001.
const struct {
    const char16_t *symbol;
    double numerator;
    double denominator;
} prefixes[] = {
    {u"da", 1e1,  1.0},
    {u"Q",  1e30, 1.0}, {u"R",  1e27, 1.0}, {u"Y", 1e24, 1.0}, {u"Z", 1e21, 1.0},
    {u"E",  1e18, 1.0}, {u"P",  1e15, 1.0}, {u"T", 1e12, 1.0}, {u"G", 1e9,  1.0},
    {u"M",  1e6,  1.0}, {u"k",  1e3,  1.0}, {u"h", 1e2,  1.0},
    {u"d",  1.0,  1e1}, {u"c",  1.0,  1e2}, {u"m", 1.0,  1e3},
    {u"µ",  1.0,  1e6}, {u"μ",  1.0,  1e6}, {u"u", 1.0,  1e6},
    {u"n",  1.0,  1e9}, {u"p",  1.0,  1e12}, {u"f", 1.0, 1e15}, {u"a", 1.0, 1e18},
    {u"z",  1.0,  1e21}, {u"y", 1.0,  1e24}, {u"r", 1.0, 1e27}, {u"q", 1.0, 1e30},
};

// The coherent units that take a prefix, by the symbols that do.
const struct {
    UnitId id;
    const char16_t *symbol;
} prefixableUnits[] = {
    {Meter, u"m"},  {Gram, u"g"},   {Second, u"s"}, {Ampere, u"A"}, {Kelvin, u"K"},
    {NewtonForce, u"N"}, {Pascal, u"Pa"}, {Joule, u"J"}, {Watt, u"W"}, {Volt, u"V"},
    {Ohm, u"Ω"},    {Hertz, u"Hz"}, {Liter, u"l"},  {Liter, u"L"},  {Bit, u"b"},
    {Bit, u"bit"},  {Byte, u"B"},   {Radian, u"rad"},
};
// clang-format on

// Names that the catalogue separates by ';'.
template<typename F>
void forEachListed(const char *names, F f)
{
    for (const QString &name : QString::fromUtf8(names).split(u';', Qt::SkipEmptyParts))
        f(name);
}

} // namespace

CoherentFactor ExpressionUnit::factor() const
{
    return coherentFactorOf(*UnitPrivate::get(unit), *category);
}

const ExpressionNames &ExpressionNames::instance()
{
    static const ExpressionNames names(nullptr);
    return names;
}

const ExpressionNames &ExpressionNames::of(const QLocale &locale)
{
    const Languages &languages = TextLocale(locale).languages();
    if (languages.isEmpty() || &languages == &TextLocale().languages())
        return instance();
    // One table per distinct list of catalogues, which the text engine keeps
    // for the life of the process; so are the locales the tables read.
    static std::mutex lock;
    static auto *tables = new std::map<const Languages *, std::unique_ptr<const ExpressionNames>>;
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<const ExpressionNames> &table = (*tables)[&languages];
    if (!table)
        table.reset(new ExpressionNames(new QLocale(locale)));
    return *table;
}

ExpressionNames::ExpressionNames(const QLocale *locale)
    : m_locale(locale)
{
    const QHash<UnitId, qsizetype> byId = addCategories();
    addNames(byId);
    m_table.reserve(std::min(m_names.size(), NameTable::MaxCount));
    const auto nameAt = [this](std::size_t i) { return QStringView(m_names[i].text); };
    for (std::size_t i = 0; i < m_names.size() && i < NameTable::MaxCount; ++i) {
        m_table.insert(m_names[i].text, i, nameAt);
        m_longestName = std::max(m_longestName, m_names[i].text.size());
    }
    for (const auto &prefixable : prefixableUnits) {
        const auto it = byId.constFind(prefixable.id);
        if (it != byId.cend())
            m_prefixable.emplace_back(QString::fromUtf16(prefixable.symbol), *it);
    }
    prepareSymbols();
}

// The registry's units of the categories with a dimension, category by
// category; the index of each by its id.
QHash<UnitId, qsizetype> ExpressionNames::addCategories()
{
    QHash<UnitId, qsizetype> byId;
    for (const UnitCategory &category : Converter().categories()) {
        const CategoryDimension *dimension = categoryDimension(category.id());
        if (!dimension)
            continue;
        if (std::size_t(category.id()) >= m_categories.size())
            m_categories.resize(std::size_t(category.id()) + 1);
        CategoryUnits &units = m_categories[std::size_t(category.id())];
        units = {category, qsizetype(m_units.size()), qsizetype(m_units.size())};
        for (const Unit &unit : category.units()) {
            if (!unit.isValid())
                continue;
            byId.insert(unit.id(), qsizetype(m_units.size()));
            addUnit(unit, category, *dimension);
        }
        units.end = qsizetype(m_units.size());
    }
    return byId;
}

// The registry's names, in the language of the process (or of the locale),
// then the catalogue's English ones; each name once, for the unit that ranks first.
void ExpressionNames::addNames(const QHash<UnitId, qsizetype> &byId)
{
    QHash<QString, qsizetype> known;
    const auto offer = [&](const QString &name, qsizetype unit, bool translated) {
        if (name.isEmpty())
            return;
        const auto it = known.constFind(name);
        if (it == known.cend()) {
            known.insert(name, qsizetype(m_names.size()));
            m_names.push_back({name, unit, translated});
            return;
        }
        Name &entry = m_names[size_t(*it)];
        if (ranksBefore(unit, entry.unit, translated, entry.translated, name))
            entry = {name, unit, translated};
    };
    const TextLocale where(m_locale);
    for (qsizetype i = 0; i < qsizetype(m_units.size()); ++i) {
        const Unit &unit = m_units[size_t(i)].unit;
        UnitPrivate::get(unit)->forEachNameIn(where, [&](QStringView name) { offer(name.toString(), i, true); });
        offer(m_locale ? unit.symbol(*m_locale) : unit.symbol(), i, true);
        offer(unit.untranslatedSymbol(), i, true);
    }
    for (const CategoryTable *table : catalogueTables()) {
        for (std::size_t row = 0; row < table->rowCount; ++row) {
            const auto it = byId.constFind(table->rows[row].id);
            if (it != byId.cend())
                forEachListed(table->rows[row].synonyms, [&](const QString &name) { offer(name, *it, false); });
        }
    }
}

void ExpressionNames::addUnit(const Unit &unit, const UnitCategory &category, const CategoryDimension &dimension)
{
    const ExpressionUnit::Role role = category.defaultUnit() == unit ? ExpressionUnit::Reference
        : category.mostCommonUnits().contains(unit)                  ? ExpressionUnit::Common
                                                                     : ExpressionUnit::Plain;
    m_units.push_back({unit, &dimension, unit.symbol(), unit.symbol(), role, {}});
}

bool ExpressionNames::readsAs(const QString &name, const ExpressionUnit &unit) const
{
    const Match match = nameAt(name, 0);
    return match.unit == &unit && match.length == name.size();
}

// Gives each unit a term symbol that reads as the unit again; then reads each
// symbol with operators in it by the names without operators, and keeps the
// terms where they amount to the unit.
void ExpressionNames::prepareSymbols()
{
    for (ExpressionUnit &unit : m_units) {
        if (readsAs(unit.symbol, unit))
            continue;
        UnitPrivate::get(unit.unit)->forEachName([&](QStringView name) {
            if (unit.termSymbol == unit.symbol && readsAs(name.toString(), unit))
                unit.termSymbol = name.toString();
        });
    }
    for (ExpressionUnit &unit : m_units) {
        const QString &symbol = unit.symbol;
        const bool compound = symbol.contains(u'/') || symbol.contains(u'·') || symbol.contains(u' ');
        const CoherentFactor coherent = unit.factor();
        if (!compound || !coherent.linear)
            continue;
        const ExpressionReading reading = readSymbolTerms(symbol, *this);
        const double factor = coherent.numerator / coherent.denominator;
        const double read = reading.numerator / reading.denominator;
        if (reading.error == UnitExpression::NoError && reading.dimension == unit.category->dimension
            && std::abs(read - factor) <= 4 * std::numeric_limits<double>::epsilon() * factor)
            unit.terms.assign(reading.terms.cbegin(), reading.terms.cend());
    }
}

// Of two units with one name: the one whose symbol it is ("ms" is the
// millisecond, not the meter per second that also goes by it), then one with
// a factor (nm is the nanometer, not the photon wavelength), then one of the
// first category of its dimension (µm² is the area, not the permeability),
// then the reference unit or a common one (N is the newton of force, not the
// weight in the mass category), then a name of the language over an English
// one, then the category of the lower id.
bool ExpressionNames::ranksBefore(qsizetype unit, qsizetype other, bool translated, bool otherTranslated,
                                  QStringView name) const
{
    const auto rank = [&](qsizetype index, bool fromLanguage) {
        const ExpressionUnit &candidate = m_units[size_t(index)];
        const bool isSymbol = candidate.unit.symbol() == name || candidate.unit.untranslatedSymbol() == name;
        const CategoryDimension *first =
            std::find_if(categoryDimensionsBegin(), categoryDimensionsEnd(), [&](const CategoryDimension &row) {
                return row.dimension == candidate.category->dimension;
            });
        return std::make_tuple(!isSymbol, !candidate.factor().linear, first != candidate.category, candidate.role,
                               !fromLanguage, int(candidate.unit.categoryId()));
    };
    return rank(unit, translated) < rank(other, otherTranslated);
}

bool ExpressionNames::endsName(QStringView text, qsizetype begin, qsizetype end)
{
    if (end >= text.size())
        return true;
    const QChar next = text[end];
    const auto isSuperscript = [](QChar c) { return isSuperscriptDigit(c) || isSuperscriptSign(c); };
    // Nor within an exponent: "m²⁰" is no "m²" to the power 0.
    if (end > 0 && isSuperscript(text[end - 1]) && isSuperscript(next))
        return false;
    // A name with operators takes no exponent: "N·m²" is N times m², and
    // "km/h²" km per h².
    if (next == u'^' || isSuperscript(next)) {
        const auto isOperator = [](QChar c) { return c == u'/' || c == u'·' || c == u'⋅' || c == u'*' || c == u'×'; };
        const QStringView name = text.mid(begin, end - begin);
        if (std::any_of(name.begin(), name.end(), isOperator))
            return false;
    }
    return !(next.isLetter() || next.isDigit());
}

ExpressionNames::Match ExpressionNames::nameAt(QStringView text, qsizetype from) const
{
    const Match match = catalogued(text, from, false);
    return match.unit ? match : prefixed(text, from);
}

ExpressionNames::Match ExpressionNames::simpleNameAt(QStringView text, qsizetype from) const
{
    const Match match = catalogued(text, from, true);
    return match.unit ? match : prefixed(text, from);
}

ExpressionNames::Match ExpressionNames::catalogued(QStringView text, qsizetype from, bool simpleOnly) const
{
    const auto nameAt = [this](std::size_t i) { return QStringView(m_names[i].text); };
    qsizetype longest = std::min(text.size(), from + m_longestName);
    if (simpleOnly) {
        const auto isOperator = [](QChar c) { return c == u'/' || c == u'·' || c == u'*' || c == u'^'; };
        longest = std::find_if(text.begin() + from, text.begin() + longest, isOperator) - text.begin();
    }
    for (qsizetype end = longest; end > from; --end) {
        if (!endsName(text, from, end))
            continue;
        const std::ptrdiff_t found = m_table.find(text.mid(from, end - from), nameAt);
        if (found >= 0)
            return {&m_units[size_t(m_names[size_t(found)].unit)], end - from, 1.0, 1.0, QStringView()};
    }
    return {};
}

ExpressionNames::Match ExpressionNames::prefixed(QStringView text, qsizetype from) const
{
    const QStringView rest = text.mid(from);
    for (const auto &prefix : prefixes) {
        const QStringView symbol(prefix.symbol);
        if (!rest.startsWith(symbol))
            continue;
        // The longest symbol after the prefix: "Pa" before "P".
        const ExpressionUnit *best = nullptr;
        qsizetype bestLength = 0;
        for (const auto &[unitSymbol, unit] : m_prefixable) {
            const qsizetype end = from + symbol.size() + unitSymbol.size();
            if (unitSymbol.size() > bestLength && rest.mid(symbol.size()).startsWith(unitSymbol)
                && endsName(text, from, end)) {
                best = &m_units[size_t(unit)];
                bestLength = unitSymbol.size();
            }
        }
        if (best)
            return {best, symbol.size() + bestLength, prefix.numerator, prefix.denominator, symbol};
    }
    return {};
}

UnitCategory ExpressionNames::category(CategoryId id) const
{
    return std::size_t(id) < m_categories.size() ? m_categories[std::size_t(id)].category : UnitCategory();
}

const ExpressionUnit *ExpressionNames::unitOfFactor(CategoryId category, double factor) const
{
    constexpr double Tolerance = 4 * std::numeric_limits<double>::epsilon();
    if (std::size_t(category) >= m_categories.size())
        return nullptr;
    const CategoryUnits &units = m_categories[std::size_t(category)];
    for (qsizetype i = units.begin; i < units.end; ++i) {
        const ExpressionUnit &unit = m_units[std::size_t(i)];
        const CoherentFactor coherent = unit.factor();
        if (!coherent.linear)
            continue;
        const double unitFactor = coherent.numerator / coherent.denominator;
        if (std::abs(unitFactor - factor) <= Tolerance * std::abs(factor))
            return &unit;
    }
    return nullptr;
}

} // namespace Tesmara
