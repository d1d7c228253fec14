// The shared data behind a Unit. The base class converts by a plain factor;
// the unit classes with formulas override the two conversions.
#pragma once

#include <tesmara/unit.h>

#include "localizedstring_p.h"

#include <QSharedData>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace Tesmara
{
class UnitCategoryPrivate;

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

// Room for the units of a category in one allocation instead of one each
// (see UnitPrivate's operator new); the allocation goes with the last of its
// units. Units that do not fit start a new one.
class UnitBlock
{
public:
    // Room for units of about this many bytes in all.
    explicit UnitBlock(std::size_t expectedSize);
    ~UnitBlock();
    UnitBlock(const UnitBlock &) = delete;
    UnitBlock &operator=(const UnitBlock &) = delete;

    // Room for an object of this size, after a header that names its chunk.
    void *allocate(std::size_t size);
    // Gives the object's room back; the chunk goes with its last object.
    static void release(void *object);

    // One allocation of the block (see unit.cpp).
    struct Chunk;

private:
    static void unref(Chunk *chunk);
    void close();

    Chunk *m_chunk = nullptr;
    char *m_free = nullptr;
    char *m_end = nullptr;
    std::size_t m_expectedSize;
    std::size_t m_objects = 0;
};

class UnitPrivate : public QSharedData
{
public:
    // A unit lives in a UnitBlock (new (block) UnitClass(...)), as the
    // catalogue's builders make them, or on its own on the heap.
    static void *operator new(std::size_t size);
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

    // The factor is atomic because exchange rates replace it while other
    // threads convert; relaxed loads compile to plain loads.
    double multiplier() const { return m_multiplier.load(std::memory_order_relaxed); }
    void setMultiplier(double multiplier) { m_multiplier.store(multiplier, std::memory_order_relaxed); }

    static UnitPrivate *get(const Unit &unit) { return unit.d.data(); }
    // A handle on data that the library made; nullptr gives a null unit.
    static Unit handle(UnitPrivate *data) { return Unit(data); }
    // Unit::isValid() on the data: a unit with a symbol.
    static bool isValid(const UnitPrivate *unit) { return unit && !unit->symbol.isEmpty(); }

    // Points the null handle at the data of unit for a holder that keeps the
    // registry alive by itself (a value, through its converter): a unit that
    // the registry holds needs no count of its own then; any other unit is
    // counted. The holder gives the handle up with releaseHeld() while it
    // still holds the registry.
    static void hold(Unit &handle, const Unit &unit)
    {
        UnitPrivate *data = unit.d.data();
        if (data && !data->heldByRegistry)
            data->ref.ref();
        handle.d = QExplicitlySharedDataPointer<UnitPrivate>(data, QAdoptSharedDataTag());
    }
    static void releaseHeld(Unit &handle)
    {
        if (handle.d && handle.d->heldByRegistry)
            handle.d.take();
    }

    // Calls f with each name of the synonyms (split at ';', empty ones left
    // out), as views on the synonyms.
    template<typename F>
    void forEachName(F f) const;
    // The first ';' from p on, or end.
    static const QChar *nextSeparator(const QChar *p, const QChar *end);

    const CategoryId categoryId;
    const UnitId id;
    // Set on each unit of the registry while it is built, before any other
    // thread can see the unit, and never cleared: the registry keeps these
    // units for as long as it lives itself. (Beside the ids, where the
    // padding has room for it.)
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
    // Not owning: the registry keeps every category for the life of the process.
    UnitCategoryPrivate *category = nullptr;
};

// Lays the texts of many units out as UnitPrivate keeps them, one after the
// other in one buffer, so that a category makes one allocation for the texts
// of all its units instead of one per unit. Texts that do not fit start a new
// buffer.
class UnitTextPacker
{
public:
    // A piece of a text: UTF-8 or UTF-16.
    struct Piece {
        Piece() = default;
        Piece(const char *utf8)
            : utf8(utf8)
            , size(qsizetype(std::strlen(utf8)))
        {
        }
        Piece(const QString &utf16)
            : Piece(QStringView(utf16))
        {
        }
        Piece(QStringView utf16)
            : utf16(utf16.data())
            , size(utf16.size())
        {
        }
        const char *utf8 = nullptr;
        const QChar *utf16 = nullptr;
        qsizetype size = 0;
    };

    // Room for texts of about this many code units (room() of each unit).
    explicit UnitTextPacker(qsizetype expectedSize);
    ~UnitTextPacker();
    UnitTextPacker(const UnitTextPacker &) = delete;
    UnitTextPacker &operator=(const UnitTextPacker &) = delete;

    // The most code units that texts of these sizes (bytes of UTF-8) take.
    static qsizetype room(qsizetype symbolSize, qsizetype descriptionSize, qsizetype synonymsSize)
    {
        return symbolSize + descriptionSize + synonymsSize + 3;
    }

    // The most names that a text of synonyms in UTF-8 holds: one more than it
    // has ';'.
    static std::size_t nameCount(const Piece &synonyms);

    // The synonyms are the count pieces joined by ';'.
    UnitPrivate::Texts pack(const Piece &symbol, const Piece &description, const Piece *synonyms, qsizetype count);

private:
    QChar *reserve(qsizetype size);
    void put(const Piece &piece);
    QString view(const QChar *begin, qsizetype size);
    void close();

    qsizetype m_expectedSize;
    QString m_buffer;
    QChar *m_free = nullptr;
    QChar *m_end = nullptr;
    qsizetype m_views = 0;
};

template<typename F>
void UnitPrivate::forEachName(F f) const
{
    const QChar *p = synonyms.constData();
    const QChar *const end = p + synonyms.size();
    while (p < end) {
        const QChar *name = p;
        p = nextSeparator(p, end);
        if (p > name)
            f(QStringView(name, p - name));
        ++p;
    }
}

} // namespace Tesmara
