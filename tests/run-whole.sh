#!/usr/bin/env bash
# Runs every test binary of a build once in one process, from a folder outside the source tree and without the
# variables CTest sets: a binary must find its data and keep its cases apart by itself. With --shuffle the cases run
# in a random order (the seed is printed with a failure); with --both each binary runs twice, in order and shuffled.
# The runs share one pool of JOBS processes, the largest binaries first, so that the longest runs start at once
# and the short ones fill the other cores around them instead of each pass waiting for its slowest binary.
# --skip PATTERNS leaves out the cases a negative --gtest_filter names (PATTERNS: gtest patterns joined by ':');
# --skip-shuffled PATTERNS leaves out more cases from the shuffled runs only.
# usage: tests/run-whole.sh [--shuffle|--both] [--skip PATTERNS] [--skip-shuffled PATTERNS] BUILD_DIR [JOBS]
set -uo pipefail
usage="usage: run-whole.sh [--shuffle|--both] [--skip PATTERNS] [--skip-shuffled PATTERNS] BUILD_DIR [JOBS]"
orders=(in-order)
case "${1:-}" in
    --shuffle) orders=(shuffled); shift ;;
    --both) orders=(in-order shuffled); shift ;;
esac
export WHOLE_SKIP= WHOLE_SKIP_SHUFFLED=
while [ "${1:-}" = "--skip" ] || [ "${1:-}" = "--skip-shuffled" ]; do
    if [ "$1" = "--skip" ]; then WHOLE_SKIP=${2:?$usage}; else WHOLE_SKIP_SHUFFLED=${2:?$usage}; fi
    shift 2
done
build=$(cd "${1:?$usage}" && pwd)
jobs=${2:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
    local bin=$1 order=$2 work=$3 name seed=$((RANDOM % 100000 + 1)) flags=() skip=$WHOLE_SKIP
    name=$(basename "$bin")
    if [ "$order" = shuffled ]; then
        flags=(--gtest_shuffle)
        [ -n "$WHOLE_SKIP_SHUFFLED" ] && skip=${skip:+$skip:}$WHOLE_SKIP_SHUFFLED
    fi
    [ -n "$skip" ] && flags+=("--gtest_filter=-$skip")
    local dir="$work/$name-$order"
    mkdir -p "$dir/registry"
    if (cd "$dir" && env -u KX_TEST_SOURCE_DIR KX_REGISTRY_DIR="$dir/registry" \
            "$bin" "${flags[@]}" --gtest_random_seed=$seed --gtest_brief=1 >"$dir.log" 2>&1); then
        echo "passed: $name $order$([ "$order" = shuffled ] && echo " (seed $seed)")"
    else
        echo "FAILED: $name (whole ${flags[*]:+${flags[*]} }with --gtest_random_seed=$seed)"
        tail -n 40 "$dir.log"
        return 1
    fi
}
export -f run_one

# Largest binary first (ls -S): the size follows the number of cases closely enough to start the longest first.
for bin in $(ls -S "$build"/bin/*_tests); do
    for order in "${orders[@]}"; do echo "$bin $order"; done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$2" "$3" "$1"' _ "$work"
