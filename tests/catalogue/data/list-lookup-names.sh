#!/bin/sh
# Prints every name that finds a unit within its category, in English, German
# and French, as the test build of the command in a build tree lists them:
# one "language<TAB>category id<TAB>unit id<TAB>name" a line, sorted bytewise.
# lookup-names-before.txt was made with it from a build of the catalogue before
# the alternative names and the units of everyday spellings came in, and
# lookup-names-before-expected-units.txt from a build before the units people
# expect (furlong, month, pace, ...) and their names came in, and
# lookup-names-before-data-rates.txt from a build before the data rates, flows,
# torques and BTU per hour came in (their categories are beyond those listed;
# BTU per hour's lines, unit 10027, left out):
#   tests/catalogue/data/list-lookup-names.sh build > tests/catalogue/data/lookup-names-before.txt
# Needs jq.
set -eu
build=${1:?usage: list-lookup-names.sh BUILD_DIR}
command="$build/tests/tool/tesmara-testing"
for language in en de fr; do
    for category in $(seq 0 25); do
        # The untranslated catalogue is the one of the C locale.
        [ "$language" = en ] && messages= || messages=$language
        TESMARA_TEST_LOCALEDIR="$build/locale" FENRO5TESMARA_NO_DOWNLOAD=1 LC_ALL=C.UTF-8 LANGUAGE="$messages" \
            "$command" --json --units "$category" |
            jq -r --arg language "$language" \
                '.category.id as $category | .units[] | .id as $unit | .names[] | "\($language)\t\($category)\t\($unit)\t\(.)"'
    done
done | LC_ALL=C sort
