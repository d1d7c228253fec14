// The packer that lays the texts of a category's units out in one buffer.
#pragma once

#include "unit_p.h"

#include <QChar>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <cstddef>
#include <cstring>

namespace Tesmara
{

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
        // For a translated text, the source it was translated from, which
        // lives as long as the library: the unit's text in other languages.
        TextSource source;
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
    // One for all pieces: stateless, it keeps nothing from one to the next.
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

} // namespace Tesmara
