#include "unittextpacker_p.h"
#include "utf8_p.h"

#include <QStringDecoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>

namespace Tesmara
{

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
// The texts start on the cache line after the buffer's header, so that the
// count there, which copies of the texts change, is off the line that the
// lookups of the first names read.
QChar *UnitTextPacker::reserve(qsizetype size)
{
    if (m_end - m_free < size) {
        close();
        constexpr qsizetype CacheLine = 64;
        const qsizetype capacity = std::max(size, m_expectedSize) + CacheLine / qsizetype(sizeof(QChar));
        m_buffer = QString(capacity, Qt::Uninitialized);
        const auto header = reinterpret_cast<quintptr>(m_buffer.data_ptr().d_ptr());
        const auto data = reinterpret_cast<quintptr>(m_buffer.data());
        const quintptr nextLine = (header / CacheLine + 1) * CacheLine;
        m_free = m_buffer.data() + (nextLine > data ? qsizetype(nextLine - data) / qsizetype(sizeof(QChar)) : 0);
        m_end = m_buffer.data() + capacity;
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

} // namespace Tesmara
