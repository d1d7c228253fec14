// How the builders store units: the texts of many units in shared buffers,
// the units of a category in shared blocks, and formats made at their first
// use. Runs under ThreadSanitizer too (./build.sh tsan): the race to the first
// formatting uses std::thread, whose start and join the sanitizer sees.
#include "catalogue/catalogue_p.h"
#include "core/unit_p.h"
#include "core/unitcategory_p.h"
#include "core/unittextpacker_p.h"

#include <QStringDecoder>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tesmara;

namespace
{

// The pieces as the packer's callers hand them: UTF-8, except one marked "u:"
// as a UTF-16 text.
std::vector<UnitTextPacker::Piece> piecesOf(const QList<QByteArray> &texts, std::vector<QString> &utf16)
{
    utf16.reserve(size_t(texts.size()));
    std::vector<UnitTextPacker::Piece> pieces;
    for (const QByteArray &text : texts) {
        if (text.startsWith("u:")) {
            utf16.push_back(QString::fromUtf8(text.mid(2)));
            pieces.emplace_back(utf16.back());
        } else {
            pieces.emplace_back(text.constData());
        }
    }
    return pieces;
}

UnitPrivate::Texts pack(UnitTextPacker &packer, const QByteArray &symbol, const QByteArray &description,
                               const QList<QByteArray> &synonyms)
{
    std::vector<QString> utf16;
    const std::vector<UnitTextPacker::Piece> pieces = piecesOf(synonyms, utf16);
    return packer.pack(symbol.constData(), description.constData(), pieces.data(), qsizetype(pieces.size()));
}

bool endsWithNul(const QString &text)
{
    return text.constData()[text.size()].isNull();
}

UnitPrivate::Parts partsOf(UnitTextPacker &packer, int index)
{
    const QByteArray symbol = "u" + QByteArray::number(index);
    return {LengthCategory, UnitId(Meter + index), 1.0 + index, pack(packer, symbol, "units", {symbol}),
            LocalizedString(), {}, {}, {}, {}, {}};
}

// A table of the catalogue's shape, for formats by the rule and by exception.
const UnitRow formatRows[] = {
    {Meter, "m", 1.0, Role::Default, "meter", "meters", "meter;meters;m"},
    {Kilometer, "km", 1000.0, Role::Common, "kilometer", "kilometers", "kilometer;kilometers;km"},
    {Foot, "ft", 0.3048, Role::Plain, "foot", "feet", "foot;feet;ft"},
};
const FormatException formatExceptions[] = {
    {Foot, "%1 feet (real)", "%1 foot (one)", "%1 feet (many)"},
};
const CategoryTable formatTable = {
    LengthCategory, "Length", "Length", nullptr, "length unit symbol", "%1 value, %2 unit symbol (length)",
    formatRows, std::size(formatRows), formatExceptions, std::size(formatExceptions), nullptr, 0,
};

} // namespace

class TestUnitStorage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void packedTexts_data();
    void packedTexts();
    void textsOutliveThePacker_data();
    void textsOutliveThePacker();
    void blocksGoWithTheirLastUnit_data();
    void blocksGoWithTheirLastUnit();
    void formatsMadeAtFirstUse_data();
    void formatsMadeAtFirstUse();
    void firstFormattingRace();
};

