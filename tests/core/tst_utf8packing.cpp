// The text packer's own UTF-8 decoding against QStringDecoder, which it
// stands in for, over the whole input domain: the code points, at the edges
// of the packer's blocks of eight and sixteen ASCII bytes; every sequence of
// one or two bytes; every three-byte one whose first two bytes begin a
// sequence of three or four, and the kinds of third byte after any other
// two; and a sample of the four-byte ones. A text must come out exactly as
// QStringDecoder decodes it, invalid bytes included.
#include "core/unit_p.h"
#include "core/unittextpacker_p.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

using namespace Tesmara;

namespace
{

QString decoded(const QByteArray &text)
{
    static QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder(text);
}

// One packer for all texts, as a category packs many: it starts a new buffer
// when one is full.
QString packed(const QByteArray &text)
{
    static UnitTextPacker packer(1 << 16);
    UnitTextPacker::Piece piece;
    piece.utf8 = text.constData();
    piece.size = text.size();
    const UnitTextPacker::Piece empty("");
    return packer.pack(piece, empty, &empty, 1).symbol;
}

// The first text that the packer reads otherwise than QStringDecoder, shown
// byte by byte, or an empty text.
QByteArray firstDifference(const QByteArray &text)
{
    if (packed(text) == decoded(text))
        return QByteArray();
    return "the bytes " + text.toHex(' ') + " pack as " + packed(text).toUtf8().toHex(' ') + " instead of "
        + decoded(text).toUtf8().toHex(' ');
}

QByteArray encoded(char32_t codePoint)
{
    // Surrogates too, as the three bytes that would encode them, which are
    // not UTF-8.
    char bytes[4];
    int size = 0;
    if (codePoint < 0x80) {
        bytes[size++] = char(codePoint);
    } else if (codePoint < 0x800) {
        bytes[size++] = char(0xc0 | (codePoint >> 6));
        bytes[size++] = char(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        bytes[size++] = char(0xe0 | (codePoint >> 12));
        bytes[size++] = char(0x80 | ((codePoint >> 6) & 0x3f));
        bytes[size++] = char(0x80 | (codePoint & 0x3f));
    } else {
        bytes[size++] = char(0xf0 | (codePoint >> 18));
        bytes[size++] = char(0x80 | ((codePoint >> 12) & 0x3f));
        bytes[size++] = char(0x80 | ((codePoint >> 6) & 0x3f));
        bytes[size++] = char(0x80 | (codePoint & 0x3f));
    }
    return QByteArray(bytes, size);
}

} // namespace

class TestUtf8Packing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyCodePoint_data();
    void everyCodePoint();
    void everyShortSequence_data();
    void everyShortSequence();
    void fourByteSequences();
};

void TestUtf8Packing::everyCodePoint_data()
{
    QTest::addColumn<QByteArray>("before");
    // No ASCII before it, a byte, and blocks of eight or sixteen.
    for (const int ascii : {0, 1, 8, 16})
        QTest::addRow("after %d ASCII bytes", ascii) << QByteArray(ascii, 'a');
}

// Each code point of the first plane and every eleventh beyond it (the
// surrogates by the bytes that would encode them, the byte order mark first
// and later) on its own in a text.
void TestUtf8Packing::everyCodePoint()
{
    QFETCH(QByteArray, before);
    for (char32_t codePoint = 1; codePoint <= 0x10ffff; codePoint += codePoint < 0x10000 ? 1 : 11) {
        const QByteArray failure = firstDifference(before + encoded(codePoint) + "z");
        QVERIFY2(failure.isEmpty(), failure.constData());
    }
}

void TestUtf8Packing::everyShortSequence_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("threeBytes");
    QTest::newRow("at the start") << QByteArray() << true;
    QTest::newRow("after eight ASCII bytes") << QByteArray(8, 'a') << false;
    QTest::newRow("after sixteen ASCII bytes") << QByteArray(16, 'a') << false;
}

// Every sequence of one and two bytes whose first byte is not ASCII, valid or
// not, and of three bytes: every third byte where the first two begin a
// sequence of three or four, the kinds of byte after any other two.
void TestUtf8Packing::everyShortSequence()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, threeBytes);
    static const int kindsOfByte[] = {0x00, 0x41, 0x7f, 0x80, 0xbf, 0xc0, 0xc2, 0xe0, 0xf0, 0xf4, 0xf5, 0xff};
    QByteArray text = before + "xyz";
    const qsizetype at = before.size();
    for (int first = 0x80; first <= 0xff; ++first) {
        text[at] = char(first);
        QByteArray failure = firstDifference(text.left(at + 1));
        QVERIFY2(failure.isEmpty(), failure.constData());
        for (int second = 0; second <= 0xff; ++second) {
            text[at + 1] = char(second);
            failure = firstDifference(text.left(at + 2));
            QVERIFY2(failure.isEmpty(), failure.constData());
            if (!threeBytes)
                continue;
            const auto tryThird = [&](int third) {
                text[at + 2] = char(third);
                failure = firstDifference(text);
            };
            if (first >= 0xe0 && first <= 0xf4 && second >= 0x80 && second <= 0xbf) {
                for (int third = 0; third <= 0xff && failure.isEmpty(); ++third)
                    tryThird(third);
            } else {
                for (const int third : kindsOfByte) {
                    if (failure.isEmpty())
                        tryThird(third);
                }
            }
            QVERIFY2(failure.isEmpty(), failure.constData());
        }
    }
}

// Four-byte sequences from each lead byte that could start one, with
// continuation bytes of every kind.
void TestUtf8Packing::fourByteSequences()
{
    QRandomGenerator random(4);
    QByteArray text(4, '\0');
    for (int lead = 0xf0; lead <= 0xff; ++lead) {
        text[0] = char(lead);
        for (int i = 0; i < 20000; ++i) {
            for (int byte = 1; byte < 4; ++byte)
                text[byte] = char(i % 4 == 0 ? random.bounded(256) : 0x80 + random.bounded(64));
            const QByteArray failure = firstDifference(text);
            QVERIFY2(failure.isEmpty(), failure.constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestUtf8Packing)
#include "tst_utf8packing.moc"
