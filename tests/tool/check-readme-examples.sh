#!/usr/bin/env bash
# Runs every example of the command that the README shows and fails when one
# prints anything else. An example is a fenced block of lines "$ tesmara ..."
# (after settings such as LANGUAGE=de), each followed by its output, standard
# error and standard output as they come; "$ echo $?" shows the status of the
# command before it, and a line "..." stands for any lines of output. Each
# block runs in a home of its own, without exchange rates, with downloads
# forbidden, in an English C.UTF-8 environment; the commands of one block
# share that home. A glibc locale that a block names (LC_ALL=de_DE.UTF-8) is
# made for it in a folder of its own (LOCPATH), so that no locale of the
# system counts. A block that needs the network or a rate cache says so in a
# comment just before it, which the README does not show:
#
#   <!-- readme-check: skip (downloads the rates) -->
#
# and is left out, as is a block whose locale cannot be made here.
#
#   check-readme-examples.sh COMMAND README
set -uo pipefail

command=$1
readme=$2
bin=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$bin" "$work"' EXIT
ln -s "$command" "$bin/tesmara"
locales=$work/locales
mkdir -p "$locales"
failures=0
checked=0
# What the environment says to the sanitizers goes through.
passed=()
for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
    [ -n "${!variable:-}" ] && passed+=("$variable=${!variable}")
done

# The settings before the command name: "LANGUAGE=de tesmara 5 km" gives "tesmara".
command_name() {
    local word
    for word in $1; do
        [[ $word == *=* ]] || { echo "$word"; return; }
    done
}

# Makes each locale that the line names; fails when one cannot be made.
make_locales() {
    local locale
    for locale in $(grep -oE '[a-z]{2,3}_[A-Z]{2}\.UTF-8' <<<"$1" | sort -u); do
        [ -d "$locales/$locale" ] && continue
        localedef -i "${locale%.UTF-8}" -f UTF-8 "$locales/$locale" >/dev/null 2>&1 || return 1
    done
}

# True when the actual output (file $1) is the expected one (file $2), in
# which a line "..." stands for any lines.
matches() {
    awk -v actual="$1" -v expected="$2" '
        BEGIN {
            while ((getline line < actual) > 0) a[++m] = line
            while ((getline line < expected) > 0) e[++n] = line
            # The runs of lines between the "..." lines, and whether each is anchored.
            runs = 1; first[1] = 1
            for (i = 1; i <= n; i++) {
                if (e[i] ~ /^[ \t]*\.\.\.[ \t]*$/) { last[runs] = i - 1; first[++runs] = i + 1 }
            }
            last[runs] = n
            at = 1
            for (r = 1; r <= runs; r++) {
                size = last[r] - first[r] + 1
                if (r == runs && runs > 1 && size == 0) exit 0           # ends in "...": any rest
                if (r == runs) {                                          # the last run ends the output
                    start = m - size + 1
                    if (start < at || (runs == 1 && start != 1)) exit 1
                    for (k = 0; k < size; k++) if (a[start + k] != e[first[r] + k]) exit 1
                    exit 0
                }
                found = 0
                for (start = at; start + size - 1 <= m && !found; start++) {
                    same = 1
                    for (k = 0; k < size && same; k++) same = a[start + k] == e[first[r] + k]
                    if (same) found = start
                    if (r == 1) break                                     # the first run begins the output
                }
                if (!found) exit 1
                at = found + size
            }
        }'
}

# Runs the commands of one block, each against the lines that follow it.
run_block() {
    local -a lines=("$@")
    local home status=0 i j line expected output
    home=$(mktemp -d "$work/home.XXXXXX")
    for ((i = 0; i < ${#lines[@]}; i++)); do
        line=${lines[i]}
        [[ $line == '$ '* ]] || continue
        expected=$work/expected
        : >"$expected"
        for ((j = i + 1; j < ${#lines[@]}; j++)); do
            [[ ${lines[j]} == '$ '* ]] && break
            printf '%s\n' "${lines[j]}" >>"$expected"
        done
        if [ "$line" = '$ echo $?' ]; then
            output=$status
        else
            output=$(cd "$home" && env -i PATH="$bin:/usr/bin:/bin" HOME="$home" XDG_DATA_HOME="$home/data" \
                XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" LANG=C.UTF-8 LOCPATH="$locales" \
                FENRO5TESMARA_NO_DOWNLOAD=1 TZ=UTC "${passed[@]}" bash -c "${line#\$ }" 2>&1)
            status=$?
        fi
        printf '%s\n' "$output" >"$work/actual"
        [ -n "$output" ] || : >"$work/actual"
        checked=$((checked + 1))
        if ! matches "$work/actual" "$expected"; then
            echo "FAIL: $line"
            echo "  the README shows:"
            sed 's/^/    /' "$expected"
            echo "  the command printed:"
            sed 's/^/    /' "$work/actual"
            failures=$((failures + 1))
        fi
    done
}

# Checks the block if it is one of the command's examples.
check_block() {
    local skip=$1
    shift
    local line name examples=0
    for line in "$@"; do
        [[ $line == '$ '* ]] || continue
        [ "$line" = '$ echo $?' ] && continue
        name=$(command_name "${line#\$ }")
        [ "$name" = tesmara ] || return 0 # an example of another program
        examples=$((examples + 1))
    done
    [ "$examples" -gt 0 ] || return 0
    if [ -n "$skip" ]; then
        echo "skipped ($skip): ${*:1:1}"
        return 0
    fi
    for line in "$@"; do
        if [[ $line == '$ '* ]] && ! make_locales "$line"; then
            echo "skipped (its locale cannot be made here): $line"
            return 0
        fi
    done
    run_block "$@"
}

skip_mark='^<!-- readme-check: skip \((.*)\) -->$'
in_block=0
skip=
block=()
while IFS= read -r line; do
    if [ "$in_block" = 0 ]; then
        if [[ $line =~ $skip_mark ]]; then
            skip=${BASH_REMATCH[1]}
        elif [[ $line == '```'* ]]; then
            in_block=1
            block=()
        fi
    elif [[ $line == '```'* ]]; then
        check_block "$skip" "${block[@]}"
        in_block=0
        skip=
    else
        block+=("$line")
    fi
done <"$readme"

echo "$checked lines of the README's examples checked, $failures failed"
[ "$failures" -eq 0 ] && [ "$checked" -gt 0 ]
