#!/bin/sh
# Fails when the shared library is marked STATIC_TLS: its thread-local data
# would then have to fit the little static TLS room that glibc keeps for
# libraries loaded after the program started, and a plugin that links it
# could fail to load. Exits 77, which CTest reads as skipped, where readelf
# is missing.
#
#   check-no-static-tls.sh READELF LIBRARY
readelf=$1
library=$2
command -v "$readelf" >/dev/null 2>&1 || { echo "no readelf to read the flags of $library"; exit 77; }
dynamic=$("$readelf" -d "$library") || exit 1
if printf '%s\n' "$dynamic" | grep -E '\(FLAGS\)' | grep -q STATIC_TLS; then
    echo "$library is marked STATIC_TLS:"
    printf '%s\n' "$dynamic" | grep -E '\(FLAGS\)'
    exit 1
fi
echo "$library has no static TLS"
