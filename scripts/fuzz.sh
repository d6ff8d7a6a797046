#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer (build-fuzz/) and runs each.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]   each harness for SECONDS (default
#                                            60), growing build-fuzz/corpus/NAME
#                                            from the committed seeds
#   scripts/fuzz.sh --ci                     each harness for a fixed number of
#                                            runs with a fixed seed, from the
#                                            seeds alone (what scripts/test.sh
#                                            runs on every landing)
#
# Prints executions and coverage (libFuzzer's "cov" edges and "ft" features)
# per harness; a crash stops with its input saved in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
CI_RUNS=3000

mode=long
seconds=60
if [ "${1:-}" = "--ci" ]; then
    mode=ci
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds="$1"
    shift
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZWEIFISCH_FUZZ=ON -DZWEIFISCH_GUI=OFF -DZWEIFISCH_TESTS=OFF -DZWEIFISCH_BENCHMARKS=OFF \
    > /dev/null
cmake --build build-fuzz > /dev/null

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for source in tests/fuzz/*_fuzzer.cpp; do
        harnesses+=("$(basename "$source" .cpp)")
    done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for name in "${harnesses[@]}"; do
    seeds="$root/tests/fuzz/corpus/$name"
    log="$root/build-fuzz/$name.log"
    if [ "$mode" = ci ]; then
        # Fixed seed and count, from the seeds alone; what the run finds goes
        # to a scratch folder (libFuzzer writes to its first corpus folder).
        scratch="$root/build-fuzz/ci-corpus/$name"
        rm -rf "$scratch"
        mkdir -p "$scratch"
        arguments=(-seed=1 -runs="$CI_RUNS" "$scratch" "$seeds")
    else
        corpus="$root/build-fuzz/corpus/$name"
        mkdir -p "$corpus"
        arguments=(-max_total_time="$seconds" -print_final_stats=1 "$corpus" "$seeds")
    fi
    if ! "build-fuzz/tests/fuzz/$name" -artifact_prefix="build-fuzz/$name-" "${arguments[@]}" \
        > "$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "FAIL $name: see $log and the input saved in build-fuzz/" >&2
        exit 1
    fi
    summary="$(grep -E '^#[0-9]+' "$log" | tail -n 1)"
    executions="$(printf '%s' "$summary" | sed -E 's/^#([0-9]+).*/\1/')"
    coverage="$(printf '%s' "$summary" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
    echo "ok   $name: $executions executions, $coverage"
done
