#!/bin/sh
# The heaviest sheet (the Main Server's) measured in this tree and in older
# ones side by side, each step counted alone (callgrind, collecting in that
# step's function only) and the process's peak resident memory (the median
# of five runs outside valgrind):
#   ok      three OKs with nothing edited, on a working copy an editor left
#           and Corvale has not written (--unwritten)
#   edit    three OKs, each with one edit (--edit: the ServerAdmin box)
#   select  three selections of the Main Server node
#   open    three openings of the sheet, every page shown
#
#   bench/sheet/compare-ok.sh [--lines=N] OLDER_TREE...
#
# An older tree is a worktree of another commit, e.g.
#   git worktree add /tmp/corvale-439d49e 439d49e
# It is built in its own build folder with this tree's SheetBench.cpp put in
# for the build (older ones lack its options) and taken out again, so nothing
# there changes. This tree is built in ./build. Builds run JOBS jobs (3).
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
        cmake --build "$tree/build" --parallel "${JOBS:-3}" --target bench_sheet corvale_data; } \
        >"$tree/build.log" 2>&1 || status=$?
    if [ "$tree" != "$here" ]; then
        git -C "$tree" checkout -- bench/sheet/SheetBench.cpp
    fi
    if [ "$status" -ne 0 ]; then
        echo "compare-ok: the build of $tree failed; see $tree/build.log" >&2
        exit 1
    fi
    rm -f "$tree/build.log"
}

# instructions BENCH STEP BENCHMARK [OPTION...]: the instructions of STEP's
# function over three runs of BENCHMARK.
instructions() {
    bench=$1 step=$2 benchmark=$3
    shift 3
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*${step}*" \
        "$bench" --lines="$lines" --iterations=3 --benchmark_filter="$benchmark" "$@" 2>&1 |
        sed -n 's/.*Collected : //p'
    rm -f "$out"
}

# peak BENCH BENCHMARK [OPTION...]: the median peak of five runs, in MB.
peak() {
    bench=$1 benchmark=$2
    shift 2
    peaks=""
    for _ in 1 2 3 4 5; do
        peaks="$peaks $("$bench" --lines="$lines" --iterations=3 --benchmark_filter="$benchmark" "$@" 2>/dev/null |
            sed -n 's/.*peak_MB=\([0-9.]*\).*/\1/p')"
    done
    echo "$peaks" | tr ' ' '\n' | sed '/^$/d' | sort -n | sed -n 3p
}

measure() {
    tree=$1
    bench="$tree/build/bench/bench_sheet"
    printf '%-9s %12s %8s %12s %8s %12s %12s %8s\n' "$(git -C "$tree" rev-parse --short HEAD)" \
        "$(instructions "$bench" OkStep OkOnMainServerSheet --unwritten)" \
        "$(peak "$bench" OkOnMainServerSheet --unwritten)" \
        "$(instructions "$bench" OkStep OkOnMainServerSheet --edit)" \
        "$(peak "$bench" OkOnMainServerSheet --edit)" \
        "$(instructions "$bench" SelectStep SelectMainServerNode)" \
        "$(instructions "$bench" OpenStep OpenMainServerSheet)" \
        "$(peak "$bench" OpenMainServerSheet)"
}

for tree in "$here" "$@"; do
    build "$(cd "$tree" && pwd)"
done
printf 'Main Server sheet, %s lines: instructions of three steps each, peak resident MB\n' "$lines"
printf '%-9s %12s %8s %12s %8s %12s %12s %8s\n' commit ok ok_MB edit edit_MB select open open_MB
for tree in "$here" "$@"; do
    measure "$(cd "$tree" && pwd)"
done
