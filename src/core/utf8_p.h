// The decoders that turn the catalogue's UTF-8 texts into UTF-16 as the unit
// text packer lays them out: a widening of ASCII and a decoder of valid UTF-8,
// each leaving what it cannot take to QStringDecoder.
#pragma once

#include <QChar>
#include <QtGlobal>

namespace Tesmara
{

// Widens the bytes to out as long as they are ASCII; the number widened, all
// of them unless one is not ASCII.
qsizetype widenedAscii(const char *text, qsizetype size, QChar *out);

// Valid UTF-8 decoded to out, as the decoder would; nullptr for anything else
// (invalid bytes, a byte order mark at the start of the text, noncharacters),
// which is then the decoder's to handle. atStart tells whether p is the start
// of the text. Makes no more code units than there are bytes.
QChar *decodedUtf8(const unsigned char *p, const unsigned char *end, QChar *out, bool atStart);

} // namespace Tesmara
