// Formatting at the edges of a process's life, in a translated language both
// by the process and by QLocale: from an atexit handler (which runs after the
// main thread's thread-locals are destroyed), from a static object's
// destructor, and from the destructor of a thread-local of a thread that is
// ending. The sanitizers catch a read of anything destroyed on the way; the
// texts must be those the same calls give in main. No QtTest: its main
// returns before any of these run, so a mismatch ends the process with
// status 1 itself.
#include <tesmara/value.h>

#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace
{

QString expected;

QString formatted()
{
    const Tesmara::Value value(2.5, QStringLiteral("km"));
    return value.toString() + u'|' + value.toString(QLocale(QStringLiteral("fr"))) + u'|'
        + value.toSymbolString(QLocale(QStringLiteral("ru"))) + u'|' + value.unit().description();
}

void check(const char *where)
{
    const QString text = formatted();
    if (text != expected) {
        std::fprintf(stderr, "%s: \"%s\", not \"%s\"\n", where, qUtf8Printable(text), qUtf8Printable(expected));
        _exit(1);
    }
}

struct FormatsWhenDestroyed {
    const char *where;
    ~FormatsWhenDestroyed() { check(where); }
};

// Made before main, destroyed after the atexit handler that main registers.
FormatsWhenDestroyed atStaticDestruction{"static destructor"};

} // namespace

int main()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LANGUAGE", "de", 1);
    expected = formatted();
    if (!expected.startsWith(QStringLiteral("2.5 Kilometer|2,5\u00a0kilom\u00e8tres|2,5\u00a0\u043a\u043c|"))) {
        std::fprintf(stderr, "no German, French or Russian catalogue: \"%s\"\n", qUtf8Printable(expected));
        return 1;
    }
    std::atexit([] { check("atexit handler"); });
    std::thread([] {
        check("thread");
        thread_local FormatsWhenDestroyed atThreadEnd{"thread-local destructor"};
        check(atThreadEnd.where);
    }).join();
    return 0;
}
