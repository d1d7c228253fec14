#!/bin/sh
# Fails when the shared library exports a symbol outside its API, such as an
# instance of a std:: or Qt template: the API is namespace Tesmara with the
# vtables, type information and thunks of its classes, which Qt's meta-objects
# and casts need (src/tesmara6.map). The names are checked as mangled, which
# every nm lists alike; c++filt, where there is one, makes the report
# readable. Exits 77, which CTest reads as skipped, where nm is missing.
#
#   check-exports.sh NM LIBRARY
nm=$1
library=$2
command -v "$nm" >/dev/null 2>&1 || { echo "no nm to list the symbols of $library"; exit 77; }
listing=$("$nm" -D --defined-only "$library") || exit 1
# "<address> <type> <name>[@[@]<version>]" to the name.
names=$(printf '%s\n' "$listing" | sed -e 's/^[0-9a-fA-F]* [A-Za-z] //' -e 's/@@*[A-Za-z0-9_.]*$//')
readable() {
    if command -v c++filt >/dev/null 2>&1; then c++filt; else cat; fi
}
# Tesmara::Converter::Converter()
if ! printf '%s\n' "$names" | grep -qx '_ZN7Tesmara9ConverterC[12]Ev'; then
    echo "$library exports no Tesmara::Converter::Converter(); nm listed:"
    printf '%s\n' "$listing"
    exit 1
fi
# Constructors that only the library calls stay inside it:
# Tesmara::UpdateJob::UpdateJob(), Tesmara::ExchangeRateNotifier::ExchangeRateNotifier().
internal=$(printf '%s\n' "$names" | grep -E '^_ZN7Tesmara(9UpdateJob|20ExchangeRateNotifier)C[12]Ev$')
if [ -n "$internal" ]; then
    echo "$library exports constructors that only the library may call:"
    printf '%s\n' "$internal" | readable
    exit 1
fi
# Members of Tesmara (const ones too); typeinfo, its name and vtables of its
# classes; non-virtual thunks to their functions; the version node.
api='^(_ZNK?7Tesmara|_ZT[ISV]N7Tesmara|_ZThn[0-9]+_NK?7Tesmara|TESMARA_[0-9]+$)'
others=$(printf '%s\n' "$names" | grep -Ev "$api")
if [ -n "$others" ]; then
    echo "$library exports symbols outside its API:"
    printf '%s\n' "$others" | readable
    exit 1
fi
echo "$library exports $(printf '%s\n' "$names" | wc -l) symbols, all of its API"