// Texts of every length around the sizes a vectorised decoder works in, ASCII
// and not, valid and not, packed one after the other.
void TestUnitStorage::packedTexts_data()
{
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QList<QByteArray>>("synonyms");
    QTest::addColumn<QString>("expectedSynonyms");

    QTest::newRow("empty texts") << QByteArray("") << QByteArray("") << QList<QByteArray>{""} << QString();
    QTest::newRow("7, 8 and 9 bytes") << QByteArray("abcdefg") << QByteArray("abcdefgh")
                                      << QList<QByteArray>{"abcdefghi"} << QStringLiteral("abcdefghi");
    QTest::newRow("15, 16 and 17 bytes")
        << QByteArray("abcdefghijklmno") << QByteArray("abcdefghijklmnop") << QList<QByteArray>{"abcdefghijklmnopq"}
        << QStringLiteral("abcdefghijklmnopq");
    QTest::newRow("31 and 33 bytes") << QByteArray("m") << QByteArray("abcdefghijklmnopqrstuvwxyz01234")
                                     << QList<QByteArray>{"abcdefghijklmnopqrstuvwxyz0123456"}
                                     << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456");
    QTest::newRow("non-ASCII first") << QByteArray("µm") << QByteArray("µmeters µ") << QList<QByteArray>{"µm;um"}
                                     << QStringLiteral("µm;um");
    QTest::newRow("non-ASCII in the overlapping block")
        << QByteArray("m²") << QByteArray("square meters, m²") << QList<QByteArray>{"square meter;m²;sq m²"}
        << QStringLiteral("square meter;m²;sq m²");
    QTest::newRow("non-ASCII after eight ASCII bytes")
        << QByteArray("m³") << QByteArray("abcdefgh³") << QList<QByteArray>{"abcdefghijk³"}
        << QStringLiteral("abcdefghijk³");
    QTest::newRow("non-ASCII after sixteen ASCII bytes")
        << QByteArray("°") << QByteArray("abcdefghijklmnop°C") << QList<QByteArray>{"abcdefghijklmnop°"}
        << QStringLiteral("abcdefghijklmnop°");
    QTest::newRow("four-byte sequence") << QByteArray("\xf0\x9f\x93\x8f") << QByteArray("ruler")
                                        << QList<QByteArray>{"ruler;\xf0\x9f\x93\x8f"}
                                        << QStringLiteral("ruler;\U0001F4CF");
    // Bytes that are not UTF-8, or that a fast path could get wrong, read as
    // the decoder reads them.
    const struct {
        const char *tag;
        const char *text;
    } undecodable[] = {
        {"a byte that is never UTF-8", "\xff"},
        {"an overlong pair", "bad \xc0\xaf"},
        {"an overlong triple", "\xe0\x80\xaf bad"},
        {"a surrogate", "\xed\xa0\x80 bad"},
        {"a cut sequence", "cut \xe2\x82"},
        {"a byte order mark first", "\xef\xbb\xbf" "marked"},
        {"a byte order mark later", "ab\xef\xbb\xbf"},
        {"a noncharacter", "nonchar \xef\xbf\xbe"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80 high"},
    };
    for (const auto &row : undecodable) {
        const QString decoded = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)(row.text);
        QTest::newRow(row.tag) << QByteArray(row.text) << QByteArray(row.text) << QList<QByteArray>{row.text}
                               << decoded;
    }
    QTest::newRow("pieces joined") << QByteArray("EUR") << QByteArray("Euro")
                                   << QList<QByteArray>{"euro;euros", "EUR", "u:€", "", "u:Europäische Union", "Euro"}
                                   << QStringLiteral("euro;euros;EUR;€;;Europäische Union;Euro");
}

void TestUnitStorage::packedTexts()
{
    QFETCH(QByteArray, symbol);
    QFETCH(QByteArray, description);
    QFETCH(QList<QByteArray>, synonyms);
    QFETCH(QString, expectedSynonyms);

    // A packer with room for both units, and one that starts a buffer for each.
    for (const qsizetype expectedSize : {qsizetype(1000), qsizetype(1)}) {
        UnitTextPacker packer(expectedSize);
        const UnitPrivate::Texts before = pack(packer, "x", "y", {"z"});
        const UnitPrivate::Texts texts = pack(packer, symbol, description, synonyms);
        const auto decoded = [](const QByteArray &text) {
            return QString(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)(text));
        };
        QCOMPARE(texts.symbol, decoded(symbol));
        QCOMPARE(texts.description, decoded(description));
        QCOMPARE(texts.synonyms, expectedSynonyms);
        QCOMPARE(before.symbol, QStringLiteral("x"));
        QCOMPARE(before.synonyms, QStringLiteral("z"));
        for (const QString *text : {&texts.symbol, &texts.description, &texts.synonyms})
            QVERIFY(endsWithNul(*text));
        // The three lie in one buffer, one after the other.
        QCOMPARE(texts.description.constData(), texts.symbol.constData() + texts.symbol.size() + 1);
        QCOMPARE(texts.synonyms.constData(), texts.description.constData() + texts.description.size() + 1);
    }
}

void TestUnitStorage::textsOutliveThePacker_data()
{
    QTest::addColumn<qsizetype>("expectedSize");

    QTest::newRow("one buffer") << qsizetype(100000);
    QTest::newRow("a buffer every few units") << qsizetype(40);
}

// The buffers count their views exactly: once the packer is gone, the last
// view of a buffer holds it alone.
void TestUnitStorage::textsOutliveThePacker()
{
    QFETCH(qsizetype, expectedSize);

    std::vector<UnitPrivate::Texts> units;
    {
        UnitTextPacker packer(expectedSize);
        for (int i = 0; i < 50; ++i) {
            const QByteArray number = QByteArray::number(i);
            units.push_back(pack(packer, "s" + number, "description " + number, {"name" + number, "other"}));
        }
    }
    QString kept = units.back().synonyms;
    for (int i = 0; i < 50; ++i) {
        const QByteArray number = QByteArray::number(i);
        QCOMPARE(units[size_t(i)].description, QString::fromLatin1("description " + number));
        QCOMPARE(units[size_t(i)].synonyms, QString::fromLatin1("name" + number + ";other"));
    }
    units.clear();
    QVERIFY(kept.isDetached());
    QCOMPARE(kept, QStringLiteral("name49;other"));
}

