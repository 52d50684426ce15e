#!/usr/bin/env bash
# Builds bench/reader_threads_bench.cpp twice, against the runner of this tree and against
# the runner of an older commit (default: the last one before the reader threads), and
# runs them side by side. Usage: bench/reader_threads_bench.sh [OLD_COMMIT] [-- OPTIONS]
# The child is the tests' helper_write_streams from build/app, or from build/asan (the
# helpers are built without the sanitizers), or the one HELPER names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=${1:-0bc011e}
shift || true
[ "${1:-}" = "--" ] && shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
helper=${HELPER:-$root/build/app/bin/helper_write_streams}
[ -x "$helper" ] || helper="$root/build/asan/bin/helper_write_streams"
[ -x "$helper" ] || { echo "build helper_write_streams first (scripts/build app)" >&2; exit 2; }

build() { # SOURCE_ROOT OUTPUT
    local src=$1/src/ConsoleRedirect
    local files=()
    for f in "$src"/*.cpp; do
        case "$f" in *.windows.cpp|*/DetachedStart*) continue ;; esac
        files+=("$f")
    done
    g++ -std=c++17 -O2 -pthread -DHELPER_WRITE_STREAMS="\"$helper\"" \
        -I"$src" -I"$src/internal" -I"$1/src/system" \
        "$root/bench/reader_threads_bench.cpp" "${files[@]}" -o "$2"
}

mkdir "$work/old"
git -C "$root" archive "$old" src | tar -x -C "$work/old"
build "$work/old" "$work/old_runner" &
build "$root" "$work/new_runner"
wait
"$work/new_runner" --contender "$work/old_runner" "$@"
