#!/bin/sh
# Fails when a file that is installed holds a path of the source or the build
# tree, as the debug information and __FILE__ would without -ffile-prefix-map.
#
#   check-no-build-paths.sh FILE PATH...
file=$1
shift
for path in "$@"; do
    if grep -F -a -q -e "$path" "$file"; then
        echo "$file holds the path $path:"
        grep -F -a -o -e "$path[^[:cntrl:]]*" "$file" | sort -u | head -n 5
        exit 1
    fi
done
echo "$file holds no path of $*"
