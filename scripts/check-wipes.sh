#!/usr/bin/env bash
# Fails when code in src/ zeroes memory with memset, bzero, std::fill,
# std::ranges::fill or fill(0). The optimiser may drop such a store when the buffer dies right
# after it, so secrets are wiped with Wipe/TWipeGuard/SecureZero from
# platform/Wipe.h instead. A zero-fill that only initialises new memory says
# so with the word "not-a-wipe" in a comment on its line or the line above.
set -euo pipefail
cd "$(dirname "$0")/.."

pattern='(^|[^[:alnum:]_])(memset|bzero)[[:space:]]*\(|std::(ranges::)?fill(_n)?[[:space:]]*\(|\.fill\([[:space:]]*(0|u?'"'"'\\0'"'"'|QChar\(0?\)|\{\})[[:space:]]*\)'

# The wipe helper itself is the one place that may call memset.
findings=$(git ls-files 'src/*.cpp' 'src/*.h' |
    grep -v '^src/platform/Wipe\.cpp$' |
    PATTERN="$pattern" xargs awk '
        BEGIN { pattern = ENVIRON["PATTERN"] }
        FNR == 1 { previous = "" }
        $0 ~ pattern && $0 !~ /not-a-wipe/ && previous !~ /not-a-wipe/ {
            print FILENAME ":" FNR ": " $0
        }
        { previous = $0 }')

if [ -n "$findings" ]; then
    echo "Zeroing with memset/std::fill found; use Wipe or TWipeGuard from platform/Wipe.h:" >&2
    echo "$findings" >&2
    exit 1
fi
echo "check-wipes: no memset/std::fill zeroing in src/"
