#include "unit_p.h"
#include "unitcategory_p.h"

#include "../catalogue/untranslatedtexts_p.h"

#include <QStringDecoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <new>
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

// A unit made by hand packs its texts alone; a null text stays null.
UnitPrivate::Texts UnitPrivate::packed(const QString &symbol, const QString &description, const QString &synonyms)
{
    UnitTextPacker packer(UnitTextPacker::room(symbol.size(), description.size(), synonyms.size()));
    const UnitTextPacker::Piece names(synonyms);
    Texts texts = packer.pack(symbol, description, &names, 1);
    if (symbol.isNull())
        texts.symbol = QString();
    if (description.isNull())
        texts.description = QString();
    if (synonyms.isNull())
        texts.synonyms = QString();
    return texts;
}

// A chunk counts the objects in it, plus one while its block fills it. Each
// object follows a header with the address of its chunk, or nullptr for an
// object of its own on the heap.
struct UnitBlock::Chunk {
    std::atomic<std::size_t> users;
    std::size_t capacity;
};

namespace
{
using ChunkHeader = UnitBlock::Chunk *;
constexpr std::size_t HeapHeaderSize = alignof(std::max_align_t);
constexpr std::size_t Alignment = alignof(UnitPrivate);
static_assert(Alignment >= sizeof(ChunkHeader) && Alignment % alignof(ChunkHeader) == 0);
// The chunk's count and size before its first object.
constexpr std::size_t ChunkSize = (sizeof(UnitBlock::Chunk) + Alignment - 1) / Alignment * Alignment;

ChunkHeader &headerOf(void *object)
{
    return *reinterpret_cast<ChunkHeader *>(static_cast<char *>(object) - sizeof(ChunkHeader));
}

std::size_t roundedUp(std::size_t size)
{
    return (size + Alignment - 1) / Alignment * Alignment;
}
} // namespace

void *UnitPrivate::operator new(std::size_t size)
{
    char *memory = static_cast<char *>(std::malloc(HeapHeaderSize + size));
    if (!memory)
        throw std::bad_alloc();
    void *object = memory + HeapHeaderSize;
    headerOf(object) = nullptr;
    return object;
}

UnitBlock::UnitBlock(std::size_t expectedSize)
    : m_expectedSize(expectedSize)
{
}

UnitBlock::~UnitBlock()
{
    close();
}

// A chunk takes at once a count for every object that could fit in it, plus
// its block's, and gives back the unused ones when it is closed: one atomic
// operation instead of one per object, and no object that goes early can take
// the chunk with it.
void *UnitBlock::allocate(std::size_t size)
{
    const std::size_t room = Alignment + roundedUp(size);
    if (std::size_t(m_end - m_free) < room) {
        close();
        const std::size_t capacity = std::max(room, m_expectedSize);
        char *memory = static_cast<char *>(std::malloc(ChunkSize + capacity));
        if (!memory)
            throw std::bad_alloc();
        m_chunk = new (memory) Chunk{{1 + capacity / Alignment}, capacity};
        m_free = memory + ChunkSize;
        m_end = m_free + capacity;
    }
    m_expectedSize -= std::min(m_expectedSize, room);
    void *object = m_free + Alignment;
    m_free += room;
    headerOf(object) = m_chunk;
    ++m_objects;
    return object;
}

void UnitBlock::close()
{
    if (!m_chunk)
        return;
    Chunk *chunk = m_chunk;
    m_chunk = nullptr;
    m_free = m_end = nullptr;
    chunk->users.fetch_sub(chunk->capacity / Alignment - m_objects, std::memory_order_relaxed);
    m_objects = 0;
    // The block's own count: the chunk goes here if its objects already went.
    unref(chunk);
}

void UnitBlock::unref(Chunk *chunk)
{
    if (chunk->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~Chunk();
        std::free(chunk);
    }
}

void UnitBlock::release(void *object)
{
    if (Chunk *chunk = headerOf(object))
        unref(chunk);
    else
        std::free(static_cast<char *>(object) - HeapHeaderSize);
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

#ifdef __SSE2__
// Widens the eight or sixteen bytes at text to out unless one is not ASCII.
static bool widenedBlock8(const char *text, QChar *out)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(text));
    if (_mm_movemask_epi8(bytes) != 0)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    return true;
}

static bool widenedBlock16(const char *text, QChar *out)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
    if (_mm_movemask_epi8(bytes) != 0)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
    return true;
}
#endif

// Widens the bytes to out as long as they are ASCII; the number widened, all
// of them unless one is not ASCII.
static qsizetype widenedAscii(const char *text, qsizetype size, QChar *out)
{
#ifdef __SSE2__
    // Blocks of sixteen or eight bytes, the last one overlapping the one
    // before rather than a byte at a time: the catalogue's texts are some
    // 50,000 bytes, most of them in short texts.
    if (size >= 16) {
        qsizetype i = 0;
        for (; i + 16 < size; i += 16) {
            if (!widenedBlock16(text + i, out + i))
                return i;
        }
        return widenedBlock16(text + size - 16, out + size - 16) ? size : i;
    }
    if (size >= 8) {
        if (!widenedBlock8(text, out))
            return 0;
        return widenedBlock8(text + size - 8, out + size - 8) ? size : 8;
    }
#endif
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80)
            return i;
        out[i] = QChar(char16_t(byte));
    }
    return size;
}

