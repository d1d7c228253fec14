/*
 * Turns UTF-8 bytes into UTF-16 in a buffer that the caller provides, by two independent routes.
 * One widens ASCII in SSE2 blocks where the platform has them and byte by byte otherwise, and
 * reports how far it got. The other decodes one sequence at a time and gives up with nullptr at
 * the first it does not accept, leaving in the buffer what it had already written. Neither checks
 * the room at out.
 */
#include "utf8_p.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Tesmara
{

#ifdef __SSE2__
// Widens the eight or sixteen bytes at text to out unless one is not ASCII.
static bool widenedBlock8(const char *text, QChar *out)
{
    // The load zeroes the upper half of the register, so the mask reflects these eight bytes
    // alone.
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

qsizetype widenedAscii(const char *text, qsizetype size, QChar *out)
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
        // With 20 bytes, the loop widens 0 to 15 and this block 4 to 19, rewriting twelve units
        // with the same values. If it fails, the result is 16, even where byte 16 is ASCII: the
        // count can stop short of the first other byte.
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

QChar *decodedUtf8(const unsigned char *p, const unsigned char *end, QChar *out, bool atStart)
{
    // Indexed by the number of continuation bytes, to reject overlong forms: e0 80 80 yields 0,
    // below 0x800.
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
        // A sequence cut off by the end fails here, before its missing bytes are read.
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

} // namespace Tesmara
