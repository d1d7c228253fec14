// What a client does over and over once the registry is built: find units,
// read queries as people type them, convert by name and with prepared
// handles, and format amounts, in the source language and in German.
#include "text/localizedstring_p.h"

#include <tesmara/converter.h>
#include <tesmara/query.h>

#include "benchmain_p.h"

#include <benchmark/benchmark.h>

#include <QLocale>

#include <QByteArray>

#include <clocale>

using namespace Tesmara;

namespace
{

// The name lookups take the text as a client has it: a ready QString.
void FindUnitByName(benchmark::State &state, const char *name)
{
    const Converter converter;
    const QString text = QString::fromUtf8(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.unit(text));
}
BENCHMARK_CAPTURE(FindUnitByName, first_category_km, "km");
BENCHMARK_CAPTURE(FindUnitByName, last_category_bit, "bit");
BENCHMARK_CAPTURE(FindUnitByName, unknown, "furlongs per fortnight");

void FindUnitById(benchmark::State &state, UnitId id)
{
    const Converter converter;
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.unit(id));
}
BENCHMARK_CAPTURE(FindUnitById, first_category_kilometer, Kilometer);
BENCHMARK_CAPTURE(FindUnitById, last_category_bit, Bit);
BENCHMARK_CAPTURE(FindUnitById, unknown, UnitId(99999));

void FindCategoryForUnit(benchmark::State &state, const char *name)
{
    const Converter converter;
    const QString text = QString::fromUtf8(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.categoryForUnit(text));
}
BENCHMARK_CAPTURE(FindCategoryForUnit, first_category_km, "km");
BENCHMARK_CAPTURE(FindCategoryForUnit, last_category_bit, "bit");
BENCHMARK_CAPTURE(FindCategoryForUnit, unknown, "furlongs per fortnight");

// Query::read() on each key press of a search box: names found exactly (the
// command's path), a compound amount, a name found only as answers print it,
// and an unknown one with its suggestions. The reader's forgiving names are
// built before the clock runs.
void ReadQuery(benchmark::State &state, const char *text)
{
    const Query reader(QLocale::c());
    const QString query = QString::fromUtf8(text);
    if (reader.read(QStringLiteral("1 degree Celsius")).unit().id() != DegreeCelsius)
        state.SkipWithError("the reader does not read names as printed");
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(query));
}
BENCHMARK_CAPTURE(ReadQuery, exact_5_km_in_mi, "5 km in mi");
BENCHMARK_CAPTURE(ReadQuery, compound_3_ft_2_in_to_cm, "3 ft 2 in to cm");
BENCHMARK_CAPTURE(ReadQuery, printed_100_degree_celsius_to_f, "100 degree Celsius to F");
BENCHMARK_CAPTURE(ReadQuery, unknown_10_kilomter, "10 kilomter");

void CompleteName(benchmark::State &state)
{
    const Query reader(QLocale::c());
    const QString prefix = QStringLiteral("kil");
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.completions(prefix, 10));
}
BENCHMARK(CompleteName)->Name("CompleteName/kil_10");

// Value(5, "km").convertTo("mi").number(): a value made from a name and
// converted to another name, as a search box does on each key press.
void ConvertByName(benchmark::State &state, const char *from, const char *to)
{
    const QString fromName = QString::fromUtf8(from);
    const QString toName = QString::fromUtf8(to);
    const Converter converter; // the registry is built before the clock runs
    for (auto _ : state)
        benchmark::DoNotOptimize(Value(5.0, fromName).convertTo(toName).number());
}
BENCHMARK_CAPTURE(ConvertByName, km_to_mi, "km", "mi");
BENCHMARK_CAPTURE(ConvertByName, celsius_to_fahrenheit, "°C", "°F");

// With both Unit handles in hand: UnitCategory::convert, a new Value included.
void ConvertPrepared(benchmark::State &state, UnitId from, UnitId to)
{
    const Converter converter;
    const Unit fromUnit = converter.unit(from);
    const Unit toUnit = converter.unit(to);
    const UnitCategory category = fromUnit.category();
    const Value value(5.0, fromUnit);
    for (auto _ : state)
        benchmark::DoNotOptimize(category.convert(value, toUnit));
}
BENCHMARK_CAPTURE(ConvertPrepared, km_to_mi, Kilometer, Mile);
BENCHMARK_CAPTURE(ConvertPrepared, celsius_to_fahrenheit, DegreeCelsius, DegreeFahrenheit);

