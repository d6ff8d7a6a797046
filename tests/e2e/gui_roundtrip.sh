#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard alone (typing, Return
# and the Alt+letters of tabs and buttons): encrypt a file on "Verschlüsseln",
# decrypt it on "Entschlüsseln" and compare the result with the original byte
# for byte; Alt+S ends the program. Screenshots of both pages are kept in
# BUILD/artifacts.
set -euo pipefail
build="$1"
artifacts="$build/artifacts"
mkdir -p "$artifacts"
source "$(dirname "$0")/lib/window.sh"
start_display

# A file that ends in a partial block.
head -c 100003 /dev/urandom >"$work/bericht.bin"
password='Geheim-2024'

start_program "$build"

focus_main() {
    xdotool windowfocus --sync "$window"
    sleep 0.3
}
# Waits for the information box of a successful run and closes it with Return.
confirm_success() {
    local box
    box=$(timeout 60 xdotool search --sync --onlyvisible --name "^Information$" | head -1) ||
        fail "no success message after $1"
    [ -n "$box" ] || fail "no success message after $1"
    sleep 0.5
    shoot "$1-message" "$box"
    xdotool windowfocus --sync "$box"
    sleep 0.3
    xdotool key Return
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^Information$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the success message of $1 did not close"
}

focus_main
# The window opens on "Entschlüsseln"; Alt+V goes to "Verschlüsseln", whose
# input field then has the focus. The buttons are pressed by their Alt+letter.
keys alt+v
type_text "$work/bericht.bin"
keys Return # to the password: the output name is proposed on leaving the input
keys ctrl+a
type_text "$password"
keys Return # to the output field, which holds the proposed name
shoot crypt-page "$window"
keys alt+r # "Verschlüsseln"
confirm_success encrypt
crypted="$work/bericht-Crypted.bin"
[ -f "$crypted" ] || fail "no encrypted file $crypted"
[ "$(stat -c %s "$crypted")" -eq $((100003 + 8)) ] || fail "the encrypted file has the wrong size"
cmp -s "$work/bericht.bin" "$crypted" && fail "the encrypted file equals the original"

# Alt+E: "Entschlüsseln", whose input field gets the focus back.
focus_main
keys alt+e
type_text "$crypted"
keys Return
type_text "$password"
keys Return ctrl+a
type_text "$work/zurueck.bin"
shoot decrypt-page "$window"
keys alt+t # "Entschlüsseln"
confirm_success decrypt
[ -f "$work/zurueck.bin" ] || fail "no decrypted file"
cmp "$work/bericht.bin" "$work/zurueck.bin" || fail "the decrypted file differs from the original"

# "Neu" (Alt+N) on "Entschlüsseln" empties the page; Alt+S ("Schliessen")
# ends the program.
focus_main
keys alt+n
keys alt+s
wait_exit Alt+S
echo "encrypted and decrypted through the window with the keyboard and its Alt+letters: the file came back byte for byte"
