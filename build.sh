#!/usr/bin/env bash
# Sets up a fresh Debian machine for this project, builds it, and then either
# runs the converter on an example or runs the test suite.
#
#   ./build.sh demo [AMOUNT UNIT [TARGET]]   build, then run tesmara (default: 5 km mi)
#   ./build.sh test                          build, then run every test through CTest
#   ./build.sh locales                       build, then run every test again with a private LOCPATH
#                                            of de_DE, fr_FR, ru_RU and ja_JP locales made in the build
#   ./build.sh sanitize                      AddressSanitizer + UndefinedBehaviorSanitizer build in
#                                            build-asan, then every test through CTest
#   ./build.sh sanitize-flags                the same sanitizers set only through CMAKE_CXX_FLAGS, as
#                                            distributions configure, in build-flags-asan: everything
#                                            built, then the tests of the module, library and command
#   ./build.sh clang                         build with Clang in build-clang, then every test through CTest
#   ./build.sh tsan                          ThreadSanitizer build in build-tsan, then the concurrency tests
#   ./build.sh fuzz [SECONDS]                libFuzzer targets (clang, ASan, UBSan) in build-fuzz, then
#                                            each target for SECONDS (default 60) from its seed corpus
#   ./build.sh bench [MIN_TIME]              Release build in build-bench, then each benchmark for
#                                            MIN_TIME seconds (default 0.01: a check that they run)
#   ./build.sh package                       API reference, the example client against an installed
#                                            tree, and the Debian packages installed and used
set -euo pipefail

cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

packages=(cmake ninja-build g++ pkg-config gettext locales qt6-base-dev libqt6network6 libssl3 openssl zlib1g-dev
          libbenchmark-dev clang libclang-rt-14-dev doxygen libicu-dev
          # UDUNITS-2, the peer that bench_expressions measures beside the expression reader.
          libudunits2-dev
          # The QML module, its tests (qmltestrunner is in the dev tools) and the example app.
          qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtqml qml6-module-qtqml-models
          qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-controls
          qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qtquick-window
          qml6-module-qttest fonts-dejavu-core)

# The tests that start threads of their own; the ThreadSanitizer build runs these.
# tst_registry is not among them: it waits for its threads with QThread::wait(),
# whose synchronisation happens inside the uninstrumented Qt library and so is
# invisible to ThreadSanitizer (tst_stress runs the same race on std::thread).
concurrency_tests=(tst_currencythreads tst_stress tst_valuelifetimes tst_unitstorage tst_messagecatalogue tst_preferredvalue
                   tst_conversion tst_formatting tst_localeformatting tst_unitexpression)

# The tests that load the network module, and use the shared library or the
# command as clients do; the build with sanitizers from CMAKE_CXX_FLAGS runs these.
client_tests=(tst_onlineupdate tst_baddownloads tst_command tst_relocatedinstall)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja "$@"
    cmake --build "$BUILD_DIR" --parallel "$JOBS"
}

# Every finding ends the process at once with a report and a failing status
# (an exit, not a signal, so that QtTest's crash handler does not step in). Qt
# itself is not instrumented; .ci/lsan.supp and .ci/tsan.supp say what of it is let
# through.
sanitizer_options() {
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
    export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/.ci/tsan.supp:print_suppressions=0"
    # A crash is reported by the sanitizer; no debugger is attached.
    export QTEST_DISABLE_STACK_DUMP=1
}

command=${1:-}
shift || true
case "$command" in
demo)
    install_missing_packages
    configure_and_build
    [ $# -gt 0 ] || set -- 5 km mi
    "$BUILD_DIR/tools/tesmara" "$@"
    ;;
test)
    install_missing_packages
    configure_and_build
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS"
    ;;
locales)
    install_missing_packages
    configure_and_build
    # Made from the sources of Debian's locales package into the build, never
    # into the system; the tests must pass with and without them.
    locale_dir="$PWD/$BUILD_DIR/locales"
    mkdir -p "$locale_dir"
    for locale in de_DE fr_FR ru_RU ja_JP; do
        [ -d "$locale_dir/$locale.UTF-8" ] || localedef -i "$locale" -f UTF-8 "$locale_dir/$locale.UTF-8"
    done
    LOCPATH="$locale_dir" ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS"
    ;;
