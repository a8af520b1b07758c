#!/bin/sh
# Three OKs with nothing edited on the heaviest sheet (the Main Server's, on
# a working copy an editor left and Corvale has not written), measured in
# this tree and in older ones side by side: the instructions of the OK steps
# alone (callgrind, collecting in OkStep only) and the process's peak
# resident memory (the median of five runs outside valgrind).
#
#   bench/sheet/compare-ok.sh [--lines=N] OLDER_TREE...
#
# An older tree is a worktree of another commit, e.g.
#   git worktree add /tmp/corvale-439d49e 439d49e
# It is built in its own build folder with this tree's SheetBench.cpp put in
# for the build (older ones lack --unwritten and --iterations) and taken out
# again, so nothing there changes. This tree is built in ./build.
set -eu

lines=30000
case "${1:-}" in
--lines=*) lines=${1#--lines=}; shift ;;
esac
here=$(cd "$(dirname "$0")/../.." && pwd)

build() {
    tree=$1
    if [ "$tree" != "$here" ]; then
        cp "$here/bench/sheet/SheetBench.cpp" "$tree/bench/sheet/SheetBench.cpp"
    fi
    status=0
    { cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
        cmake --build "$tree/build" --target bench_sheet corvale_data; } >"$tree/build.log" 2>&1 || status=$?
    if [ "$tree" != "$here" ]; then
        git -C "$tree" checkout -- bench/sheet/SheetBench.cpp
    fi
    if [ "$status" -ne 0 ]; then
        echo "compare-ok: the build of $tree failed; see $tree/build.log" >&2
        exit 1
    fi
    rm -f "$tree/build.log"
}

measure() {
    tree=$1
    bench="$tree/build/bench/bench_sheet"
    set -- --lines="$lines" --unwritten --iterations=3 --benchmark_filter=OkOnMainServerSheet
    out=$(mktemp)
    instructions=$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*OkStep*' \
        "$bench" "$@" 2>&1 | sed -n 's/.*Collected : //p')
    rm -f "$out"
    peaks=""
    for _ in 1 2 3 4 5; do
        peaks="$peaks $("$bench" "$@" 2>/dev/null | sed -n 's/.*peak_MB=\([0-9.]*\).*/\1/p')"
    done
    peak=$(echo "$peaks" | tr ' ' '\n' | sed '/^$/d' | sort -n | sed -n 3p)
    printf '%-12s %14s %10s\n' "$(git -C "$tree" rev-parse --short HEAD)" "$instructions" "$peak"
}

for tree in "$here" "$@"; do
    build "$(cd "$tree" && pwd)"
done
printf 'Three OKs, %s lines, nothing edited, working copy as an editor left it\n' "$lines"
printf '%-12s %14s %10s\n' commit instructions peak_MB
for tree in "$here" "$@"; do
    measure "$(cd "$tree" && pwd)"
done
