#!/usr/bin/env bash
# Runs the README's install from source with a temporary prefix, prints where
# each part landed, moves the install to another folder, then builds the
# example client against the moved install twice, with CMake's
# find_package(Tesmara6) and with pkg-config tesmara6, and runs both and the
# installed command, in English and in German; checks that every translation
# catalogue is installed; with the QML module, the example app imports the
# moved module. What it prints must be what the
# README shows (for a build configured with the default prefix); it fails on
# any difference.
#
#   examples/check-installed.sh [BUILD_DIR]     (default: build, as ./build.sh leaves it)
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
moved=$work/moved
export FENRO5TESMARA_NO_DOWNLOAD=1 LC_ALL=C LANGUAGE=
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
printed=$work/printed

say() {
    echo "check-installed: $*" | tee -a "$printed"
}

expect() { # expect NAME EXPECTED COMMAND...
    local name=$1 expected=$2 output
    shift 2
    output=$("$@")
    if [ "$output" != "$expected" ]; then
        echo "check-installed: $name printed '$output' instead of '$expected'" >&2
        exit 1
    fi
    say "$name: $output"
}

installed() { # installed WHAT PATTERN: the one file below the prefix that matches
    local file
    file=$(cd "$prefix" && find . -path "./$2" -print -quit)
    [ -n "$file" ] || { echo "check-installed: no $1 ($2) under the prefix" >&2; exit 1; }
    say "$1: <prefix>/${file#./}"
}

say "cmake --install <build> --prefix <prefix>"
cmake --install "$build" --prefix "$prefix" >/dev/null
installed library '*/libtesmara6.so.6'
installed "network module" '*/tesmara6/tesmara6-network.so'
installed "German catalogue" 'share/locale/de/LC_MESSAGES/tesmara6.mo'
installed headers 'include/tesmara/converter.h'
installed "CMake package" '*/cmake/Tesmara6/Tesmara6Config.cmake'
installed "pkg-config file" '*/pkgconfig/tesmara6.pc'
installed command 'bin/tesmara'
# Every catalogue of po/, the library's and the command's, a language with a
# territory (pt_BR) under that name.
languages=()
for catalogue in po/*.po; do
    language=$(basename "$catalogue" .po)
    for domain in tesmara6 tesmara; do
        [ -f "$prefix/share/locale/$language/LC_MESSAGES/$domain.mo" ] \
            || { echo "check-installed: the $language catalogue of $domain is not installed" >&2; exit 1; }
    done
    languages+=("$language")
done
say "catalogues: ${languages[*]}"
qml_module=
if [ -f "$build/qml/Tesmara/qmldir" ]; then
    installed "QML module" '*/qml/Tesmara/qmldir'
    qml_module=$(cd "$prefix" && find . -path './*/qml/Tesmara/qmldir' -print -quit)
fi

# Everything below is found from where the files are now.
mv "$prefix" "$moved"
say "moved <prefix> to <moved>"
library=$(find "$moved" -name libtesmara6.so.6 -print -quit)
libdir=$(dirname "$library")

cmake -S examples -B "$work/cmake" "${generator[@]}" -DCMAKE_PREFIX_PATH="$moved" >/dev/null
cmake --build "$work/cmake" >/dev/null
expect "find_package(Tesmara6) client" "3.10686 miles" "$work/cmake/client"
expect "find_package(Tesmara6) query client" "96.52 centimeters" "$work/cmake/query" "3 ft 2 in to cm"

export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046 # the flags are meant to be split
c++ -std=c++17 -o "$work/client-pkgconfig" examples/client.cpp $(pkg-config --cflags --libs tesmara6)
expect "pkg-config tesmara6 client" "3.10686 miles" env LD_LIBRARY_PATH="$libdir" "$work/client-pkgconfig"
# shellcheck disable=SC2046
c++ -std=c++17 -o "$work/client-rpath" examples/client.cpp $(pkg-config --cflags --libs tesmara6) \
    -Wl,-rpath,"$(pkg-config --variable=libdir tesmara6)"
expect "pkg-config tesmara6 client with an rpath" "3.10686 miles" "$work/client-rpath"

expect "installed command" "3.10686 miles" "$moved/bin/tesmara" 5 km mi
expect "installed command in German" "3.10686 Meilen" \
    env -u LC_ALL LANG=C.UTF-8 LANGUAGE=de "$moved/bin/tesmara" 5 km mi

# The example app, built on its own, imports the moved module through
# QML_IMPORT_PATH, as any app does for a prefix other than /usr.
if [ -n "$qml_module" ]; then
    cmake -S examples/quick -B "$work/quick" "${generator[@]}" >/dev/null
    cmake --build "$work/quick" >/dev/null
    qml_import_path=$moved/$(dirname "$(dirname "${qml_module#./}")")
    mkdir -m 700 "$work/runtime"
    expect "QML example app" "result: 3.10686 miles" sh -c "QML_IMPORT_PATH='$qml_import_path' \
        QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='$work/runtime' '$work/quick/tesmara-converter' \
        --query '5 km in mi' --screenshot '$work/screenshot.png' | head -n 1"
fi

# The README's copy of this output: the lines after "$ examples/check-installed.sh".
readme=$(awk '/^\$ examples\/check-installed.sh/ { shown = 1; next } shown && /^```/ { exit } shown' README.md)
if [ "$readme" != "$(cat "$printed")" ]; then
    echo "check-installed: the README shows another output:" >&2
    diff <(echo "$readme") "$printed" >&2 || true
    exit 1
fi
