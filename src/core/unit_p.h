// The shared data behind a Unit. The base class converts by a plain factor;
// the unit classes with formulas override the two conversions.
#pragma once

#include <tesmara/unit.h>

#include "elementwise_p.h"
#include "../text/localizedstring_p.h"
#include "unitblock_p.h"

#include <QSharedData>
#include <QString>

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <typeinfo>

namespace Tesmara
{
class Languages;
class UnitCategoryPrivate;

// A catalogue text before translation, with its message context: UTF-8 that
// lives as long as the library. A null text: the text is the same in every
// language.
struct TextSource {
    const char *context = nullptr;
    const char *text = nullptr;
};

// The text in the languages of `where`: the one kept (`built`, in the
// languages `builtIn`) when they are those or the source is null, else the
// source translated now.
QString textIn(const TextLocale &where, const TextSource &source, const QString &built, const Languages *builtIn);

// A unit's real or integer format. The catalogue's builders give only the
// texts it is made of, which live as long as the library, and the message is
// made from them at the first call that needs it: a registry of 500 units
// then makes no messages while it starts. Units made by hand give the message.
class UnitFormat
{
public:
    // UTF-8 and NUL-terminated; an amount text stands for "%1 " + text. A
    // null plural makes a message of a single form.
    struct Recipe {
        const char *context = nullptr;
        const char *text = nullptr;
        const char *plural = nullptr;
        bool textIsAmount = false;
        bool pluralIsAmount = false;
    };
    explicit UnitFormat(const Recipe &recipe);
    explicit UnitFormat(const LocalizedString &message);
    UnitFormat(const UnitFormat &) = delete;
    UnitFormat &operator=(const UnitFormat &) = delete;
    ~UnitFormat();

    // A recipe's text as the message holds it.
    static QByteArray textOf(const char *text, bool isAmount);

    const LocalizedString &message() const;
    QByteArray context() const { return message().context(); }
    QByteArray text() const { return message().text(); }
    QByteArray plural() const { return message().plural(); }
    bool isPlural() const { return message().isPlural(); }
    QString toString(std::initializer_list<LocalizedString::Argument> arguments) const
    {
        return message().toString(arguments);
    }

private:
    Recipe m_recipe;
    mutable std::atomic<const LocalizedString *> m_message;
};

class UnitPrivate : public QSharedData
{
public:
    // A unit lives in a UnitBlock (new (block) UnitClass(...)), as the
    // catalogue's builders make them, or on its own on the heap.
    static void *operator new(std::size_t size) { return UnitBlock::allocateAlone(size); }
    static void *operator new(std::size_t size, UnitBlock &block) { return block.allocate(size); }
    static void operator delete(void *object) { UnitBlock::release(object); }
    static void operator delete(void *object, UnitBlock &) { UnitBlock::release(object); }

    // symbol, description and synonyms, each ended by a NUL (as QString::utf16()
    // expects of a string with its own data), in one allocation that the three
    // share; the texts of a whole category share one (UnitTextPacker).
    struct Texts {
        QString symbol;
        QString description;
        QString synonyms;
        // The length of the synonyms' first piece when it was translated
        // from a source (the rest is the same in every language); -1 if not.
        qsizetype translatedLength = -1;
    };
    // Everything a builder of the catalogue makes a unit of.
    struct Parts {
        CategoryId categoryId;
        UnitId id;
        double multiplier;
        Texts texts; // laid out as above
        LocalizedString symbolFormat;
        UnitFormat::Recipe realFormat;
        UnitFormat::Recipe integerFormat;
        TextSource symbolSource;
        TextSource descriptionSource;
        TextSource namesSource;
    };

    UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                const QString &description, const QString &synonyms, const LocalizedString &symbolFormat,
                const LocalizedString &realFormat, const LocalizedString &integerFormat);
    explicit UnitPrivate(Parts &&parts);
    UnitPrivate(const UnitPrivate &) = delete;
    UnitPrivate &operator=(const UnitPrivate &) = delete;
    virtual ~UnitPrivate();

    virtual double toDefault(double value) const;
    virtual double fromDefault(double value) const;
    // The two conversions of each element of an array, in its own order:
    // results[i] = toDefault(values[i]). results is values itself or an array
    // that does not overlap it. These call the functions above for each
    // element; FormulaUnitPrivate runs its class's formulas inline instead.
    virtual void mapToDefault(const double *values, double *results, std::size_t count) const;
    virtual void mapFromDefault(const double *values, double *results, std::size_t count) const;
    // True for a unit of this class itself, which converts by its factor
    // alone: a multiplication onto the reference scale, a division back.
    bool convertsByFactor() const { return typeid(*this) == typeid(UnitPrivate); }

