// The library's hand-written fast paths against the general facilities they
// stand in for, on the same input in the same run, so that the ratio that
// keeps each of them is measured rather than remembered:
//   - the number text of an amount against QString::number;
//   - the name tables of the indexes against QHash, to fill and to look up;
//   - the UTF-8 decoding of the text packer against QStringDecoder;
//   - the library's own lookup of the registry's texts in the catalogue
//     against gettext's.
#include "text/localizedstring_p.h"
#include "text/numbertext_p.h"
#include "core/nametable_p.h"
#include "core/unit_p.h"
#include "core/unittextpacker_p.h"

#include <tesmara/converter.h>
#include <tesmara/unitcategory.h>

#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QtEndian>

#include <libintl.h>

#include <clocale>
#include <vector>

using namespace Tesmara;

namespace
{

// The amounts as conversions print them: a short decimal, a converted one,
// a long one and one that the shortest form writes in full.
struct Amount {
    double value;
    int precision;
};
constexpr Amount TwoAndAHalf{2.5, -1};
constexpr Amount FiveKmInMiles{3.106855961174243, -1};
constexpr Amount ThirdOfAMeter{0.3333333333333333, 15};
constexpr Amount ShortestMillimeters{12345600000.0, QLocale::FloatingPointShortest};

void NumberText(benchmark::State &state, Amount amount)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(numberText(amount.value, 'g', amount.precision));
}
void NumberTextQt(benchmark::State &state, Amount amount)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::number(amount.value, 'g', amount.precision));
}
BENCHMARK_CAPTURE(NumberText, 2_5, TwoAndAHalf);
BENCHMARK_CAPTURE(NumberTextQt, 2_5, TwoAndAHalf);
BENCHMARK_CAPTURE(NumberText, 3_10686, FiveKmInMiles);
BENCHMARK_CAPTURE(NumberTextQt, 3_10686, FiveKmInMiles);
BENCHMARK_CAPTURE(NumberText, third_precision_15, ThirdOfAMeter);
BENCHMARK_CAPTURE(NumberTextQt, third_precision_15, ThirdOfAMeter);
BENCHMARK_CAPTURE(NumberText, shortest_12345600000, ShortestMillimeters);
BENCHMARK_CAPTURE(NumberTextQt, shortest_12345600000, ShortestMillimeters);

// The same amounts in a unit's format, as Value::toString() fills it in (the
// C locale: no lookup), against QString::arg on the same pattern.
void FormatAmount(benchmark::State &state, Amount amount)
{
    const LocalizedString format = LocalizedString::fromText(TranslationDomain, "%1 miles");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            format.toString({LocalizedString::Argument::real(amount.value, 0, 'g', amount.precision, u' ')}));
}
void FormatAmountQt(benchmark::State &state, Amount amount)
{
    const QString format = QStringLiteral("%1 miles");
    for (auto _ : state)
        benchmark::DoNotOptimize(format.arg(amount.value, 0, 'g', amount.precision));
}
BENCHMARK_CAPTURE(FormatAmount, 2_5, TwoAndAHalf);
BENCHMARK_CAPTURE(FormatAmountQt, 2_5, TwoAndAHalf);
BENCHMARK_CAPTURE(FormatAmount, 3_10686, FiveKmInMiles);
BENCHMARK_CAPTURE(FormatAmountQt, 3_10686, FiveKmInMiles);
BENCHMARK_CAPTURE(FormatAmount, third_precision_15, ThirdOfAMeter);
BENCHMARK_CAPTURE(FormatAmountQt, third_precision_15, ThirdOfAMeter);
BENCHMARK_CAPTURE(FormatAmount, shortest_12345600000, ShortestMillimeters);
BENCHMARK_CAPTURE(FormatAmountQt, shortest_12345600000, ShortestMillimeters);

// Every name of every category, in the registry's order (names that several
// categories share once per category), as the indexes hold them.
const QStringList &registryNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const UnitCategory &category : Converter().categories())
            all += category.allUnits();
        return all;
    }();
    return names;
}

