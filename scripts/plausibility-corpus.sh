#!/usr/bin/env bash
# Measures the check that notices a wrong password on the files this machine
# has: up to PER_TYPE files of every extension found under the given folders
# (default: /usr and /var/cache/apt/archives) are encrypted in memory and
# their decrypted head judged with the right and a wrong password. Prints
# every false alarm and every miss, a table per extension and the totals; the
# exit status is 1 when the right password raised any warning.
# Usage: scripts/plausibility-corpus.sh [FOLDER...]   (PER_TYPE=200 by default)
# Needs a build in build/ (bench_plausibility_corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
tool="$PWD/build/bench/bench_plausibility_corpus"
per_type="${PER_TYPE:-200}"
[ $# -gt 0 ] || set -- /usr /var/cache/apt/archives

# A fixed shuffle, so that a rerun measures the same files.
find "$@" -xdev -path "*/terminfo/*" -prune -o -type f -size +0 -readable -name '*.*' -print 2>/dev/null |
    shuf --random-source=<(yes) |
    awk -v limit="$per_type" '{
        name = $0; sub(/.*\//, "", name)
        if (!match(name, /\.[A-Za-z0-9]+$/) || RSTART == 1) next
        ext = tolower(substr(name, RSTART + 1))
        if (seen[ext]++ < limit) print
    }' |
    "$tool"