// The raw pair under every conversion: onto the reference scale and back.
void ToDefaultAndBack(benchmark::State &state, UnitId id)
{
    const Unit unit = Converter().unit(id);
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(unit.fromDefault(unit.toDefault(number)));
    }
}
BENCHMARK_CAPTURE(ToDefaultAndBack, plain_kilometer, Kilometer);
BENCHMARK_CAPTURE(ToDefaultAndBack, formula_celsius, DegreeCelsius);

// The floor of the pair on this machine: one multiply and one divide, each
// through a call of a virtual function in another function.
struct FactorUnit {
    virtual ~FactorUnit() = default;
    virtual double toDefault(double value) const { return value * factor; }
    virtual double fromDefault(double value) const { return value / factor; }
    double factor = 1000.0;
};
Q_NEVER_INLINE double toDefaultOf(const FactorUnit *unit, double value)
{
    return unit->toDefault(value);
}
Q_NEVER_INLINE double fromDefaultOf(const FactorUnit *unit, double value)
{
    return unit->fromDefault(value);
}
void ToDefaultAndBackFloor(benchmark::State &state)
{
    const FactorUnit unit;
    const FactorUnit *data = &unit;
    benchmark::DoNotOptimize(data);
    double number = 5.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(fromDefaultOf(data, toDefaultOf(data, number)));
    }
}
BENCHMARK(ToDefaultAndBackFloor)->Name("ToDefaultAndBack/floor_two_virtual_calls");

// Formatting in the source language (the C locale) or in German through the
// benchmarks' complete catalogue.
class Language
{
public:
    explicit Language(bool german)
        : m_german(german)
    {
        if (!german)
            return;
        bindTranslationDirectory(QByteArrayLiteral(TESMARA_BENCH_LOCALEDIR));
        std::setlocale(LC_ALL, "C.UTF-8"); // glibc ignores LANGUAGE in the C locale
        qputenv("LANGUAGE", "de");
    }
    ~Language()
    {
        if (!m_german)
            return;
        qunsetenv("LANGUAGE");
        std::setlocale(LC_ALL, "C");
    }

private:
    bool m_german;
};

enum class Amount { Real, Whole };

void ValueToString(benchmark::State &state, Amount amount, bool german)
{
    const Value value(amount == Amount::Real ? 2.5 : 2.0, Kilometer);
    const QString source = value.toString();
    const Language language(german);
    if (value.toString().isEmpty() || (german && value.toString() == source))
        state.SkipWithError("no text, or no translation from the German catalogue");
    for (auto _ : state)
        benchmark::DoNotOptimize(value.toString());
}
BENCHMARK_CAPTURE(ValueToString, real_source_language, Amount::Real, false);
BENCHMARK_CAPTURE(ValueToString, whole_source_language, Amount::Whole, false);
BENCHMARK_CAPTURE(ValueToString, real_german, Amount::Real, true);
BENCHMARK_CAPTURE(ValueToString, whole_german, Amount::Whole, true);

// In German by QLocale while the process stays in the C locale: against
// ValueToString/*_source_language above, the cost of the language per call.
void ValueToStringByLocale(benchmark::State &state, Amount amount)
{
    bindTranslationDirectory(QByteArrayLiteral(TESMARA_BENCH_LOCALEDIR));
    const QLocale german(QLocale::German, QLocale::Germany);
    const Value value(amount == Amount::Real ? 2.5 : 2.0, Kilometer);
    if (value.toString(german) == value.toString())
        state.SkipWithError("no translation from the German catalogue");
    for (auto _ : state)
        benchmark::DoNotOptimize(value.toString(german));
}
BENCHMARK_CAPTURE(ValueToStringByLocale, real_german, Amount::Real);
BENCHMARK_CAPTURE(ValueToStringByLocale, whole_german, Amount::Whole);

void ValueToSymbolString(benchmark::State &state, Amount amount, bool german)
{
    const Value value(amount == Amount::Real ? 2.5 : 2.0, Kilometer);
    const Language language(german);
    if (value.toSymbolString().isEmpty())
        state.SkipWithError("no text");
    for (auto _ : state)
        benchmark::DoNotOptimize(value.toSymbolString());
}
BENCHMARK_CAPTURE(ValueToSymbolString, real_source_language, Amount::Real, false);
BENCHMARK_CAPTURE(ValueToSymbolString, whole_source_language, Amount::Whole, false);
BENCHMARK_CAPTURE(ValueToSymbolString, real_german, Amount::Real, true);
BENCHMARK_CAPTURE(ValueToSymbolString, whole_german, Amount::Whole, true);

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    qunsetenv("LANGUAGE");
    return TesmaraBench::runBenchmarks(argc, argv);
}
