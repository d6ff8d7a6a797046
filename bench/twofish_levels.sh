#!/usr/bin/env bash
# Twofish-CBC on 1 MiB in memory at every processor level this machine has:
# for each level, bench_twofish runs with ZWEIFISCH_CPU_LEVEL set (libgcrypt
# held to the same instruction set), ours and libgcrypt alternating in random
# order over the rounds; prints the medians, their ratio ours/libgcrypt (above
# 1: we are faster) and the load before and after.
# Usage: bench/twofish_levels.sh [ROUNDS (9)] [BUILD_DIR (build)]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-9}"
build="${2:-build}"
bench="$PWD/$build/bench/bench_twofish"
[[ -x "$bench" ]] || { echo "missing $bench: build first" >&2; exit 1; }

# median MiB/s of one benchmark in the console output on standard input
median_rate() {
    awk -v name="$1_median" '$1 == name {
        for (i = 1; i <= NF; ++i) if ($i ~ /^bytes_per_second=/) {
            v = substr($i, 18); sub(/[KMG]i?\/s$/, "", v)
            unit = $i ~ /G/ ? 1024 : $i ~ /K/ ? 1 / 1024 : 1
            printf "%.0f", v * unit
        }
    }'
}

printf 'Twofish-CBC, 1 MiB in memory, %s rounds per level (MiB/s, medians)\n' "$rounds"
printf '%-9s %-9s %22s %22s  %s\n' level "runs as" "decrypt ours gcrypt ratio" \
    "encrypt ours gcrypt ratio" "load before/after"
for level in avx512 avx2 portable; do
    before=$(cut -d' ' -f1 /proc/loadavg)
    out=$(ZWEIFISCH_CPU_LEVEL=$level "$bench" \
        --benchmark_filter='^(Ours|Gcrypt)_Cbc(En|De)crypt1MiB$' \
        --benchmark_repetitions="$rounds" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 2>&1)
    after=$(cut -d' ' -f1 /proc/loadavg)
    actual=$(sed -n 's/^processor_level: //p' <<< "$out")
    dec_ours=$(median_rate Ours_CbcDecrypt1MiB <<< "$out")
    dec_gcrypt=$(median_rate Gcrypt_CbcDecrypt1MiB <<< "$out")
    enc_ours=$(median_rate Ours_CbcEncrypt1MiB <<< "$out")
    enc_gcrypt=$(median_rate Gcrypt_CbcEncrypt1MiB <<< "$out")
    printf '%-9s %-9s %6s %6s %8s %6s %6s %8s  %s/%s\n' "$level" "$actual" \
        "$dec_ours" "$dec_gcrypt" "$(awk -v a="$dec_ours" -v b="$dec_gcrypt" 'BEGIN { printf "%.2f", a / b }')" \
        "$enc_ours" "$enc_gcrypt" "$(awk -v a="$enc_ours" -v b="$enc_gcrypt" 'BEGIN { printf "%.2f", a / b }')" \
        "$before" "$after"
done
