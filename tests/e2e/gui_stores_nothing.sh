#!/usr/bin/env bash
# The program keeps no record of where the user worked: started with a fresh
# home folder, it opens and closes both file choosers from the keyboard,
# decrypts a file through the window and ends, and the home folder is still
# empty.
set -euo pipefail
build="$1"
source "$(dirname "$0")/lib/window.sh"
start_display

export HOME="$work/home"
mkdir "$HOME"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
mkdir "$work/files"
printf 'Hallo, Welt' >"$work/files/Bericht.txt"

start_program "$build"

# with_dialog TITLE KEY: waits for the dialog TITLE, presses KEY in it and
# waits until it has closed.
with_dialog() {
    local dialog
    dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
        fail "the dialog \"$1\" did not open"
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool key "$2"
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the dialog \"$1\" did not close"
}
focus_main() {
    xdotool windowfocus --sync "$window"
    sleep 0.3
}

focus_main
keys F4 # the decrypt page's input field has the focus: its chooser opens
with_dialog "Datei wählen" Escape
focus_main
xdotool type --clearmodifiers --delay 15 "$work/files/Bericht.txt"
keys Return # to the password field; the output name is proposed
xdotool type --clearmodifiers --delay 15 "geheim1"
keys Return alt+Down # the output field's chooser
with_dialog "Speichern unter" Escape
focus_main
keys alt+t # "Entschlüsseln"
with_dialog "Information" Return
[ -f "$work/files/Bericht-Decrypted.txt" ] || fail "the window wrote no decrypted file"

# "Schliessen" ends the program.
focus_main
xdotool mousemove --window "$window" 597 386 click 1
wait_exit Schliessen

left=$(find "$HOME" -mindepth 1)
[ -z "$left" ] || fail "files left in the home folder: $left"
echo "nothing stored: both choosers and a run left the home folder empty"
