#!/usr/bin/env bash
# Installs a build into a temporary prefix, builds the example client against
# that install twice, with CMake's find_package(Tesmara6) and with pkg-config
# tesmara6, and runs both and the installed command; checks that every
# translation catalogue is installed.
#
#   examples/check-installed.sh [BUILD_DIR]     (default: build, as ./build.sh leaves it)
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
export FENRO5TESMARA_NO_DOWNLOAD=1 LC_ALL=C LANGUAGE=
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

expect() { # expect NAME EXPECTED COMMAND...
    local name=$1 expected=$2 output
    shift 2
    output=$("$@")
    if [ "$output" != "$expected" ]; then
        echo "check-installed: $name printed '$output' instead of '$expected'" >&2
        exit 1
    fi
    echo "check-installed: $name: $output"
}

cmake --install "$build" --prefix "$prefix" >/dev/null
library=$(find "$prefix" -name libtesmara6.so -print -quit)
[ -n "$library" ] || { echo "check-installed: no libtesmara6.so under $prefix" >&2; exit 1; }
libdir=$(dirname "$library")
# Every catalogue of po/, a language with a territory (pt_BR) under that name.
languages=()
for catalogue in po/*.po; do
    language=$(basename "$catalogue" .po)
    [ -f "$prefix/share/locale/$language/LC_MESSAGES/tesmara6.mo" ] \
        || { echo "check-installed: the $language catalogue is not installed" >&2; exit 1; }
    languages+=("$language")
done
echo "check-installed: catalogues: ${languages[*]}"

cmake -S examples -B "$work/cmake" "${generator[@]}" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
expect "find_package(Tesmara6) client" "3.10686 miles" "$work/cmake/client"

export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046 # the flags are meant to be split
c++ -std=c++17 -o "$work/client-pkgconfig" examples/client.cpp $(pkg-config --cflags --libs tesmara6)
expect "pkg-config tesmara6 client" "3.10686 miles" env LD_LIBRARY_PATH="$libdir" "$work/client-pkgconfig"

if [ -x "$prefix/bin/tesmara" ]; then
    expect "installed command" "3.10686 miles" "$prefix/bin/tesmara" 5 km mi
fi