struct NameTableIndex {
    NameTable table;
    std::vector<QStringView> names;
    void fill(const QStringList &all)
    {
        names.clear();
        names.reserve(std::size_t(all.size()));
        table.reserve(std::size_t(all.size()));
        const auto nameAt = [this](std::size_t i) { return names[i]; };
        for (const QString &name : all) {
            if (table.insert(name, names.size(), nameAt) < 0)
                names.push_back(name);
        }
    }
    std::ptrdiff_t find(QStringView name) const
    {
        return table.find(name, [this](std::size_t i) { return names[i]; });
    }
};

// The first index under each name, as the name table keeps it (plus one, so
// that a new slot reads 0).
struct QHashIndex {
    QHash<QStringView, qsizetype> table;
    void fill(const QStringList &all)
    {
        table.clear();
        table.reserve(all.size());
        for (const QString &name : all) {
            qsizetype &slot = table[name];
            if (slot == 0)
                slot = table.size();
        }
    }
    std::ptrdiff_t find(QStringView name) const { return table.value(name) - 1; }
};

template<typename Index>
void FillNameIndex(benchmark::State &state)
{
    const QStringList &names = registryNames();
    Index index;
    for (auto _ : state) {
        index.fill(names);
        benchmark::DoNotOptimize(index);
    }
    state.counters["names"] = double(names.size());
}
BENCHMARK_TEMPLATE(FillNameIndex, NameTableIndex)->Name("FillNameIndex/name_table")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(FillNameIndex, QHashIndex)->Name("FillNameIndex/qhash")->Unit(benchmark::kMicrosecond);

template<typename Index>
void FindName(benchmark::State &state, const char *name)
{
    Index index;
    index.fill(registryNames());
    const QString text = QString::fromUtf8(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.find(text));
}
void FindNameInNameTable(benchmark::State &state, const char *name)
{
    FindName<NameTableIndex>(state, name);
}
void FindNameInQHash(benchmark::State &state, const char *name)
{
    FindName<QHashIndex>(state, name);
}
BENCHMARK_CAPTURE(FindNameInNameTable, km, "km");
BENCHMARK_CAPTURE(FindNameInQHash, km, "km");
BENCHMARK_CAPTURE(FindNameInNameTable, kilometers_per_hour, "kilometers per hour");
BENCHMARK_CAPTURE(FindNameInQHash, kilometers_per_hour, "kilometers per hour");
BENCHMARK_CAPTURE(FindNameInNameTable, unknown, "furlongs per fortnight");
BENCHMARK_CAPTURE(FindNameInQHash, unknown, "furlongs per fortnight");

// The originals (the source texts, keys with a context included) and the
// translations of a compiled catalogue in the machine's byte order, the
// header left out.
struct CatalogueTexts {
    std::vector<QByteArray> originals;
    std::vector<QByteArray> translations;
};

const CatalogueTexts &germanCatalogue()
{
    static const CatalogueTexts texts = [] {
        CatalogueTexts read;
        QFile file(QStringLiteral(TESMARA_BENCH_LOCALEDIR "/de/LC_MESSAGES/tesmara6.mo"));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        const QByteArray bytes = file.readAll();
        const auto word = [&bytes](qsizetype at) {
            return at + 4 <= bytes.size() ? qFromUnaligned<quint32>(bytes.constData() + at) : 0u;
        };
        const auto text = [&bytes, &word](quint32 table, quint32 index) {
            const quint32 length = word(table + 8 * index), offset = word(table + 8 * index + 4);
            return qsizetype(offset) + length < bytes.size() ? QByteArray(bytes.constData() + offset, length)
                                                             : QByteArray();
        };
        if (word(0) != 0x950412de)
            return read;
        for (quint32 i = 0; i < word(8); ++i) {
            const QByteArray original = text(word(12), i);
            if (original.isEmpty())
                continue;
            // A plural message by its singular, as the registry asks for it.
            read.originals.push_back(QByteArray(original.constData()));
            read.translations.push_back(QByteArray(text(word(16), i).constData()));
        }
        return read;
    }();
    return texts;
}

// Packs every text into one buffer, as a category's texts are packed: from
// UTF-8, which the packer decodes itself, or already in UTF-16, which it only
// copies (the difference is the decoding); against QStringDecoder decoding
// the same texts into one buffer.
enum class Texts { Source, German, SourceInUtf16 };

