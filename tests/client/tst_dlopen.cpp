// A host that loads plugins with dlopen, as launchers, desktop shells and
// scripting languages do, and that knows nothing of the library. It loads a
// plugin that links the library, has it convert and format a value in German,
// unloads it, and does it all again: the library must load into a running
// process, and go with the plugin so that the next round loads it afresh.
// Built with the sanitizers, it runs under them too.
#include <dlfcn.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{

using Convert = int (*)(char *text, int size);

constexpr int Rounds = 4;
constexpr const char *Expected = "3,10686 Meilen, Länge";

bool runRound(int round)
{
    void *plugin = dlopen(TESMARA_TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        std::fprintf(stderr, "round %d: %s\n", round, dlerror());
        return false;
    }
    const auto convert = reinterpret_cast<Convert>(dlsym(plugin, "tesmaraTestConvert"));
    if (!convert) {
        std::fprintf(stderr, "round %d: %s\n", round, dlerror());
        return false;
    }
    // On a thread of its own that ends before the unload, as a host's worker
    // would: the library's per-thread data goes with the thread, and then
    // nothing keeps the library loaded.
    char text[128] = {};
    int length = -1;
    std::thread worker([&] { length = convert(text, int(sizeof text)); });
    worker.join();
    const bool converted = length >= 0 && std::strcmp(text, Expected) == 0;
    if (!converted)
        std::fprintf(stderr, "round %d: the plugin wrote \"%s\" instead of \"%s\"\n", round, text, Expected);

    if (dlclose(plugin) != 0) {
        std::fprintf(stderr, "round %d: %s\n", round, dlerror());
        return false;
    }
#ifdef __GLIBC__
    // glibc unloads what nothing uses any more (musl, for one, never unloads).
    if (void *library = dlopen(TESMARA_LIBRARY_SONAME, RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(library);
        std::fprintf(stderr, "round %d: %s stayed loaded without the plugin\n", round, TESMARA_LIBRARY_SONAME);
        return false;
    }
#endif
    return converted;
}

} // namespace

int main()
{
    // Qt Core, and what it links, stays loaded, as in a host that has loaded
    // other Qt plugins: it is not made to be unloaded (the OpenMP runtime
    // behind its hashing leaks a little at every load).
    if (!dlopen(TESMARA_QT_CORE, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    // The environment is a German user's. glibc may lack the German locale;
    // its C.UTF-8 is then enough for gettext to follow LANGUAGE. Qt takes the
    // number format from LC_ALL itself.
    if (!std::setlocale(LC_ALL, ""))
        std::setlocale(LC_ALL, "C.UTF-8");
    for (int round = 1; round <= Rounds; ++round) {
        if (!runRound(round))
            return 1;
    }
    std::printf("%d rounds of loading, converting and unloading: \"%s\" each time\n", Rounds, Expected);
    return 0;
}
