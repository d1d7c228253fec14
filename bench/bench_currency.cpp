// The currency category with its exchange-rate table: a conversion once the
// table is loaded, a conversion without rates (no cache file, a damaged one)
// beside a conversion that fails for another reason, reading a daily rate
// document of the bank (30 rates), and asking for an update while the cache
// file is fresh (a look at its date only).
#include "currency/currencytable_p.h"
#include "currency/currencycategory_p.h"

#include <tesmara/converter.h>

#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <chrono>

using namespace Tesmara;

namespace
{

const QString rateDocument = QStringLiteral(TESMARA_BENCH_DATADIR "/eurofxref-daily.xml");

UnitCategory currencies()
{
    return Converter().category(CurrencyCategory);
}

void ConvertCurrency(benchmark::State &state)
{
    const UnitCategory category = currencies();
    const Value euros(100.0, category.unit(Eur));
    const Unit dollars = category.unit(Usd);
    if (!euros.convertTo(dollars).isValid()) // loads the table
        state.SkipWithError("no exchange-rate table");
    for (auto _ : state)
        benchmark::DoNotOptimize(euros.convertTo(dollars));
}
BENCHMARK(ConvertCurrency)->Name("ConvertCurrency/eur_to_usd_table_loaded");

// The dollar without a rate, in a category of its own whose cache file is that
// of another application name: absent, or one that never reads to its end. The
// file is looked at once a second at most, and read again only once changed.
void ConvertCurrencyWithoutRates(benchmark::State &state, const char *cacheContents)
{
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(application + QLatin1String(cacheContents ? "-damaged" : "-absent"));
    const QString path = cacheFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (cacheContents && !(file.open(QIODevice::WriteOnly) && file.write(cacheContents) > 0))
        state.SkipWithError("cannot write the damaged cache file");
    file.close();

    // Each run reads the damaged file once, with a critical message.
    QLoggingCategory::setFilterRules(QStringLiteral("fenro.tesmara.critical=false"));
    const UnitCategory category = createCurrencyCategory();
    const Value euros(100.0, category.unit(Eur));
    const Unit dollars = category.unit(Usd);
    if (euros.convertTo(dollars).isValid())
        state.SkipWithError("the dollar has a rate");
    for (auto _ : state)
        benchmark::DoNotOptimize(euros.convertTo(dollars));
    QLoggingCategory::setFilterRules(QString());
    QFile::remove(path);
    QCoreApplication::setApplicationName(application);
}
BENCHMARK_CAPTURE(ConvertCurrencyWithoutRates, absent, nullptr)->Name("ConvertCurrency/eur_to_usd_no_cache_file");
BENCHMARK_CAPTURE(ConvertCurrencyWithoutRates, damaged, " <?xml version='1.0'?><Cube/>")
    ->Name("ConvertCurrency/eur_to_usd_damaged_cache_file");

// For scale: a conversion that fails for another reason.
void ConvertToOtherCategory(benchmark::State &state)
{
    const Value euros(100.0, currencies().unit(Eur));
    const Unit kilometers = Converter().unit(QStringLiteral("km"));
    for (auto _ : state)
        benchmark::DoNotOptimize(euros.convertTo(kilometers));
}
BENCHMARK(ConvertToOtherCategory)->Name("ConvertCurrency/eur_to_km_other_category");

void ReadRateTable(benchmark::State &state)
{
    auto *category = static_cast<CurrencyCategoryPrivate *>(UnitCategoryPrivate::get(currencies()));
    if (!category->readRateTable(rateDocument))
        state.SkipWithError("the rate document does not read");
    for (auto _ : state)
        benchmark::DoNotOptimize(category->readRateTable(rateDocument));
}
// Once a day, after a download, so it has no target of its own: any read
// under 100 µs will do. Every document goes to QXmlStreamReader.
BENCHMARK(ReadRateTable)->Name("ReadRateTable/daily_document_30_rates")->Unit(benchmark::kMicrosecond);

void SyncConversionTable(benchmark::State &state)
{
    UnitCategory category = currencies();
    for (auto _ : state)
        benchmark::DoNotOptimize(category.syncConversionTable(std::chrono::hours(24)));
}
BENCHMARK(SyncConversionTable)->Name("SyncConversionTable/fresh_cache")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // A cache file of our own, written just now with rates of today, so that
    // it is up to date and no download can start.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    qputenv("FENRO5TESMARA_NO_DOWNLOAD", "1");
    QCoreApplication::setApplicationName(QStringLiteral("tesmara-bench"));
    const QString cache = cacheFilePath();
    QDir().mkpath(QFileInfo(cache).absolutePath());
    QFile document(rateDocument);
    QFile file(cache);
    if (!document.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray contents = document.readAll();
    const qsizetype date = contents.indexOf("time='") + 6;
    contents.replace(date, 10, QDate::currentDate().toString(Qt::ISODate).toLatin1());
    if (date < 6 || file.write(contents) != contents.size())
        return 1;
    file.close();

    return TesmaraBench::runBenchmarks(argc, argv);
}
