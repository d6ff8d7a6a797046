#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard alone: encrypt a file on
# "Verschlüsseln", decrypt it on "Entschlüsseln" and compare the result with
# the original byte for byte. Screenshots of both pages are kept in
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
# The window opens on "Entschlüsseln"; Control+Tab goes to "Verschlüsseln",
# whose input field then has the focus.
keys ctrl+Tab
type_text "$work/bericht.bin"
keys Return # to the password: the output name is proposed on leaving the input
keys ctrl+a
type_text "$password"
keys Return # to the output field, which holds the proposed name
keys Return # to "Verschlüsseln"
shoot crypt-page "$window"
keys space
confirm_success encrypt
crypted="$work/bericht-Crypted.bin"
[ -f "$crypted" ] || fail "no encrypted file $crypted"
[ "$(stat -c %s "$crypted")" -eq $((100003 + 8)) ] || fail "the encrypted file has the wrong size"
cmp -s "$work/bericht.bin" "$crypted" && fail "the encrypted file equals the original"

# From the button to "Entschlüsseln", whose input field gets the focus with
# its text selected.
focus_main
keys ctrl+Tab
type_text "$crypted"
keys Return
type_text "$password"
keys Return ctrl+a
type_text "$work/zurueck.bin"
keys Return
shoot decrypt-page "$window"
keys space
confirm_success decrypt
[ -f "$work/zurueck.bin" ] || fail "no decrypted file"
cmp "$work/bericht.bin" "$work/zurueck.bin" || fail "the decrypted file differs from the original"
kill -0 "$app" || fail "the program ended"
echo "encrypted and decrypted through the window: the file came back byte for byte"
