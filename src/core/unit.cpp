#include "unit_p.h"
#include "unitcategory_p.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>
#include <limits>

namespace Tesmara
{

UnitPrivate::UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, const QString &symbol,
                         const QString &description, const QString &synonyms,
                         const LocalizedString &symbolFormat, const LocalizedString &realFormat,
                         const LocalizedString &integerFormat)
    : UnitPrivate(categoryId, id, multiplier, packed(symbol, description, synonyms), symbolFormat, realFormat,
                  integerFormat)
{
}

UnitPrivate::UnitPrivate(CategoryId categoryId, UnitId id, double multiplier, Texts &&texts,
                         const LocalizedString &symbolFormat, const LocalizedString &realFormat,
                         const LocalizedString &integerFormat)
    : categoryId(categoryId)
    , id(id)
    , m_multiplier(multiplier)
    , symbol(std::move(texts.symbol))
    , description(std::move(texts.description))
    , synonyms(std::move(texts.synonyms))
    , symbolFormat(symbolFormat)
    , realFormat(realFormat)
    , integerFormat(integerFormat)
{
}

UnitPrivate::UnitPrivate(Parts &&parts)
    : categoryId(parts.categoryId)
    , id(parts.id)
    , m_multiplier(parts.multiplier)
    , symbol(std::move(parts.texts.symbol))
    , description(std::move(parts.texts.description))
    , synonyms(std::move(parts.texts.synonyms))
    , symbolFormat(std::move(parts.symbolFormat))
    , realFormat(parts.realFormat)
    , integerFormat(parts.integerFormat)
{
}

// One buffer "symbol\0description\0synonyms\0names\0" instead of three strings
// and one per name: a registry of 500 units keeps 500 allocations instead of
// some 3000. Every piece ends with a NUL, as QString::utf16() expects of a
// string with its own data; a null text stays null.
// Whether the three already lie in one buffer as packed() lays them out.
static bool isPacked(const QString &symbol, const QString &description, const QString &synonyms)
{
    QString &s = const_cast<QString &>(symbol);
    QString &d = const_cast<QString &>(description);
    QString &n = const_cast<QString &>(synonyms);
    if (s.isNull() || d.isNull() || n.isNull() || s.data_ptr().d_ptr() == nullptr
        || s.data_ptr().d_ptr() != d.data_ptr().d_ptr() || d.data_ptr().d_ptr() != n.data_ptr().d_ptr()
        || description.constData() != symbol.constData() + symbol.size() + 1
        || synonyms.constData() != description.constData() + description.size() + 1)
        return false;
    const QChar *names = synonyms.constData() + synonyms.size() + 1;
    // The names and their NUL must lie within the allocation.
    const QChar *end = names + synonyms.size() + 1;
    if (end > symbol.constData() - s.data_ptr().freeSpaceAtBegin() + s.data_ptr().constAllocatedCapacity())
        return false;
    for (qsizetype i = 0; i < synonyms.size(); ++i) {
        const QChar c = synonyms.at(i);
        if (names[i] != (c == u';' ? QChar(u'\0') : c))
            return false;
    }
    return symbol.constData()[symbol.size()].isNull() && description.constData()[description.size()].isNull()
        && synonyms.constData()[synonyms.size()].isNull() && names[synonyms.size()].isNull();
}

UnitPrivate::Texts UnitPrivate::packed(const QString &symbol, const QString &description, const QString &synonyms)
{
    if (isPacked(symbol, description, synonyms))
        return {symbol, description, synonyms};
    QString buffer(symbol.size() + description.size() + 2 * synonyms.size() + 3, Qt::Uninitialized);
    QChar *out = buffer.data();
    const auto put = [&out](const QString &text) {
        const QChar *begin = out;
        std::copy(text.cbegin(), text.cend(), out);
        out += text.size();
        *out++ = QChar(u'\0');
        return begin;
    };
    const QChar *symbolText = put(symbol);
    const QChar *descriptionText = put(description);
    const QChar *synonymsText = put(synonyms);
    for (const QChar c : synonyms)
        *out++ = c == u';' ? QChar(u'\0') : c;
    *out = QChar(u'\0');

    const auto view = [&buffer](const QString &text, const QChar *begin) {
        if (text.isNull())
            return QString();
        QString::DataPointer &data = buffer.data_ptr();
        data.d_ptr()->ref();
        return QString(QString::DataPointer(data.d_ptr(), const_cast<char16_t *>(reinterpret_cast<const char16_t *>(begin)),
                                            text.size()));
    };
    return {view(symbol, symbolText), view(description, descriptionText), view(synonyms, synonymsText)};
}

UnitTextPacker::UnitTextPacker(qsizetype expectedSize)
    : m_expectedSize(expectedSize)
{
}

UnitTextPacker::~UnitTextPacker()
{
    close();
}

