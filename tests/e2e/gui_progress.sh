#!/usr/bin/env bash
# Long work in the real program under Xvfb: encrypting a 4 GiB file opens the
# progress dialog (found by its caption; the time it took is printed, not
# judged, since a loaded or instrumented build is slower), Escape cancels it
# and nothing is left in the folder; in a second run "Schliessen" asks and
# "Nein" goes on, and SIGTERM then ends the program leaving nothing either. A screenshot of the dialog mid-way is kept in
# BUILD/artifacts.
set -euo pipefail
build="$1"
artifacts="$build/artifacts"
mkdir -p "$artifacts"
source "$(dirname "$0")/lib/window.sh"
start_display

files="$work/files"
mkdir "$files"
# Sparse: made at once, and read as fast as the disk cache allows. Large
# enough that even a fast machine is still at work when the test cancels.
truncate -s 4G "$files/gross.bin"
password='Geheim-2024'

start_program "$build"

visible() { # visible TITLE: the id of a visible window with exactly that title
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}
# wait_for TITLE SECONDS: polls until the window shows; prints its id.
wait_for() {
    local deadline id
    deadline=$(($(date +%s%N) + ${2} * 1000000000))
    while [ "$(date +%s%N)" -lt "$deadline" ]; do
        id=$(visible "$1") && [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
only_source_left() {
    [ "$(ls -A "$files")" = "gross.bin" ] || fail "left in the folder: $(ls -A "$files" | tr '\n' ' ')"
}

# Fill in "Verschlüsseln"; its button is pressed with Alt+R.
xdotool windowfocus --sync "$window"
sleep 0.3
keys ctrl+Tab
type_text "$files/gross.bin"
keys Return ctrl+a
type_text "$password"
keys Return

# The run: the dialog comes up by itself after a short while.
start=$(date +%s%N)
xdotool key --clearmodifiers alt+r
dialog=$(wait_for "Verschlüsseln" 10) || fail "no progress dialog"
shown_ms=$((($(date +%s%N) - start) / 1000000))
echo "progress dialog visible after $shown_ms ms"
sleep 1.5 # a few updates: percent, speed and time left are shown
shoot progress-dialog "$dialog"
kill -0 "$app" || fail "the program ended"
xdotool windowfocus --sync "$dialog"
start=$(date +%s%N)
xdotool key Escape
box=$(wait_for "Information" 10) || fail "no message after cancelling"
echo "cancelled: the message came $((($(date +%s%N) - start) / 1000000)) ms after Escape"
shoot progress-cancelled "$box"
[ -z "$(visible "Verschlüsseln")" ] || fail "the progress dialog stayed open"
only_source_left
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 0.3

# Again, and this time the program is asked to end.
xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key --clearmodifiers alt+r
dialog=$(wait_for "Verschlüsseln" 10) || fail "no progress dialog on the second run"
# "Schliessen" stays within reach of the mouse while the dialog shows; it
# asks, and "Nein" (the default) lets the work go on.
xdotool mousemove --window "$window" 597 386 click 1
question=$(wait_for "Bestätigen" 10) || fail "Schliessen did not ask during the work"
xdotool windowfocus --sync "$question"
xdotool key Return
sleep 0.5
[ -n "$(visible "Verschlüsseln")" ] || fail "the work did not go on after Nein"
kill -TERM "$app"
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end on SIGTERM"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"
only_source_left
echo "cancelled with Escape and ended by SIGTERM: nothing left behind"
