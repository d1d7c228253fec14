#!/usr/bin/env bash
# Builds the Debian packages, installs them with apt-get as a user would, builds
# the example clients against the installed packages with find_package(Tesmara6)
# and the first with pkg-config tesmara6, runs them, the command and the example
# app on the QML module, and removes the packages again (purged) unless they
# were installed before. Needs root or sudo.
#
#   examples/check-package.sh [BUILD_DIR]     (default: build-package)
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build-package}
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
packages=(libtesmara6 libtesmara6-dev tesmara)
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
export FENRO5TESMARA_NO_DOWNLOAD=1 LC_ALL=C LANGUAGE=
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

# The QML module is built, and packaged, where Qt Quick's development files are.
if dpkg-query -W -f='${Status}' qt6-declarative-dev 2>/dev/null | grep -q "install ok installed"; then
    packages+=(qml6-module-tesmara)
fi

installed_before=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && installed_before+=("$package")
done
cleanup() {
    rm -rf "$work"
    if [ ${#installed_before[@]} -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq "${packages[@]}" >/dev/null || true
    fi
}
trap cleanup EXIT

expect() { # expect NAME EXPECTED COMMAND...
    local name=$1 expected=$2 output
    shift 2
    output=$("$@")
    if [ "$output" != "$expected" ]; then
        echo "check-package: $name printed '$output' instead of '$expected'" >&2
        exit 1
    fi
    echo "check-package: $name: $output"
}

# Debian's folders, lib/<arch> among them, come with the prefix /usr.
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/*.deb)
[ ${#debs[@]} -eq ${#packages[@]} ] || { echo "check-package: expected ${#packages[@]} packages, got: ${debs[*]}" >&2; exit 1; }
for deb in "${debs[@]}"; do
    echo "check-package: built $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version): $(basename "$deb")"
done

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${debs[@]/#/./}" >/dev/null

cmake -S examples -B "$work/cmake" "${generator[@]}" >/dev/null
cmake --build "$work/cmake" >/dev/null
expect "find_package(Tesmara6) client" "3.10686 miles" "$work/cmake/client"
expect "find_package(Tesmara6) query client" "96.52 centimeters" "$work/cmake/query" "3 ft 2 in to cm"

# shellcheck disable=SC2046 # the flags are meant to be split
c++ -std=c++17 -o "$work/client-pkgconfig" examples/client.cpp $(pkg-config --cflags --libs tesmara6)
expect "pkg-config tesmara6 client" "3.10686 miles" "$work/client-pkgconfig"

expect "installed command" "3.10686 miles" tesmara 5 km mi
# The download lives in a module that the library loads on demand; the library
# itself must not need Qt Network.
module=$(dpkg -L libtesmara6 | grep '/tesmara6/tesmara6-network\.so$') \
    || { echo "check-package: libtesmara6 lacks the network module" >&2; exit 1; }
if ldd "$module" | grep -q "not found"; then
    echo "check-package: the network module misses libraries: $(ldd "$module" | grep "not found")" >&2
    exit 1
fi
if ldd "$(dpkg -L libtesmara6 | grep '/libtesmara6\.so\.6$')" | grep -q libQt6Network; then
    echo "check-package: libtesmara6 links Qt Network" >&2
    exit 1
fi
echo "check-package: network module: $module"
# In a network namespace of its own, where nothing is up and nothing can leave,
# a download loads the module, finds no usable interface and says so.
if $sudo unshare -n true 2>/dev/null; then
    expect "download without a network" "tesmara: cannot update the exchange rates: no network interface is up" \
        sh -c "$sudo unshare -n env -u FENRO5TESMARA_NO_DOWNLOAD HOME='$work' XDG_DATA_HOME='$work/data' \
               tesmara --update-rates 2>&1 || true"
fi
if [[ " ${packages[*]} " == *" qml6-module-tesmara "* ]]; then
    # In Qt's own QML folder, where every app finds it without settings: the
    # example app, built on its own, imports it as it is.
    qmldir=$(dpkg -L qml6-module-tesmara | grep '/Tesmara/qmldir$')
    if [ "$qmldir" != "$(qtpaths6 --query QT_INSTALL_QML)/Tesmara/qmldir" ]; then
        echo "check-package: the QML module is not in Qt's QML folder: $qmldir" >&2
        exit 1
    fi
    cmake -S examples/quick -B "$work/quick" "${generator[@]}" >/dev/null
    cmake --build "$work/quick" >/dev/null
    mkdir -m 700 "$work/runtime"
    expect "QML example app" "result: 3.10686 miles" sh -c "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='$work/runtime' \
        '$work/quick/tesmara-converter' --query '5 km in mi' --screenshot '$work/screenshot.png' | head -n 1"
fi
expect "man page" "/usr/share/man/man1/tesmara.1" man -w tesmara
if ls po/*.po >/dev/null 2>&1; then
    for catalogue in po/*.po; do
        language=$(basename "$catalogue" .po)
        dpkg -L libtesmara6 | grep -qx "/usr/share/locale/$language/LC_MESSAGES/tesmara6.mo" \
            || { echo "check-package: libtesmara6 lacks the $language catalogue" >&2; exit 1; }
    done
    echo "check-package: catalogues: $(ls po/*.po | xargs -n1 basename | sed 's/\.po$//' | tr '\n' ' ')"
    for catalogue in po/tesmara/*.po; do
        language=$(basename "$catalogue" .po)
        dpkg -L tesmara | grep -qx "/usr/share/locale/$language/LC_MESSAGES/tesmara.mo" \
            || { echo "check-package: tesmara lacks the $language catalogue of its messages" >&2; exit 1; }
    done
fi
if [ -f po/de.po ]; then
    # gettext follows LANGUAGE only in a locale other than plain C.
    expect "German command" "3.10686 Meilen" env -u LC_ALL LANG=C.UTF-8 LANGUAGE=de tesmara 5 km mi
    expect "German message" "tesmara: unbekannte Einheit: wibble" \
        sh -c "env -u LC_ALL LANG=C.UTF-8 LANGUAGE=de tesmara 5 wibble 2>&1 || true"
fi
