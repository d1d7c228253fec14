#include "numbersymbols_p.h"

#include "coarseclock_p.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <chrono>
#include <cstdint>
#include <ctime>

#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Qt announces no change of its default locale, and each QLocale made in
// Qt 6.4 takes a lock of the whole process and counts the default's data:
// formatting on many threads would wait on those two cache lines. So each
// thread keeps the locale it last read with its symbols, and reads the default
// again only when it may have changed for that thread.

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

class Snapshot
{
public:
    const NumberSymbols &current()
    {
        if (!m_readAtEveryCall) {
            const std::int64_t tick = clockTick();
            if (tick == m_tick)
                return m_symbols;
            m_tick = tick;
        }
        const QLocale locale;
        if (locale != m_locale)
            read(locale);
        return m_symbols;
    }

private:
    void read(const QLocale &locale)
    {
        m_locale = locale;
        const QList<uint> zero = locale.zeroDigit().toUcs4();
        m_symbols.zero = zero.isEmpty() ? U'0' : char32_t(zero.first());
        m_symbols.decimalPoint = locale.decimalPoint();
        m_symbols.minus = locale.negativeSign();
        m_symbols.plus = locale.positiveSign();
        m_symbols.plain = m_symbols.zero == U'0' && m_symbols.decimalPoint == u"." && m_symbols.minus == u"-"
            && m_symbols.plus == u"+";
    }

    const bool m_readAtEveryCall = isMainThread();
    std::int64_t m_tick = -1;
    QLocale m_locale = QLocale::c();
    NumberSymbols m_symbols;
};

} // namespace

const NumberSymbols &currentNumberSymbols()
{
    thread_local Snapshot snapshot;
    return snapshot.current();
}

} // namespace Tesmara
