#!/usr/bin/env bash
# End-to-end checks of the Windows zweifisch-cli.exe under wine, beside the
# Linux build's zweifisch-cli: bytes that text mode would change, names with
# umlauts and "€", --force, a drive-letter target with backslashes, two runs
# racing for one name, and files exchanged between the two builds in both
# directions.
# Usage: cli_under_wine.sh LINUX_BUILD WINDOWS_BUILD (scripts/test-windows.sh
# sets up wine). The last line sums up.
set -uo pipefail
linux_cli=$(realpath "$1")/src/zweifisch-cli
win_cli=$(dirname "$(realpath "$0")")/wine-cli.sh
export ZWEIFISCH_WINDOWS_EXE=$(realpath "$2")/src/zweifisch-cli.exe

scratch=$(mktemp -d)
drive_c=$WINEPREFIX/drive_c
on_c=$(mktemp -d "$drive_c/zweifisch-XXXXXX")
trap 'rm -rf "$scratch" "$on_c"' EXIT
cd "$scratch" || exit 1

checks=0
failed=0
check() { # NAME COMMAND...: one check; its output is shown when it fails
    local name=$1 output
    shift
    checks=$((checks + 1))
    if output=$("$@" 2>&1); then
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name"
        [ -n "$output" ] && sed 's/^/     /' <<<"$output"
    fi
}
same() { # FILE FILE
    cmp "$1" "$2"
}
names_are() { # FOLDER NAME...: exactly these names, hidden ones included
    local folder=$1 expected actual
    shift
    expected=$(printf '%s\n' "$@" | sort)
    actual=$(ls -A "$folder" | sort)
    [ "$expected" = "$actual" ] || { printf 'expected:\n%s\nfound:\n%s\n' "$expected" "$actual"; false; }
}
says() { # STATUS MESSAGE COMMAND...: the exit status and the whole of standard error
    local status=$1 message=$2 err actual
    shift 2
    err=$("$@" 2>&1 >/dev/null)
    actual=$?
    [ "$actual" = "$status" ] && [ "$err" = "$message" ] ||
        { echo "status $actual, said: $err"; false; }
}

printf 'Geheim-42\n' >pw
# Longer than 16 characters: hashed in the ANSI code page (Windows-1252 here
# and in wine), so both builds must make the same bytes of "ä" and "€".
printf 'Fräulein Müller zahlt 20 € bar\n' >long-pw

# Every byte a text mode would change: ^Z (end of file), CR, LF, CR LF, NUL,
# then enough random bytes for several buffers.
{
    printf 'A\x1aB\rC\nD\r\nE\x00F\n\r\x1a\x1a\r\n'
    head -c 300000 /dev/urandom
    printf '\r\n\x1a'
} >binary

roundtrip_files() {
    "$win_cli" encrypt --password-file pw binary binary.enc &&
        [ "$(stat -c %s binary.enc)" = $(($(stat -c %s binary) + 8)) ] &&
        "$win_cli" decrypt --password-file pw binary.enc binary.back && same binary binary.back
}
check "binary bytes (^Z, CR, LF, NUL) round-trip through files" roundtrip_files

roundtrip_pipes() {
    "$win_cli" encrypt --password-file pw - - <binary |
        "$win_cli" decrypt --password-file pw - - | cat >binary.piped && same binary binary.piped
}
check "binary bytes round-trip through standard input and output" roundtrip_pipes

umlaut_names() {
    local plain="Grüße an Jürgen €.txt" enc="Bericht für Ärzte – 5 €.enc" back="zurück €.txt"
    mkdir names && cd names && printf 'Grüße aus Köln, 5 € bar.\r\n%.0s' {1..100} >"$plain" &&
        "$win_cli" encrypt --password-file ../pw "$plain" "$enc" &&
        "$win_cli" decrypt --password-file ../pw "$enc" "$back" &&
        same "$plain" "$back" && names_are . "$plain" "$enc" "$back" &&
        says 1 "zweifisch-cli: Datei Fehlt – ä €.txt existiert nicht!" \
            "$win_cli" encrypt --password-file ../pw "Fehlt – ä €.txt" out
}
check "names with umlauts and € as arguments, on disk and in messages" umlaut_names