// Valid UTF-8 decoded to out, as the decoder would; nullptr for anything else
// (invalid bytes, a byte order mark at the start of the text, noncharacters),
// which is then the decoder's to handle.
static QChar *decodedUtf8(const unsigned char *p, const unsigned char *end, QChar *out, bool atStart)
{
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    QChar *const begin = out;
    while (p < end) {
        const unsigned lead = *p;
        if (lead < 0x80) {
            *out++ = QChar(char16_t(lead));
            ++p;
            continue;
        }
        int more;
        char32_t c;
        if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
            c = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            c = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            c = lead & 0x07;
        } else {
            return nullptr;
        }
        if (end - p <= more)
            return nullptr;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return nullptr;
            c = (c << 6) | (p[i] & 0x3f);
        }
        if (c < least[more] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || (c >= 0xfdd0 && c <= 0xfdef)
            || (c & 0xfffe) == 0xfffe || (c == 0xfeff && atStart && out == begin))
            return nullptr;
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar(QChar::highSurrogate(c));
            *out++ = QChar(QChar::lowSurrogate(c));
        } else {
            *out++ = QChar(char16_t(c));
        }
        p += more + 1;
    }
    return out;
}

// No way of the three makes more code units than there are bytes.
void UnitTextPacker::put(const Piece &piece)
{
    if (piece.utf16) {
        std::copy(piece.utf16, piece.utf16 + piece.size, m_free);
        m_free += piece.size;
        return;
    }
    const qsizetype ascii = widenedAscii(piece.utf8, piece.size, m_free);
    if (ascii == piece.size) {
        m_free += piece.size;
        return;
    }
    // The rest from the first block that is not all ASCII.
    const auto *bytes = reinterpret_cast<const unsigned char *>(piece.utf8);
    if (QChar *end = decodedUtf8(bytes + ascii, bytes + piece.size, m_free + ascii, ascii == 0)) {
        m_free = end;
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
    const qsizetype synonymsLength = m_free - synonymsText;
    *m_free++ = QChar(u'\0');
    return {view(begin, symbolSize), view(descriptionText, descriptionSize), view(synonymsText, synonymsLength)};
}

#ifdef __SSE2__
// The ';' among the sixteen bytes at text, or among the first eight.
static unsigned separatorMask16(const char *text)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(';'))));
}

// The bits set in a mask of sixteen, without a call (x86-64 has no popcnt
// instruction before its later levels).
static std::size_t bitCount16(unsigned mask)
{
    mask = mask - ((mask >> 1) & 0x5555u);
    mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
    mask = (mask + (mask >> 4)) & 0x0f0fu;
    return (mask + (mask >> 8)) & 0x1fu;
}

static unsigned separatorMask8(const char *text)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(text));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(';')))) & 0xffu;
}
#endif

// The blocks as widenedAscii() reads them; the bytes of the last block that
// the one before it already counted are left out.
std::size_t UnitTextPacker::nameCount(const Piece &synonyms)
{
    const char *const text = synonyms.utf8;
    const qsizetype size = synonyms.size;
    std::size_t count = 1;
#ifdef __SSE2__
    if (size >= 16) {
        qsizetype i = 0;
        for (; i + 16 < size; i += 16)
            count += bitCount16(separatorMask16(text + i));
        return count + bitCount16(separatorMask16(text + size - 16) >> (i - (size - 16)));
    }
    if (size >= 8) {
        return count + bitCount16(separatorMask8(text))
            + bitCount16(separatorMask8(text + size - 8) >> (16 - size));
    }
#endif
    for (qsizetype i = 0; i < size; ++i)
        count += text[i] == ';';
    return count;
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

const QChar *UnitPrivate::nextSeparator(const QChar *p, const QChar *end)
{
#ifdef __SSE2__
    // Eight code units at a step: the catalogue has some 1900 names.
    const __m128i separator = _mm_set1_epi16(';');
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(units, separator)))
            return p + qCountTrailingZeroBits(unsigned(found)) / 2;
    }
#endif
    while (p < end && p->unicode() != u';')
        ++p;
    return p;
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
    return UnitPrivate::isValid(d.data());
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

QString Unit::untranslatedSymbol() const
{
    if (!d)
        return QString();
    // Units made by hand may carry a catalogue id: only the registry's own have the catalogue's texts.
    const char *symbol = d->heldByRegistry ? untranslatedUnitSymbol(d->categoryId, d->id) : nullptr;
    return symbol ? QString::fromUtf8(symbol) : d->symbol;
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