void TestUnitStorage::blocksGoWithTheirLastUnit_data()
{
    QTest::addColumn<std::size_t>("expectedSize");
    QTest::addColumn<bool>("lastFirst");

    QTest::newRow("one chunk, first unit first") << 100 * sizeof(UnitPrivate) << false;
    QTest::newRow("one chunk, last unit first") << 100 * sizeof(UnitPrivate) << true;
    QTest::newRow("a chunk every few units, first unit first") << 3 * sizeof(UnitPrivate) << false;
    QTest::newRow("a chunk every few units, last unit first") << 3 * sizeof(UnitPrivate) << true;
    QTest::newRow("a chunk for each unit") << std::size_t(1) << false;
}

// Units stay whole until their own handle goes, wherever they lie; a chunk
// that outlived its units, or one freed under a unit, shows under
// AddressSanitizer.
void TestUnitStorage::blocksGoWithTheirLastUnit()
{
    QFETCH(std::size_t, expectedSize);
    QFETCH(bool, lastFirst);

    constexpr int count = 20;
    std::vector<Unit> units;
    {
        UnitTextPacker packer(1000);
        UnitBlock block(expectedSize);
        for (int i = 0; i < count; ++i)
            units.push_back(UnitPrivate::handle(makeUnit<UnitPrivate>(block, partsOf(packer, i))));
        // One unit on the heap among them.
        units.push_back(UnitPrivate::handle(new UnitPrivate(partsOf(packer, count))));
    }
    for (int released = 0; released <= count; ++released) {
        for (int i = released; i <= count; ++i) {
            const Unit &unit = units[size_t(lastFirst ? count - i : i)];
            const int index = lastFirst ? count - i : i;
            QCOMPARE(unit.id(), UnitId(Meter + index));
            QCOMPARE(unit.symbol(), QStringLiteral("u") + QString::number(index));
            QCOMPARE(unit.toDefault(1.0), 1.0 + index);
        }
        units[size_t(lastFirst ? count - released : released)] = Unit();
    }
}

void TestUnitStorage::formatsMadeAtFirstUse_data()
{
    QTest::addColumn<UnitId>("id");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("two");
    QTest::addColumn<QString>("real");
    QTest::addColumn<QByteArray>("realText");

    QTest::newRow("by the rule") << Kilometer << QStringLiteral("1 kilometer") << QStringLiteral("2 kilometers")
                                 << QStringLiteral("2.5 kilometers") << QByteArray("%1 kilometers");
    QTest::newRow("by exception") << Foot << QStringLiteral("1 foot (one)") << QStringLiteral("2 feet (many)")
                                  << QStringLiteral("2.5 feet (real)") << QByteArray("%1 feet (real)");
}

void TestUnitStorage::formatsMadeAtFirstUse()
{
    QFETCH(UnitId, id);
    QFETCH(QString, one);
    QFETCH(QString, two);
    QFETCH(QString, real);
    QFETCH(QByteArray, realText);

    const UnitCategory category = buildCategory(formatTable);
    const Unit unit = category.unit(id);
    QCOMPARE(unit.toString(1, 0, 'g', 0), one);
    QCOMPARE(unit.toString(2, 0, 'g', 0), two);
    QCOMPARE(unit.toString(2.5), real);
    QCOMPARE(unit.toSymbolString(2), QStringLiteral("2 ") + unit.symbol());

    const UnitPrivate *data = UnitPrivate::get(unit);
    QCOMPARE(data->realFormat.context(), QByteArray(RealFormatContext));
    QCOMPARE(data->realFormat.text(), realText);
    QVERIFY(!data->realFormat.isPlural());
    QCOMPARE(data->integerFormat.context(), QByteArray(IntegerFormatContext));
    QVERIFY(data->integerFormat.isPlural());
    QCOMPARE(data->symbolFormat.context(), QByteArray("%1 value, %2 unit symbol (length)"));

    // What the message-catalogue tool collects is what the units use.
    const UnitFormats formats = formatsOf(formatTable, formatRows[id == Foot ? 2 : 1]);
    QCOMPARE(formats.real, realText);
    QCOMPARE(data->integerFormat.text(), formats.singular);
    QCOMPARE(data->integerFormat.plural(), formats.plural);
}

// Threads that format the units of a new category at once each make the
// formats or take those another made, and all write the same texts.
void TestUnitStorage::firstFormattingRace()
{
    // The texts from a category of its own, so that the raced units are new.
    const UnitCategory reference = buildCategory(lengthTable);
    QStringList expected;
    for (const Unit &unit : reference.units())
        expected << unit.toString(1, 0, 'g', 0) << unit.toString(2, 0, 'g', 0) << unit.toString(2.5);

    const UnitCategory raced = buildCategory(lengthTable);
    constexpr int threadCount = 8;
    std::atomic<int> waiting{threadCount};
    std::vector<QStringList> written(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (const Unit &unit : raced.units())
                written[size_t(t)] << unit.toString(1, 0, 'g', 0) << unit.toString(2, 0, 'g', 0)
                                   << unit.toString(2.5);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const QStringList &texts : written)
        QCOMPARE(texts, expected);
}

QTEST_GUILESS_MAIN(TestUnitStorage)
#include "tst_unitstorage.moc"
