// The names that a unit expression may use, and how they are found in a
// text: every name of the registry (in the language of the process) and the
// catalogue's English names, the longest name at a place winning; then the
// SI prefixes on coherent units that the catalogue does not hold prefixed.
#pragma once

#include "categorydimensions_p.h"

#include "../core/nametable_p.h"

#include <tesmara/unit.h>
#include <tesmara/unitcategory.h>

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <vector>

QT_BEGIN_NAMESPACE
class QLocale;
QT_END_NAMESPACE

namespace Tesmara
{

// A unit's symbol as the text in symbols writes it, with its exponent.
struct SymbolTerm {
    QString symbol;
    int exponent;
};

using SymbolTerms = QVarLengthArray<SymbolTerm, 4>;

// A unit as expressions use it.
struct ExpressionUnit {
    // The factor to the coherent unit, as the unit has it now: exchange
    // rates change a currency's.
    CoherentFactor factor() const;

    Unit unit;
    const CategoryDimension *category;
    QString symbol;
    // The symbol in a text in symbols: the symbol, unless it reads as
    // another unit (standard gravity's "g" is the gram), then a name that
    // reads as this one.
    QString termSymbol;
    // The category's reference unit, one of its common units, or another.
    enum Role { Reference, Common, Plain } role;
    // A symbol such as "m/s²" as the terms it is made of, so that "kg*m/s^2"
    // is written kg·m/s²; empty where the symbol is one term, or does not
    // read as the unit it stands for ("W/m·K").
    std::vector<SymbolTerm> terms;
};

class ExpressionNames
{
public:
    // Built on first use, from the registry and the language current then,
    // and kept for the life of the process.
    static const ExpressionNames &instance();
    // The names of the locale's language and the catalogue's English ones,
    // where that language is not the registry's; else instance(). Built at a
    // language list's first use and kept for the life of the process.
    static const ExpressionNames &of(const QLocale &locale);

    // A name found at a place of a text, prefixed or not.
    struct Match {
        const ExpressionUnit *unit = nullptr;
        qsizetype length = 0;
        // The prefix's factor as a fraction, and its symbol; 1 and empty
        // for a catalogued name.
        double prefixNumerator = 1.0;
        double prefixDenominator = 1.0;
        QStringView prefix;
    };
    // The longest catalogued name that starts at `from` and ends where a
    // name may end, else a prefixed coherent unit there; no unit if neither.
    Match nameAt(QStringView text, qsizetype from) const;
    // The same among the names without operators in them ("m/s" is none).
    Match simpleNameAt(QStringView text, qsizetype from) const;

    // A linear unit of the category with this factor to the coherent unit
    // (to a few units in the last place); nullptr when it has none.
    const ExpressionUnit *unitOfFactor(CategoryId category, double factor) const;
    // The registry's category of that id; a null one for an unknown id.
    UnitCategory category(CategoryId id) const;

    // True where the name from begin may end: at the end of the text, or
    // before anything but a letter or a digit, so that "m" is not found in
    // "min" nor in "m2"; not between two superscript digits; and not before
    // an exponent where the name holds an operator.
    static bool endsName(QStringView text, qsizetype begin, qsizetype end);

    // Calls f(name, unit) for every catalogued name, for a reference reader
    // that searches them one by one.
    template<typename F>
    void forEachName(F f) const
    {
        for (const Name &name : m_names)
            f(QStringView(name.text), m_units[std::size_t(name.unit)]);
    }

private:
    // The names of the locale's language, or the registry's for none.
    explicit ExpressionNames(const QLocale *locale);
    QHash<UnitId, qsizetype> addCategories();
    void addNames(const QHash<UnitId, qsizetype> &byId);
    void addUnit(const Unit &unit, const UnitCategory &category, const CategoryDimension &dimension);
    void prepareSymbols();
    bool readsAs(const QString &name, const ExpressionUnit &unit) const;
    void addName(const QString &name, qsizetype unit, bool translated);
    bool ranksBefore(qsizetype unit, qsizetype other, bool translated, bool otherTranslated,
                     QStringView name) const;
    Match catalogued(QStringView text, qsizetype from, bool simpleOnly) const;
    Match prefixed(QStringView text, qsizetype from) const;

    const QLocale *m_locale;
    std::vector<ExpressionUnit> m_units;
    // Each category's units in m_units, by category id.
    struct CategoryUnits {
        UnitCategory category;
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    std::vector<CategoryUnits> m_categories;
    struct Name {
        QString text;
        qsizetype unit;
        bool translated;
    };
    std::vector<Name> m_names;
    NameTable m_table;
    qsizetype m_longestName = 0;
    // The coherent units that take prefixes, by their symbols.
    std::vector<std::pair<QString, qsizetype>> m_prefixable;
};

} // namespace Tesmara