force() {
    mkdir force && cd force && printf 'new content' >plain && printf 'old' >target &&
        says 1 "zweifisch-cli: Datei target ist bereits vorhanden (--force ersetzt sie)" \
            "$win_cli" encrypt --password-file ../pw plain target &&
        [ "$(cat target)" = old ] &&
        says 0 "" "$win_cli" encrypt --force --password-file ../pw plain target &&
        "$linux_cli" decrypt --password-file ../pw target back && same plain back &&
        names_are . plain target back
}
check "--force replaces an existing target, without it the target is kept" force

# A target named as C:\folder\out.enc, from another current folder: the
# unfinished output lives in the target's folder (seen while the input is
# still arriving), never in the current one.
drive_letter_target() {
    local target="C:\\$(basename "$on_c")\\sub\\out.enc"
    mkdir "$on_c/sub" here && cd here || return 1
    {
        head -c 100000 ../binary
        sleep 2
        tail -c +100001 ../binary
    } | "$win_cli" encrypt --password-file ../pw - "$target" &
    local run=$!
    sleep 1.5
    local during_here during_sub
    during_here=$(ls -A)
    during_sub=$(ls -A "$on_c/sub")
    wait $run || { echo "the run failed"; return 1; }
    [ -z "$during_here" ] || { echo "in the current folder while running: $during_here"; return 1; }
    [ -n "$during_sub" ] && [ "$during_sub" != out.enc ] ||
        { echo "in the target's folder while running: '$during_sub'"; return 1; }
    names_are . && names_are "$on_c/sub" out.enc &&
        "$linux_cli" decrypt --password-file ../pw "$on_c/sub/out.enc" back && same ../binary back
}
check "C:\\...\\out.enc keeps the unfinished output in its own folder" drive_letter_target

# Two runs for one new name, both started while it is free (their input
# arrives later): one writes it, the other says it is taken, and the file is
# the winner's whole output.
two_runs_one_name() {
    mkdir race && cd race || return 1
    head -c 100000 ../binary >a
    head -c 100001 ../binary >b
    { sleep 1; cat a; } | "$win_cli" encrypt --password-file ../pw - out 2>err-a &
    local pa=$!
    { sleep 1; cat b; } | "$win_cli" encrypt --password-file ../pw - out 2>err-b &
    local pb=$! sa sb
    wait $pa
    sa=$?
    wait $pb
    sb=$?
    local said
    said=$(cat err-a err-b)
    [ $((sa + sb)) = 1 ] && [ "$said" = "zweifisch-cli: Datei out ist bereits vorhanden!" ] ||
        { echo "statuses $sa $sb, said: $said"; return 1; }
    local size
    size=$(stat -c %s out)
    [ "$size" = 100008 ] || [ "$size" = 100009 ] || { echo "out has $size bytes"; return 1; }
    names_are . a b out err-a err-b
}
check "two runs for one new name: one writes it, the other is refused" two_runs_one_name

# The two builds read each other's files, for every length class and both
# kinds of password.
exchange() { # WRITER READER
    local writer=$1 reader=$2 length password
    for password in pw long-pw; do
        for length in 0 1 15 16 17 1000003; do
            head -c "$length" binary >"x-$length"
            "$writer" encrypt --force --password-file "$password" "x-$length" "x-$length.enc" &&
                "$reader" decrypt --force --password-file "$password" "x-$length.enc" "x-$length.back" &&
                same "x-$length" "x-$length.back" ||
                { echo "length $length, $password"; return 1; }
        done
    done
}
check "the Linux build opens what the Windows build wrote" exchange "$win_cli" "$linux_cli"
check "the Windows build opens what the Linux build wrote" exchange "$linux_cli" "$win_cli"

echo "$checks checks, $((checks - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
