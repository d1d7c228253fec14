// A program that starts a QCoreApplication and returns: the floor under the
// command-line converter. Built once with Qt Core alone and once linked to
// the library as well, which loads it (and Qt Network) without using it.
#include <QCoreApplication>

#ifdef TESMARA_BENCH_WITH_LIBRARY
#include <tesmara/converter.h>
#endif

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef TESMARA_BENCH_WITH_LIBRARY
    // Taken but not called, so that the linker keeps the library.
    const volatile auto categories = &Tesmara::Converter::categories;
    static_cast<void>(categories);
#endif
    return 0;
}