sanitize)
    install_missing_packages
    BUILD_DIR=build-asan
    configure_and_build -DCMAKE_BUILD_TYPE=Debug -DTESMARA_SANITIZE=address,undefined,float-cast-overflow
    sanitizer_options
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS"
    ;;
sanitize-flags)
    install_missing_packages
    BUILD_DIR=build-flags-asan
    configure_and_build "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined"
    sanitizer_options
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" \
        -R "^($(IFS='|'; echo "${client_tests[*]}"))\$"
    ;;
clang)
    install_missing_packages
    BUILD_DIR=build-clang
    configure_and_build -DCMAKE_CXX_COMPILER=clang++
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS"
    ;;
tsan)
    install_missing_packages
    BUILD_DIR=build-tsan
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESMARA_SANITIZE=thread
    cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${concurrency_tests[@]}"
    sanitizer_options
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" \
        -R "^($(IFS='|'; echo "${concurrency_tests[*]}"))\$"
    ;;
fuzz)
    install_missing_packages
    seconds=${1:-60}
    BUILD_DIR=build-fuzz
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESMARA_BUILD_FUZZERS=ON -DTESMARA_SANITIZE=fuzzer-no-link,address,undefined,float-cast-overflow -DTESMARA_BUILD_TOOLS=OFF
    cmake --build "$BUILD_DIR" --parallel "$JOBS" --target tesmara_fuzzers
    sanitizer_options
    # Untranslated texts and C number formats, which the lookups target expects.
    export LC_ALL=C LANG=C LANGUAGE=
    for fuzzer in "$BUILD_DIR"/tests/fuzz/fuzz_*; do
        [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
        name=$(basename "$fuzzer")
        # New inputs go to the build's copy of the corpus; the committed seeds stay as they are.
        corpus="$BUILD_DIR/corpus/${name#fuzz_}"
        mkdir -p "$corpus"
        cp tests/fuzz/corpus/"${name#fuzz_}"/* "$corpus"/
        dictionary=tests/fuzz/${name#fuzz_}.dict
        dictionary_option=()
        [ -f "$dictionary" ] && dictionary_option=(-dict="$dictionary")
        echo "== $name for $seconds s"
        # A crash, leak, sanitizer report, timeout or excess memory stops it with a
        # failing status and leaves the input in build-fuzz/<target>-<kind>-<hash>.
        "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=16384 \
            -print_final_stats=1 -artifact_prefix="$BUILD_DIR/$name-" "${dictionary_option[@]}" "$corpus"
    done
    ;;
bench)
    install_missing_packages
    BUILD_DIR=build-bench
    configure_and_build -DCMAKE_BUILD_TYPE=Release -DTESMARA_BUILD_BENCHMARKS=ON
    # Each benchmark once, briefly, so that none can rot; timings are not checked here.
    min_time=${1:-0.01}
    benchmarks=(bench_startup bench_core bench_currency bench_fastpaths bench_threads bench_arrays bench_preferences
                bench_expressions)
    # The QML module's, where Qt Quick was found.
    [ -x "$BUILD_DIR/bench/bench_quick" ] && benchmarks+=(bench_quick)
    for benchmark in "${benchmarks[@]}"; do
        "$BUILD_DIR/bench/$benchmark" --benchmark_min_time="$min_time"
    done
    # Its run lasts 30 s when measured; 50 times the minimum time here (0.5 s in CI).
    "$BUILD_DIR/bench/bench_memory" --duration="$(awk -v t="$min_time" 'BEGIN { d = 50 * t; print (d < 30 ? d : 30) }')"
    ;;
package)
    install_missing_packages
    configure_and_build
    cmake --build "$BUILD_DIR" --target doc
    examples/check-installed.sh "$BUILD_DIR"
    examples/check-package.sh
    ;;
*)
    sed -n '2,20p' "$0"
    exit 2
    ;;
esac
