// A program that starts a QCoreApplication and returns: the floor under a Qt
// program. Built once with Qt Core alone, once linked to the library as well,
// which loads it without using it, and once linked to the library but making
// no application object, as the command converts: the floor under the command.
#include <QCoreApplication>

#ifdef TESMARA_BENCH_WITH_LIBRARY
#include <tesmara/converter.h>
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char **argv)
{
#ifndef TESMARA_BENCH_WITHOUT_APPLICATION
    QCoreApplication app(argc, argv);
#endif
#ifdef TESMARA_BENCH_WITH_LIBRARY
    // Taken but not called, so that the linker keeps the library.
    const volatile auto categories = &Tesmara::Converter::categories;
    static_cast<void>(categories);
#endif
    return 0;
}