void PackTexts(benchmark::State &state, Texts which)
{
    const CatalogueTexts &catalogue = germanCatalogue();
    const std::vector<QByteArray> &texts = which == Texts::German ? catalogue.translations : catalogue.originals;
    if (texts.empty())
        state.SkipWithError("no catalogue");
    std::vector<QString> wide;
    std::vector<UnitTextPacker::Piece> pieces;
    qsizetype room = 0;
    for (const QByteArray &text : texts) {
        if (which == Texts::SourceInUtf16)
            wide.push_back(QString::fromUtf8(text));
        else
            pieces.emplace_back(text.constData());
        room += UnitTextPacker::room(text.size(), 0, 0);
    }
    for (const QString &text : wide)
        pieces.emplace_back(text);
    const UnitTextPacker::Piece empty("");
    for (auto _ : state) {
        UnitTextPacker packer(room);
        for (const UnitTextPacker::Piece &piece : pieces)
            benchmark::DoNotOptimize(packer.pack(piece, empty, &empty, 1));
    }
    state.counters["texts"] = double(texts.size());
}
void PackTextsQt(benchmark::State &state, Texts which)
{
    const std::vector<QByteArray> &texts =
        which == Texts::German ? germanCatalogue().translations : germanCatalogue().originals;
    if (texts.empty())
        state.SkipWithError("no catalogue");
    qsizetype room = 0;
    for (const QByteArray &text : texts)
        room += UnitTextPacker::room(text.size(), 0, 0);
    for (auto _ : state) {
        QString buffer(room, Qt::Uninitialized);
        QChar *out = buffer.data();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        for (const QByteArray &text : texts) {
            out = decoder.appendToBuffer(out, text);
            *out++ = QChar(u'\0');
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["texts"] = double(texts.size());
}
BENCHMARK_CAPTURE(PackTexts, source_texts, Texts::Source)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PackTexts, source_texts_in_utf16, Texts::SourceInUtf16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PackTextsQt, source_texts, Texts::Source)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PackTexts, german_texts, Texts::German)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PackTextsQt, german_texts, Texts::German)->Unit(benchmark::kMicrosecond);

// Every text of the German catalogue translated as the registry translates
// its fixed texts, German being asked for: by the library's reader, or by
// gettext with its lock and cache.
void TranslateTexts(benchmark::State &state, bool byGettext)
{
    const std::vector<QByteArray> &keys = germanCatalogue().originals;
    std::vector<QByteArray> contexts, texts;
    for (const QByteArray &key : keys) {
        const qsizetype separator = key.indexOf('\004');
        contexts.push_back(separator < 0 ? QByteArray() : key.left(separator));
        texts.push_back(separator < 0 ? key : key.mid(separator + 1));
    }
    bindTranslationDirectory(QByteArrayLiteral(TESMARA_BENCH_LOCALEDIR));
    bindtextdomain(TranslationDomain, TESMARA_BENCH_LOCALEDIR);
    bind_textdomain_codeset(TranslationDomain, "UTF-8");
    std::vector<QByteArray> gettextKeys(keys.begin(), keys.end());
    std::setlocale(LC_ALL, "C.UTF-8"); // gettext ignores LANGUAGE in the C locale
    qputenv("LANGUAGE", "de");
    if (keys.empty() || translated(nullptr, "Length") == QLatin1String("Length"))
        state.SkipWithError("no German catalogue");
    for (auto _ : state) {
        if (byGettext) {
            for (const QByteArray &key : gettextKeys)
                benchmark::DoNotOptimize(dcgettext(TranslationDomain, key.constData(), LC_MESSAGES));
        } else {
            for (std::size_t i = 0; i < texts.size(); ++i)
                benchmark::DoNotOptimize(
                    translatedText(contexts[i].isEmpty() ? nullptr : contexts[i].constData(), texts[i].constData()));
        }
    }
    qunsetenv("LANGUAGE");
    std::setlocale(LC_ALL, "C");
    state.counters["texts"] = double(keys.size());
}
BENCHMARK_CAPTURE(TranslateTexts, library, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TranslateTexts, gettext, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    qunsetenv("LANGUAGE");
    return TesmaraBench::runBenchmarks(argc, argv);
}
