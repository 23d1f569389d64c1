#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each in turn:
#   fuzz/run.sh [seconds per target, default 60]
# Findings land in build-fuzz/findings/<target>/; the corpus grows in
# build-fuzz/corpus/<target>/, starting from the seeds in fuzz/corpus/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz

# libFuzzer comes with clang, which only fuzzing needs.
if ! command -v clang++ >/dev/null; then
    if [[ $(id -u) -ne 0 ]]; then
        echo "fuzz: clang is missing; install it with: sudo apt-get install clang" >&2
        exit 1
    fi
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

targets=(printer_config picture stroke_font printer_settings ports)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTAGSMITH_FUZZ=ON -DTAGSMITH_TESTS=OFF -DTAGSMITH_BENCHMARKS=OFF >/dev/null
# Only the targets and what they need: the program and its tools are not fuzzed.
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

failed=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    echo "== $target: ${seconds}s"
    # One process at a time; a finding is written as crash-*, leak-*, timeout-*
    # or oom-* in the findings folder.
    (cd "$build/findings/$target" &&
        "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
            -print_final_stats=1 "$build/corpus/$target" "$root/fuzz/corpus/$target") || failed+=("$target")
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzz: findings in ${failed[*]}; see $build/findings/" >&2
    exit 1
fi
