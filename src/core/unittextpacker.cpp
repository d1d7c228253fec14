#include "unittextpacker_p.h"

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

// UTF-8 never makes more code units than there are bytes.
void UnitTextPacker::put(const Piece &piece)
{
    if (piece.utf16) {
        std::copy(piece.utf16, piece.utf16 + piece.size, m_free);
        m_free += piece.size;
        return;
    }
    m_free = m_decoder.appendToBuffer(m_free, QByteArrayView(piece.utf8, piece.size));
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
    qsizetype translatedLength = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            *m_free++ = QChar(u';');
        put(synonyms[i]);
        if (i == 0 && synonyms[i].source.text)
            translatedLength = m_free - synonymsText;
    }
    const qsizetype synonymsLength = m_free - synonymsText;
    *m_free++ = QChar(u'\0');
    return {view(begin, symbolSize), view(descriptionText, descriptionSize), view(synonymsText, synonymsLength),
            translatedLength};
}

std::size_t UnitTextPacker::nameCount(const Piece &synonyms)
{
    return 1 + std::size_t(std::count(synonyms.utf8, synonyms.utf8 + synonyms.size, ';'));
}

} // namespace Tesmara