    // The factor is atomic because exchange rates replace it while other
    // threads convert; relaxed loads compile to plain loads.
    double multiplier() const { return m_multiplier.load(std::memory_order_relaxed); }
    void setMultiplier(double multiplier) { m_multiplier.store(multiplier, std::memory_order_relaxed); }

    static UnitPrivate *get(const Unit &unit) { return unit.d.data(); }
    // A handle on data that the library made; nullptr gives a null unit.
    static Unit handle(UnitPrivate *data) { return Unit(data); }
    // Unit::isValid() on the data: a unit with a symbol.
    static bool isValid(const UnitPrivate *unit) { return unit && !unit->symbol.isEmpty(); }

    // Calls f with each name of the synonyms (split at ';', empty ones left
    // out), as views on the synonyms.
    template<typename F>
    void forEachName(F f) const;
    // The same with the names in the languages of `where`.
    template<typename F>
    void forEachNameIn(const TextLocale &where, F f) const;
    // The first ';' from p on, or end.
    static const QChar *nextSeparator(const QChar *p, const QChar *end);

    // The unit's texts and an amount with them, in the languages of `where`.
    QString descriptionIn(const TextLocale &where) const;
    QString symbolIn(const TextLocale &where) const;
    QString format(const TextLocale &where, double value, int fieldWidth, char format, int precision,
                   QChar fillChar) const;
    QString formatWithSymbol(const TextLocale &where, double value, int fieldWidth, char format, int precision,
                             QChar fillChar) const;

    const CategoryId categoryId;
    const UnitId id;
    // Set on each unit of the registry when it is built, before any other
    // thread can see the unit: handles on it then take no count (see Unit),
    // as the registry keeps its units for as long as it lives, and so
    // lookups and conversions write nothing that other threads read. Cleared
    // only by the registry as it goes. (Beside the ids, where the padding
    // has room for it.)
    bool heldByRegistry = false;

private:
    UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, Texts &&texts,
                const LocalizedString &symbolFormat, const LocalizedString &realFormat,
                const LocalizedString &integerFormat);
    static Texts packed(const QString &symbol, const QString &description, const QString &synonyms);

    std::atomic<double> m_multiplier;

public:
    const QString symbol;
    const QString description;
    const QString synonyms;
    const LocalizedString symbolFormat;
    const UnitFormat realFormat;
    const UnitFormat integerFormat;
    const TextSource symbolSource;
    const TextSource descriptionSource;
    // The source of the synonyms' first piece, of translatedLength code units.
    const TextSource namesSource;
    const qsizetype translatedLength = -1;
    // The languages symbol and description were translated into when the
    // unit was made from its sources.
    const Languages *textLanguages = nullptr;
    // Not owning: the registry keeps every category for the life of the process.
    UnitCategoryPrivate *category = nullptr;
};

// The base of a unit class with formulas, Formula itself: the conversions of
// arrays run its toDefault() and fromDefault() inline, element by element.
template<typename Formula>
class FormulaUnitPrivate : public UnitPrivate
{
public:
    using UnitPrivate::UnitPrivate;

    void mapToDefault(const double *values, double *results, std::size_t count) const final
    {
        const Formula &unit = static_cast<const Formula &>(*this);
        mapElementsWidest(values, results, count, [&unit](double value) { return unit.Formula::toDefault(value); });
    }
    void mapFromDefault(const double *values, double *results, std::size_t count) const final
    {
        const Formula &unit = static_cast<const Formula &>(*this);
        mapElementsWidest(values, results, count,
                          [&unit](double value) { return unit.Formula::fromDefault(value); });
    }
};

// Calls f with each name of a text of names separated by ';'.
template<typename F>
void forEachNameOf(QStringView names, F f)
{
    const QChar *p = names.data();
    const QChar *const end = p + names.size();
    while (p < end) {
        const QChar *name = p;
        p = UnitPrivate::nextSeparator(p, end);
        if (p > name)
            f(QStringView(name, p - name));
        ++p;
    }
}

template<typename F>
void UnitPrivate::forEachName(F f) const
{
    forEachNameOf(synonyms, f);
}

template<typename F>
void UnitPrivate::forEachNameIn(const TextLocale &where, F f) const
{
    if (!namesSource.text || &where.languages() == textLanguages) {
        forEachName(f);
        return;
    }
    const QString translated = Tesmara::translated(where, namesSource.context, namesSource.text);
    forEachNameOf(translated, f);
    if (translatedLength < synonyms.size())
        forEachNameOf(QStringView(synonyms).mid(translatedLength + 1), f);
}

} // namespace Tesmara
