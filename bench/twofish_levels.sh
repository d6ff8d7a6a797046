#!/usr/bin/env bash
# Twofish-CBC on 1 MiB in memory at every processor level: for each level,
# bench_twofish's races run with ZWEIFISCH_CPU_LEVEL set (libgcrypt held to
# the same instruction set), ours and libgcrypt taking turns on the same data
# for a few seconds. Prints, per level and direction, the medians of both
# speeds and of the pairs' speed ratios ours/libgcrypt (above 1: we are
# faster), and the load before and after.
# Usage: bench/twofish_levels.sh [BUILD_DIR (build)]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
bench="$PWD/$build/bench/bench_twofish"
[[ -x "$bench" ]] || { echo "missing $bench: build first" >&2; exit 1; }

# counter BENCHMARK NAME: one counter of one benchmark in the CSV on standard
# input (header line first).
counter() {
    awk -F, -v bench="\"$1\"" -v name="\"$2\"" '
        /^name,/ { for (i = 1; i <= NF; ++i) column[$i] = i; next }
        $1 == bench { print $(column[name]) }'
}

printf 'Twofish-CBC, 1 MiB in memory, ours and libgcrypt in turns (MiB/s, medians)\n'
printf '%-9s %-9s %-8s %8s %8s %6s  %s\n' level "runs as" way ours gcrypt ratio "load before/after"
for level in avx512 avx2 portable; do
    before=$(cut -d' ' -f1 /proc/loadavg)
    out=$(ZWEIFISCH_CPU_LEVEL=$level "$bench" --benchmark_filter='^Race_' --benchmark_format=csv 2>&1)
    after=$(cut -d' ' -f1 /proc/loadavg)
    actual=$(sed -n 's/^processor_level: //p' <<< "$out")
    for way in Decrypt Encrypt; do
        name="Race_Cbc${way}1MiB/min_time:3.000"
        printf '%-9s %-9s %-8s %8.0f %8.0f %6.2f  %s/%s\n' "$level" "$actual" "${way,,}" \
            "$(counter "$name" ours_MiBps <<< "$out")" "$(counter "$name" gcrypt_MiBps <<< "$out")" \
            "$(counter "$name" ratio <<< "$out")" "$before" "$after"
    done
done
