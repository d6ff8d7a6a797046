#!/usr/bin/env bash
# The output on media other than the build's own disk: a tmpfs, FAT and exFAT
# images through FUSE (fusefat, exfat-fuse over a loop device) and a bindfs
# mount. FUSE offers neither unnamed files, nor RENAME_NOREPLACE, nor (FAT,
# exFAT) hard links, so a new name is taken by the last resort: an exclusive
# reservation of the name, renamed over. For each medium:
#   new target       encrypt and decrypt onto it, the round trip is exact
#   replaced target  --force replaces, without it the old file stays
#   killed run       SIGKILL while the output is written leaves no name
#   two runs         two runs for one new name: one writes it, the other is
#                    refused with "ist bereits vorhanden", nothing else is left
# On a small ext4 image, where large outputs are written past the cache, a
# large round trip is exact and a full disk is reported in German and leaves
# nothing behind.
# A medium that cannot be mounted here (no root, no FUSE, tools missing) is
# reported and skipped; tmpfs needs root as well.
set -euo pipefail
build="$1"
cli="$build/src/zweifisch-cli"
work="$(mktemp -d)"
mounted=()
loops=()
cleanup() {
    for point in "${mounted[@]}"; do
        fusermount -u "$point" 2>/dev/null || umount "$point" 2>/dev/null || true
    done
    for loop in "${loops[@]}"; do
        losetup -d "$loop" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

printf 'Geheim-42\n' > "$work/pw"
head -c 300000 /dev/urandom > "$work/plain"
"$cli" encrypt --password-file "$work/pw" "$work/plain" "$work/plain.enc"

# Only what the program made may be in the folder afterwards.
expect_names() {
    local folder="$1"
    shift
    local have want
    have="$(cd "$folder" && ls -A | sort | tr '\n' ' ')"
    want="$(printf '%s\n' "$@" | sort | tr '\n' ' ')"
    if [ "$have" != "$want" ]; then
        echo "FAIL $folder holds: $have; expected: $want" >&2
        exit 1
    fi
}

check_medium() {
    local name="$1" dir="$2"
    mkdir -p "$dir/t"
    local t="$dir/t"
    # New target, both directions.
    "$cli" encrypt --password-file "$work/pw" "$work/plain" "$t/new.enc"
    "$cli" decrypt --no-check --password-file "$work/pw" "$t/new.enc" "$t/new.bin"
    cmp "$work/plain" "$t/new.bin"
    expect_names "$t" new.enc new.bin
    # Replaced target: refused without --force, replaced with it.
    printf 'old' > "$t/old.bin"
    if "$cli" decrypt --no-check --password-file "$work/pw" "$work/plain.enc" "$t/old.bin" \
        2> "$work/err"; then
        echo "FAIL $name: replaced without --force" >&2
        exit 1
    fi
    grep -q "ist bereits vorhanden" "$work/err"
    [ "$(cat "$t/old.bin")" = old ]
    "$cli" decrypt --force --no-check --password-file "$work/pw" "$work/plain.enc" "$t/old.bin"
    cmp "$work/plain" "$t/old.bin"
    expect_names "$t" new.enc new.bin old.bin
    # Killed run: the output is written from a FIFO that never ends.
    mkfifo "$work/endless"
    (cat "$work/plain" && sleep 30) > "$work/endless" &
    local feeder=$!
    "$cli" encrypt --password-file "$work/pw" "$work/endless" "$t/killed.enc" &
    local run=$!
    sleep 1
    kill -KILL "$run"
    wait "$run" 2>/dev/null || true
    kill "$feeder" 2>/dev/null || true
    wait "$feeder" 2>/dev/null || true
    rm -f "$work/endless"
    # Without unnamed files a killed run leaves its hidden private file: the
    # next run's folder shows it, and nothing else may appear.
    local leftovers
    leftovers="$(cd "$t" && ls -A | grep -v -x -e new.enc -e new.bin -e old.bin || true)"
    if [ -n "$leftovers" ] && ! printf '%s\n' "$leftovers" | grep -q -v '^\.zweifisch-.*\.tmp$'; then
        rm -f "$t"/.zweifisch-*.tmp
        hidden=" (its hidden private file stays, owner-only)"
    elif [ -n "$leftovers" ]; then
        echo "FAIL $name: a killed run left $leftovers" >&2
        exit 1
    else
        hidden=""
    fi
    expect_names "$t" new.enc new.bin old.bin
    # Two runs for one new name, started together.
    local statuses=()
    "$cli" decrypt --no-check --password-file "$work/pw" "$work/plain.enc" "$t/race.bin" \
        2> "$work/err1" &
    local first=$!
    "$cli" decrypt --no-check --password-file "$work/pw" "$work/plain.enc" "$t/race.bin" \
        2> "$work/err2" &
    local second=$!
    wait "$first" && statuses+=(0) || statuses+=(1)
    wait "$second" && statuses+=(0) || statuses+=(1)
    if [ "${statuses[0]}${statuses[1]}" != 01 ] && [ "${statuses[0]}${statuses[1]}" != 10 ]; then
        echo "FAIL $name: two runs for one name ended ${statuses[*]}" >&2
        exit 1
    fi
    grep -q "ist bereits vorhanden" "$work/err1" "$work/err2"
    cmp "$work/plain" "$t/race.bin"
    expect_names "$t" new.enc new.bin old.bin race.bin
    echo "ok   $name: new, replaced, killed$hidden, two runs"
    rm -rf "$t"
}

# Large files on a disk file system that takes direct writes: a round trip
# that fits, and one that does not.
check_direct_writes() {
    local name="$1" dir="$2"
    mkdir -p "$dir/t"
    local t="$dir/t"
    head -c $((5 * 1024 * 1024 + 3)) /dev/urandom > "$work/large"
    "$cli" encrypt --password-file "$work/pw" "$work/large" "$t/large.enc"
    "$cli" decrypt --no-check --password-file "$work/pw" "$t/large.enc" "$t/large.bin"
    cmp "$work/large" "$t/large.bin"
    rm -f "$t/large.bin"
    head -c $((40 * 1024 * 1024)) /dev/urandom > "$work/huge"
    if "$cli" encrypt --password-file "$work/pw" "$work/huge" "$t/huge.enc" 2> "$work/err"; then
        echo "FAIL $name: a full disk went unnoticed" >&2
        exit 1
    fi
    grep -q "Datei $t/huge.enc kann nicht geschrieben werden: kein Speicherplatz mehr auf dem Datenträger" "$work/err"
    expect_names "$t" large.enc
    echo "ok   $name: large round trip, full disk"
    rm -rf "$t" "$work/large" "$work/huge"
}

if [ "$(id -u)" != 0 ]; then
    echo "skip every medium: mounting needs root"
    exit 0
fi

mkdir "$work/tmpfs"
if mount -t tmpfs -o size=16m tmpfs "$work/tmpfs" 2>/dev/null; then
    mounted+=("$work/tmpfs")
    check_medium tmpfs "$work/tmpfs"
else
    echo "skip tmpfs: cannot mount"
fi

if command -v mkfs.ext4 > /dev/null; then
    truncate -s 24M "$work/ext4.img"
    mkfs.ext4 -q "$work/ext4.img"
    mkdir "$work/ext4"
    if mount -o loop "$work/ext4.img" "$work/ext4" 2>/dev/null; then
        mounted+=("$work/ext4")
        check_medium "ext4 (loop device)" "$work/ext4"
        check_direct_writes "ext4 (loop device)" "$work/ext4"
    else
        echo "skip ext4: no loop device"
    fi
else
    echo "skip ext4: no mkfs.ext4"
fi

if [ -e /dev/fuse ] && command -v mkfs.vfat > /dev/null && command -v fusefat > /dev/null; then
    truncate -s 16M "$work/fat.img"
    mkfs.vfat "$work/fat.img" > /dev/null
    mkdir "$work/fat"
    fusefat -o rw+ "$work/fat.img" "$work/fat" > /dev/null 2>&1
    mounted+=("$work/fat")
    check_medium "FAT (fusefat)" "$work/fat"
else
    echo "skip FAT: no /dev/fuse, mkfs.vfat or fusefat"
fi

if [ -e /dev/fuse ] && command -v mkfs.exfat > /dev/null && command -v mount.exfat-fuse > /dev/null; then
    truncate -s 16M "$work/exfat.img"
    mkfs.exfat "$work/exfat.img" > /dev/null
    if loop="$(losetup -f --show "$work/exfat.img" 2>/dev/null)"; then
        loops+=("$loop")
        mkdir "$work/exfat"
        mount.exfat-fuse "$loop" "$work/exfat" > /dev/null 2>&1
        mounted+=("$work/exfat")
        check_medium "exFAT (exfat-fuse on a loop device)" "$work/exfat"
    else
        echo "skip exFAT: no loop device"
    fi
else
    echo "skip exFAT: no /dev/fuse, mkfs.exfat or exfat-fuse"
fi

if [ -e /dev/fuse ] && command -v bindfs > /dev/null; then
    mkdir "$work/bind-source" "$work/bind"
    bindfs "$work/bind-source" "$work/bind"
    mounted+=("$work/bind")
    check_medium "bindfs" "$work/bind"
else
    echo "skip bindfs: no /dev/fuse or bindfs"
fi
