#include "numbersymbols_p.h"

#include "../core/coarseclock_p.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>

#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Qt announces no change of its default locale, and each QLocale made in
// Qt 6.4 takes a lock of the whole process and counts the default's data:
// formatting on many threads would wait on those two cache lines. So each
// thread keeps the symbols it last read, and reads the default again only
// when it may have changed for that thread. What a thread keeps is plain
// data without a destructor, so that formatting stays safe in atexit
// handlers, static destructors and threads whose thread-locals are gone.

namespace Tesmara
{

namespace
{

// The thread on which Qt lets a program change the default locale once other
// threads run: the process's first one, where Qt applications live.
bool isMainThread()
{
#ifdef __linux__
    return ::syscall(SYS_gettid) == ::getpid();
#else
    const QCoreApplication *application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
#endif
}

// A number that changes at each tick of the coarse clock, and never faster
// than once a millisecond.
std::int64_t clockTick()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(CoarseClock::now().time_since_epoch()).count();
}

NumberSymbols read(const QLocale &locale)
{
    NumberSymbols symbols;
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    symbols.zero = zero.isEmpty() ? U'0' : char32_t(zero.first());
    symbols.decimalPoint = locale.decimalPoint();
    symbols.minus = locale.negativeSign();
    symbols.plus = locale.positiveSign();
    symbols.plainDigits = symbols.zero == U'0';
    symbols.plainPoint = symbols.decimalPoint == u".";
    symbols.plainMinus = symbols.minus == u"-";
    symbols.plainPlus = symbols.plus == u"+";
    symbols.plain = symbols.plainDigits && symbols.plainPoint && symbols.plainMinus && symbols.plainPlus;
    return symbols;
}

// The symbols read so far, pushed in front and never changed or freed.
// By the locale's data: QLocale::system() has the symbols of the
// environment, another locale of the same codes CLDR's.
struct Entry {
    QLocale locale;
    NumberSymbols symbols;
    Entry *next;
};
std::atomic<Entry *> entries{nullptr};

// Constant-initialised; the symbols are freed when the library goes, after
// its clients' static objects and exit handlers (as in languages.cpp).
std::mutex entriesLock;
struct FreedWithTheLibrary {
    ~FreedWithTheLibrary()
    {
        for (Entry *entry = entries.exchange(nullptr); entry;) {
            Entry *next = entry->next;
            delete entry;
            entry = next;
        }
    }
} freedWithTheLibrary;

const NumberSymbols *find(const QLocale &locale)
{
    for (const Entry *entry = entries.load(std::memory_order_acquire); entry; entry = entry->next) {
        if (entry->locale == locale)
            return &entry->symbols;
    }
    return nullptr;
}

// What a thread keeps of the default locale.
struct Snapshot {
    std::int64_t tick;
    const NumberSymbols *symbols;
    // 0 until known, then 1 on the main thread and -1 on any other.
    signed char mainThread;
};

} // namespace

const NumberSymbols &numberSymbols(const QLocale &locale)
{
    if (const NumberSymbols *known = find(locale))
        return *known;
    const std::lock_guard<std::mutex> guard(entriesLock);
    if (const NumberSymbols *known = find(locale))
        return *known;
    auto *entry = new Entry{locale, read(locale), entries.load(std::memory_order_relaxed)};
    entries.store(entry, std::memory_order_release);
    return entry->symbols;
}

// Set as the process ends, before Qt destroys its default locale: the
// default's symbols then, which formatting in later exit handlers and static
// destructors uses instead of a QLocale that may be gone.
static std::atomic<const NumberSymbols *> symbolsAtExit{nullptr};

static void freezeAtExit()
{
    symbolsAtExit.store(&numberSymbols(QLocale()), std::memory_order_release);
}

const NumberSymbols &currentNumberSymbols()
{
    if (const NumberSymbols *frozen = symbolsAtExit.load(std::memory_order_acquire))
        return *frozen;
    // The handler is registered after Qt made its default locale, so it runs
    // before Qt destroys it: exit handlers run in the reverse order.
    static const bool watchingExit = [] {
        const QLocale made;
        static_cast<void>(made);
        return std::atexit(freezeAtExit) == 0;
    }();
    static_cast<void>(watchingExit);
    // Zero-initialised: no constructor and no destructor run for it.
    thread_local Snapshot snapshot;
    if (snapshot.mainThread == 0)
        snapshot.mainThread = isMainThread() ? 1 : -1;
    if (snapshot.symbols && snapshot.mainThread < 0) {
        const std::int64_t tick = clockTick();
        if (tick == snapshot.tick)
            return *snapshot.symbols;
        snapshot.tick = tick;
    }
    snapshot.symbols = &numberSymbols(QLocale());
    return *snapshot.symbols;
}

} // namespace Tesmara
