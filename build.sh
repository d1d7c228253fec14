#!/usr/bin/env bash
# Sets up a fresh Debian machine for this project, builds it, and then either
# runs the converter on an example or runs the test suite.
#
#   ./build.sh demo [AMOUNT UNIT [TARGET]]   build, then run tesmara (default: 5 km mi)
#   ./build.sh test                          build, then run every test through CTest
set -euo pipefail

cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

packages=(cmake ninja-build g++ pkg-config gettext qt6-base-dev libqt6network6 libssl3 openssl
          libbenchmark-dev clang libclang-rt-14-dev doxygen)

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
*)
    sed -n '2,7p' "$0"
    exit 2
    ;;
esac
