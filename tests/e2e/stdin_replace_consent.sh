#!/usr/bin/env bash
# Decrypting standard input asks for consent to replace like a file source
# does: a name that appears while the head is still being read is not
# replaced without --force, and of two runs racing for one new name, one
# writes it and the other is refused; nothing is lost silently.
set -euo pipefail
build="$1"
cli="$build/src/zweifisch-cli"
source "$(dirname "$0")/lib/scratch.sh"

printf 'Kennwort\n' >"$work/pw"
for i in $(seq 5000); do echo "Zeile $i des Berichts"; done >"$work/Bericht.txt"
"$cli" encrypt --password-file "$work/pw" "$work/Bericht.txt" "$work/Bericht.enc"

# A name planted while the run still reads its head from a pipe.
mkfifo "$work/pipe"
set +e
"$cli" decrypt --password-file "$work/pw" - "$work/out.txt" <"$work/pipe" 2>"$work/err" &
run=$!
set -e
exec 3>"$work/pipe"
head -c 1000 "$work/Bericht.enc" >&3
sleep 0.5
printf 'gepflanzt' >"$work/out.txt"
# The run may stop reading once it has refused.
tail -c +1001 "$work/Bericht.enc" >&3 2>/dev/null || true
exec 3>&-
status=0
wait "$run" || status=$?
[ "$status" -eq 1 ] || fail "planted name: exit status $status, expected 1"
grep -q "ist bereits vorhanden" "$work/err" || fail "planted name: message was: $(cat "$work/err")"
[ "$(cat "$work/out.txt")" = gepflanzt ] || fail "the planted file was replaced"

# With --force the same replaces it.
"$cli" decrypt --force --password-file "$work/pw" - "$work/out.txt" <"$work/Bericht.enc"
cmp -s "$work/out.txt" "$work/Bericht.txt" || fail "--force did not replace the file"

# Two runs for one new name: exactly one succeeds, and the file is whole.
for round in 1 2 3; do
    rm -f "$work/race.txt"
    set +e
    "$cli" decrypt --password-file "$work/pw" - "$work/race.txt" <"$work/Bericht.enc" 2>"$work/err1" &
    first=$!
    "$cli" decrypt --password-file "$work/pw" - "$work/race.txt" <"$work/Bericht.enc" 2>"$work/err2" &
    second=$!
    wait "$first"
    one=$?
    wait "$second"
    two=$?
    set -e
    [ $((one + two)) -eq 1 ] || fail "race $round: exit statuses $one and $two"
    cat "$work/err1" "$work/err2" | grep -q "ist bereits vorhanden" || fail "race $round: no refusal"
    cmp -s "$work/race.txt" "$work/Bericht.txt" || fail "race $round: the file is not whole"
done
echo "stdin_replace_consent: ok"
