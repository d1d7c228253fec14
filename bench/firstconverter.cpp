// Builds the registry in a fresh process and prints what the first Converter
// cost and whether it speaks another language: "<nanoseconds> <heap bytes
// held afterwards> <1 if the length category's name is translated, else 0>
// <nanoseconds of the first amount formatted by QLocale in German>".
// bench_startup starts it once per iteration, so every build is a first one.
//
// Usage: bench_firstconverter [LOCALEDIR]
#include "text/localizedstring_p.h"

#include <tesmara/converter.h>
#include <tesmara/value.h>

#include <QLocale>

#include <chrono>
#include <clocale>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// The bytes in use on the heap; 0 where the C library cannot tell.
static std::size_t heapInUse()
{
#ifdef __GLIBC__
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

int main(int argc, char **argv)
{
    // What every Qt application does at start; it decides the language.
    std::setlocale(LC_ALL, "");
    if (argc > 1)
        Tesmara::bindTranslationDirectory(QByteArray(argv[1]));

    const std::size_t heapBefore = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    const Tesmara::Converter converter;
    const auto end = std::chrono::steady_clock::now();
    const std::size_t heapAfter = heapInUse();

    if (converter.categories().size() != 29)
        return 1;
    const bool translated = converter.category(Tesmara::LengthCategory).name() != QLatin1String("Length");

    // The first use of a language: its catalogue found, opened and read, the
    // format looked up in it.
    const Tesmara::Value value(2.5, Tesmara::Kilometer);
    const QLocale german(QLocale::German, QLocale::Germany);
    const auto firstUse = std::chrono::steady_clock::now();
    const QString text = value.toString(german);
    const auto firstUseEnd = std::chrono::steady_clock::now();
    if (text == value.toString(QLocale::c()))
        return 1;

    std::printf("%lld %zu %d %lld\n", static_cast<long long>(std::chrono::nanoseconds(end - start).count()),
                heapAfter - heapBefore, translated ? 1 : 0,
                static_cast<long long>(std::chrono::nanoseconds(firstUseEnd - firstUse).count()));
    return 0;
}
