#!/usr/bin/env bash
# A finished output reaches the disk before it gets the target's name, and
# the folder's new entry after: the system calls of a run, as strace sees
# them, sync the output, then publish it (link or rename), then sync again.
# Without the first sync a crash right after publishing could leave the
# target's name on an empty or partial file.
set -euo pipefail
build="$1"
cli="$build/src/zweifisch-cli"
source "$(dirname "$0")/lib/scratch.sh"
command -v strace >/dev/null || fail "strace is missing (scripts/deps.sh installs it)"
# LeakSanitizer cannot work under ptrace; the sanitizer build's leaks are
# looked for by the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

printf 'Kennwort\n' >"$work/pw"
head -c 3000005 /dev/urandom >"$work/data.bin"

# publishing_order LOG: the order of syncs and publishing calls, one word a line.
publishing_order() {
    grep -E '(fsync|fdatasync|linkat|link|renameat2|renameat|rename)\(' "$1" |
        grep -v -E '= -1 ' |
        sed -E 's/^[0-9]+ +//; s/^(fsync|fdatasync).*/sync/; s/^(linkat|link|renameat2|renameat|rename)\(.*/publish/' |
        uniq
}

check() {
    local what="$1"
    shift
    strace -f -o "$work/trace" -e trace=fsync,fdatasync,link,linkat,rename,renameat,renameat2 \
        "$cli" "$@" >/dev/null 2>"$work/err" || fail "$what: the run failed: $(cat "$work/err")"
    local order
    order=$(publishing_order "$work/trace" | tr '\n' ' ')
    # The last publish is the one that gives the target its name.
    case "$order" in
    *"sync publish sync ") ;;
    *) fail "$what: expected a sync before and after the final publish, got: $order" ;;
    esac
}

check "new encrypted file" encrypt --password-file "$work/pw" "$work/data.bin" "$work/data.enc"
check "replaced plain file" decrypt --force --password-file "$work/pw" "$work/data.enc" "$work/data.bin"
check "new plain file from standard input" decrypt --password-file "$work/pw" - "$work/back.bin" <"$work/data.enc"
cmp "$work/data.bin" "$work/back.bin" || fail "the round trip changed the data"
echo "publish_syncs: ok"
