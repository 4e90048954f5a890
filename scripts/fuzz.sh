#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into their own build folder and runs each one.
#
#   scripts/fuzz.sh [seconds per target] [target ...]
#
# Seconds default to 600; targets default to all of them. The corpus each target grows is
# kept in tests/fuzz/corpus/<target>/; inputs that crash, hang or trip a sanitizer are saved
# as crash-*, timeout-* or leak-* files in build-fuzz/artifacts/<target>/ and end the run.
# QUORVEL_FUZZ_JOBS=2 runs two targets at a time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(settings_file_fuzzer text_file_fuzzer)
fi

"$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
fi
cmake --build "$build" -j2 --target "${targets[@]}"

run() {
    local target="$1"
    local corpus="$root/tests/fuzz/corpus/$target"
    local artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    # -timeout: one input taking over 10 s is reported as a hang.
    # -rss_limit_mb: one input needing more than 2 GB is reported too.
    "$build/tests/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        >"$build/$target.log" 2>&1
}

failed=0
jobs="${QUORVEL_FUZZ_JOBS:-1}"
pids=()
names=()
for target in "${targets[@]}"; do
    run "$target" &
    pids+=($!)
    names+=("$target")
    if [ ${#pids[@]} -ge "$jobs" ]; then
        for i in "${!pids[@]}"; do
            wait "${pids[$i]}" || { echo "${names[$i]}: found a fault, see $build/${names[$i]}.log"; failed=1; }
        done
        pids=()
        names=()
    fi
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { echo "${names[$i]}: found a fault, see $build/${names[$i]}.log"; failed=1; }
done

for target in "${targets[@]}"; do
    echo "== $target"
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done|ERROR|SUMMARY' "$build/$target.log" || true
    echo "corpus: $(find "$root/tests/fuzz/corpus/$target" -type f | wc -l) files," \
        "$(du -sh "$root/tests/fuzz/corpus/$target" | cut -f1)"
done
exit $failed
