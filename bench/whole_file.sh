#!/usr/bin/env bash
# Whole files, file to file: zweifisch-cli against the plain libgcrypt file tool
# (bench_gcrypt_file: 64 KiB reads, Twofish-CBC, no fsync) on the same random
# file, run alternately. Prints each round, then the medians and quartiles of
# the time ratios ours / libgcrypt for encryption and decryption, our peak RSS
# and the load of the machine. Ours includes its durability steps (fsync,
# rename). Every run starts with its input in the cache. This is done once per
# processor level, with ZWEIFISCH_CPU_LEVEL set for both programs (the tool
# then holds libgcrypt to the same instruction set); a level above what the
# processor has runs as the highest it has.
# Usage: bench/whole_file.sh [SIZE_MIB (256)] [ROUNDS (7)] [BUILD_DIR (build)]
#                            [LEVELS ("avx512 avx2 portable")]
# The command arrays below are used through their names in pair.
# shellcheck disable=SC2034
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib="${1:-256}"
rounds="${2:-7}"
build="${3:-build}"
levels="${4:-avx512 avx2 portable}"
cli="$PWD/$build/src/zweifisch-cli"
tool="$PWD/$build/bench/bench_gcrypt_file"
for program in "$cli" "$tool"; do
    [[ -x "$program" ]] || { echo "missing $program: build first" >&2; exit 1; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/zf-whole.XXXXXX")"
trap 'rm -rf "$work"' EXIT
printf 'Messung\n' > "$work/pw"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$work/plain"
cat "$work/plain" > /dev/null

# run NAME OUTPUT COMMAND...: times one run; the output is flushed to disk
# afterwards, outside the time, so that no run pays for another's write-back.
# Sets seconds and rss (KiB).
run() {
    local output="$1"
    shift
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/rss" "$@" > /dev/null
    end=$EPOCHREALTIME
    sync "$output"
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    rss=$(tail -n 1 "$work/rss")
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'
}

# spread: the lower and upper quartile of the numbers on standard input (the
# values at a quarter and three quarters of the sorted list), so that a
# median near a goal can be read against the noise of the machine.
spread() {
    sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 3) / 4)] "-" v[int((3 * NR + 3) / 4)] }'
}

ours_enc=("$cli" encrypt --password-file "$work/pw" "$work/plain" "$work/ours.enc")
ours_dec=("$cli" decrypt --password-file "$work/pw" "$work/ours.enc" "$work/ours.dec")
tool_enc=("$tool" enc "$work/plain" "$work/tool.enc")
tool_dec=("$tool" dec "$work/tool.enc" "$work/tool.dec")

# One pair of runs (enc or dec) in alternating order; prints
# "ours-seconds tool-seconds ratio ours-rss".
pair() {
    local round="$1" way="$2"
    local -n ours="ours_$way" tool_run="tool_$way"
    local ours_out="$work/ours.$way" tool_out="$work/tool.$way"
    local ours_s tool_s ours_rss
    rm -f "$ours_out" "$tool_out"
    if ((round % 2 == 0)); then
        run "$tool_out" "${tool_run[@]}"; tool_s=$seconds
        run "$ours_out" "${ours[@]}"; ours_s=$seconds; ours_rss=$rss
    else
        run "$ours_out" "${ours[@]}"; ours_s=$seconds; ours_rss=$rss
        run "$tool_out" "${tool_run[@]}"; tool_s=$seconds
    fi
    awk -v o="$ours_s" -v t="$tool_s" -v r="$ours_rss" 'BEGIN { printf "%s %s %.3f %s\n", o, t, o / t, r }'
}

# measure LEVEL: the rounds at one processor level and their summary.
measure() {
    export ZWEIFISCH_CPU_LEVEL="$1"
    : > "$work/enc"
    : > "$work/dec"
    printf '\nlevel %s: %s MiB, %s rounds, load: %s\n' "$1" "$size_mib" "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)"
    printf '%-6s %22s %22s\n' round "encrypt ours tool ratio" "decrypt ours tool ratio"
    for ((round = 1; round <= rounds; ++round)); do
        enc=$(pair "$round" enc)
        # Both encrypted files into the cache, as the plain file is: zweifisch
        # drops its output from the cache once it is on the disk, the tool does
        # not, and neither decryption should read from the disk where the other
        # reads from memory.
        cat "$work/ours.enc" "$work/tool.enc" > /dev/null
        dec=$(pair "$round" dec)
        cmp -s "$work/plain" "$work/ours.dec" || { echo "round trip differs" >&2; exit 1; }
        rm -f "$work/ours.dec" "$work/tool.dec"
        echo "$enc" >> "$work/enc"
        echo "$dec" >> "$work/dec"
        read -r enc_ours enc_tool enc_ratio _ <<< "$enc"
        read -r dec_ours dec_tool dec_ratio _ <<< "$dec"
        printf '%-6s %8s %8s %6s %8s %8s %6s\n' "$round" "$enc_ours" "$enc_tool" "$enc_ratio" "$dec_ours" "$dec_tool" "$dec_ratio"
    done
    printf 'level %s: median ratio ours/libgcrypt: encryption %s, decryption %s\n' "$1" \
        "$(cut -d' ' -f3 "$work/enc" | median)" "$(cut -d' ' -f3 "$work/dec" | median)"
    printf 'level %s: quartiles of the ratios: encryption %s, decryption %s\n' "$1" \
        "$(cut -d' ' -f3 "$work/enc" | spread)" "$(cut -d' ' -f3 "$work/dec" | spread)"
    printf 'level %s: median seconds ours/libgcrypt: encryption %s/%s, decryption %s/%s\n' "$1" \
        "$(cut -d' ' -f1 "$work/enc" | median)" "$(cut -d' ' -f2 "$work/enc" | median)" \
        "$(cut -d' ' -f1 "$work/dec" | median)" "$(cut -d' ' -f2 "$work/dec" | median)"
    printf 'level %s: peak RSS of zweifisch-cli: %s KiB\n' "$1" "$(cut -d' ' -f4 "$work/enc" "$work/dec" | sort -n | tail -n 1)"
    printf 'level %s: load after: %s\n' "$1" "$(cut -d' ' -f1-3 /proc/loadavg)"
}

for level in $levels; do
    measure "$level"
done