// The buffer takes at once a reference for every view it could give out (each
// unit's texts take more code units than they make views) and gives back the
// unused ones when it is closed: one atomic operation instead of one per view.
QChar *UnitTextPacker::reserve(qsizetype size)
{
    if (m_end - m_free < size) {
        close();
        const qsizetype capacity = std::max(size, m_expectedSize);
        m_buffer = QString(capacity, Qt::Uninitialized);
        m_free = m_buffer.data();
        m_end = m_free + capacity;
        m_buffer.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(int(capacity));
    }
    m_expectedSize -= size;
    return m_free;
}

void UnitTextPacker::close()
{
    if (!m_end)
        return;
    const qsizetype capacity = m_buffer.size();
    m_buffer.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(-int(capacity - m_views));
    m_buffer = QString();
    m_free = m_end = nullptr;
    m_views = 0;
}

// ASCII is widened as it is read; the first other byte hands the whole text
// to the decoder instead, which never makes more code units than it reads bytes.
void UnitTextPacker::put(const Piece &piece)
{
    if (piece.utf16) {
        std::copy(piece.utf16, piece.utf16 + piece.size, m_free);
        m_free += piece.size;
        return;
    }
    unsigned char high = 0;
    for (qsizetype i = 0; i < piece.size; ++i) {
        const auto byte = static_cast<unsigned char>(piece.utf8[i]);
        high |= byte;
        m_free[i] = QChar(char16_t(byte));
    }
    if (high < 0x80) {
        m_free += piece.size;
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    m_free = decoder.appendToBuffer(m_free, QByteArrayView(piece.utf8, piece.size));
}

QString UnitTextPacker::view(const QChar *begin, qsizetype size)
{
    ++m_views;
    return QString(QString::DataPointer(m_buffer.data_ptr().d_ptr(),
                                        const_cast<char16_t *>(reinterpret_cast<const char16_t *>(begin)), size));
}

UnitPrivate::Texts UnitTextPacker::pack(const Piece &symbol, const Piece &description, const Piece *synonyms,
                                        qsizetype count)
{
    qsizetype synonymsSize = count - 1;
    for (qsizetype i = 0; i < count; ++i)
        synonymsSize += synonyms[i].size;
    QChar *const begin = reserve(room(symbol.size, description.size, synonymsSize));
    put(symbol);
    const qsizetype symbolSize = m_free - begin;
    *m_free++ = QChar(u'\0');
    const QChar *const descriptionText = m_free;
    put(description);
    const qsizetype descriptionSize = m_free - descriptionText;
    *m_free++ = QChar(u'\0');
    const QChar *const synonymsText = m_free;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            *m_free++ = QChar(u';');
        put(synonyms[i]);
    }
    const qsizetype namesSize = m_free - synonymsText;
    *m_free++ = QChar(u'\0');
    for (qsizetype i = 0; i < namesSize; ++i)
        *m_free++ = synonymsText[i] == u';' ? QChar(u'\0') : synonymsText[i];
    *m_free++ = QChar(u'\0');
    return {view(begin, symbolSize), view(descriptionText, descriptionSize), view(synonymsText, namesSize)};
}

UnitFormat::UnitFormat(const Recipe &recipe)
    : m_recipe(recipe)
    , m_message(nullptr)
{
}

UnitFormat::UnitFormat(const LocalizedString &message)
    : m_message(new LocalizedString(message))
{
}

UnitFormat::~UnitFormat()
{
    delete m_message.load(std::memory_order_relaxed);
}

QByteArray UnitFormat::textOf(const char *text, bool isAmount)
{
    return isAmount ? QByteArrayLiteral("%1 ") + text : QByteArray(text);
}

const LocalizedString &UnitFormat::message() const
{
    if (const LocalizedString *made = m_message.load(std::memory_order_acquire))
        return *made;
    const QByteArray context(m_recipe.context);
    const QByteArray text = textOf(m_recipe.text, m_recipe.textIsAmount);
    auto *fresh = new LocalizedString(
        m_recipe.plural ? LocalizedString::fromPlural(TranslationDomain, context, text,
                                                      textOf(m_recipe.plural, m_recipe.pluralIsAmount))
                        : LocalizedString::fromContext(TranslationDomain, context, text));
    // Two threads may make it at once; the first to store wins.
    const LocalizedString *expected = nullptr;
    if (m_message.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
        return *fresh;
    delete fresh;
    return *expected;
}

// A string on a stretch of the text buffer, sharing it.
QString UnitPrivate::shared(QStringView text) const
{
    const QChar *begin = text.data();
    const qsizetype size = text.size();
    QString::DataPointer &data = const_cast<QString &>(synonyms).data_ptr();
    data.d_ptr()->ref();
    return QString(QString::DataPointer(data.d_ptr(), const_cast<char16_t *>(reinterpret_cast<const char16_t *>(begin)),
                                        size));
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
