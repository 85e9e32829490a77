#!/bin/bash
# The launcher of every compile when ccache is there: ccache_relativo.sh
# <ccache> <compiler> <arguments>. CMake hands clang the header of a
# precompiled header, both where it is made and where it is used, as
# "-Xclang -include -Xclang <path>", which ccache does not see as a path and
# so hashes whole: no object that uses a precompiled header matched its twin
# of a clone in another folder. The path is in the build folder, where the
# compiler runs, so it is given relative to it.
ccache=$1
shift
args=()
for a in "$@"; do
    n=${#args[@]}
    if [ "$n" -ge 3 ] && [ "${args[n - 1]}" = -Xclang ] && [ "${args[n - 2]}" = -include ] &&
        [ "${args[n - 3]}" = -Xclang ] && [[ $a == "$PWD"/* ]]; then
        a=${a#"$PWD"/}
    fi
    args+=("$a")
done
exec "$ccache" "${args[@]}"
