#!/usr/bin/env bash
# Times zweifisch-cli on a large file both ways and reports peak memory, then
# races it against the plain libgcrypt file tool on a file of the same size
# at every processor level (bench/whole_file.sh: medians of the time ratios
# and our peak RSS per level).
# Usage: scripts/measure-cli.sh [SIZE_MIB] [ROUNDS] (defaults 1024, 3). Needs a
# build in build/ with the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib="${1:-1024}"
rounds="${2:-3}"
cli="$PWD/build/src/zweifisch-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'Messung\n' > "$work/pw"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$work/plain"

measure() {
    local label="$1"
    shift
    /usr/bin/time -v "$@" 2> "$work/time" > /dev/null
    local wall rss
    wall=$(grep 'Elapsed (wall clock)' "$work/time" | awk '{print $NF}')
    rss=$(grep 'Maximum resident set size' "$work/time" | awk '{print $NF}')
    printf '%-28s %8s s wall  %7s KiB peak RSS  (%s MiB)\n' "$label" "$wall" "$rss" "$size_mib"
}

measure "encrypt file -> file" "$cli" encrypt --password-file "$work/pw" "$work/plain" "$work/enc"
measure "decrypt file -> file" "$cli" decrypt --password-file "$work/pw" "$work/enc" "$work/back"
cmp "$work/plain" "$work/back"
rm "$work/back"
measure "encrypt stdin -> stdout" sh -c "exec '$cli' encrypt --password-file '$work/pw' - - < '$work/plain' > '$work/enc2'"
measure "decrypt stdin -> stdout" sh -c "exec '$cli' decrypt --password-file '$work/pw' - - < '$work/enc2' > '$work/back'"
cmp "$work/plain" "$work/back"
rm -f "$work"/*
bench/whole_file.sh "$size_mib" "$rounds" build
