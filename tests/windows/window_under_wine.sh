#!/usr/bin/env bash
# The Windows window (zweifisch.exe from the runnable folder) under wine on
# Xvfb, driven by the keyboard alone: it appears with its German caption;
# a binary file with an umlaut in its name, typed as a Windows path (drive
# letter, backslashes), is encrypted on "Verschlüsseln"; the independent
# decryption (tests/windows/reference_decrypt.cpp) opens what it wrote; Qt's
# file dialog opens (German texts from the folder, in the screenshot); a
# second run to the same name asks whether to replace it, and "Nein" leaves
# the file while "Ja" replaces it; "Entschlüsseln" brings the file back byte
# for byte; taskkill ends the program. Screenshots go to ARTIFACTS.
#
# Usage: window_under_wine.sh DIST-FOLDER LINUX-BUILD ARTIFACTS
# (scripts/test-windows.sh sets up wine). Prints the start-up times.
set -euo pipefail
dist=$(realpath "$1")
reference=$(realpath "$2")/tests/reference_decrypt
artifacts=$3
mkdir -p "$artifacts"
source "$(dirname "$(realpath "$0")")/../e2e/lib/window.sh"
start_display
unset QT_QPA_PLATFORM # the lib's choice for Linux; Windows has its own

caption="^Datei verschlüsseln und entschlüsseln$"
# The scratch folder as Windows names it: wine's drive Z: is the root.
windows_path() {
    local path="Z:$1"
    echo "${path//\//\\}"
}
# Non-ASCII characters reach wine reliably one key at a time.
type_slowly() {
    local text=$1 i
    local c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        if [[ $c == [[:ascii:]] ]]; then
            xdotool type --clearmodifiers "$c"
            sleep 0.08
        else
            sleep 0.4 # wine drops a non-ASCII key that follows others closely
            xdotool type --clearmodifiers "$c"
            sleep 0.4
        fi
    done
    sleep 0.3
}
# wait_window NAME: the id of the visible window of that caption.
wait_window() {
    local id
    id=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1) || return 1
    [ -n "$id" ] && echo "$id"
}
gone() { # NAME: waits until no window of that caption is visible
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.5
}
start_window() { # sets app, window and startup (seconds)
    local started=$(date +%s.%N)
    wine "$dist/zweifisch.exe" >>"$work/log" 2>&1 &
    app=$!
    window=$(wait_window "$caption") || fail "the window did not appear"
    startup=$(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
}
# confirm NAME SHOT: waits for the message box NAME, keeps a screenshot and
# closes it with Return.
confirm() {
    local box
    box=$(wait_window "^$1$") || fail "no \"$1\" box ($2)"
    sleep 0.5
    shoot "windows-$2" "$box"
    focus "$box"
    xdotool key Return
    gone "^$1$" || fail "the \"$1\" box of $2 did not close"
    sleep 1
}

head -c 100003 /dev/urandom >"$work/Prüfbericht.bin"
password=Geheim-2024
plain=$(windows_path "$work/Prüfbericht.bin")
crypted="$work/Prüfbericht-Crypted.bin"

start_window
first=$startup
# taskkill's request to close; the program must end.
taskkill_window() {
    wine taskkill /im zweifisch.exe >/dev/null 2>&1 || true
    for _ in $(seq 100); do
        kill -0 "$app" 2>/dev/null || { gone "$caption"; return; }
        sleep 0.1
    done
    return 1
}
taskkill_window || fail "taskkill did not end the program"
start_window
second=$startup
echo "window appeared after $first s (first start), $second s (second start)"
sleep 1
focus "$window"
shoot windows-start "$window"

# Qt's own file dialog (F4 in the focused input field), German.
keys F4
chooser=$(wait_window "^Datei wählen$") || fail "F4 opened no file dialog"
sleep 1
shoot windows-file-dialog "$chooser"
focus "$chooser"
keys Escape
gone "^Datei wählen$" || fail "the file dialog did not close"
focus "$window"

# Encrypt: from "Entschlüsseln" Control+Tab goes to "Verschlüsseln", whose
# input field then has the focus.
xdotool key ctrl+Tab
sleep 0.5
type_slowly "$plain"
keys Return ctrl+a # the password field; the output name is proposed
type_text "$password"
keys Return # to the proposed output name
shoot windows-crypt-page "$window"
keys alt+r # "Verschlüsseln"
confirm Information encrypted
[ -f "$crypted" ] || fail "no encrypted file $crypted: $(ls "$work")"
[ "$(stat -c %s "$crypted")" -eq $((100003 + 8)) ] || fail "the encrypted file has the wrong size"
"$reference" "$password" "$crypted" "$work/reference.bin"
cmp -s "$work/Prüfbericht.bin" "$work/reference.bin" ||
    fail "the independent decryption does not give back the original"

# Once more to the same name: the question; "Nein" (the default, Return)
# leaves the file, "Ja" (one Tab back) replaces it.
cp "$crypted" "$work/first.bin"
focus "$window"
keys alt+r
question=$(wait_window "^Bestätigen$") || fail "no question before replacing"
sleep 0.5
shoot windows-replace-question "$question"
focus "$question"
keys Return
gone "^Bestätigen$" || fail "\"Nein\" did not close the question"
sleep 1
cmp -s "$crypted" "$work/first.bin" || fail "\"Nein\" changed the file"
focus "$window"
keys alt+r
question=$(wait_window "^Bestätigen$") || fail "no question the second time"
focus "$question"
keys shift+Tab space
confirm Information replaced
cmp -s "$crypted" "$work/first.bin" && fail "\"Ja\" did not replace the file"
"$reference" "$password" "$crypted" "$work/reference.bin"
cmp -s "$work/Prüfbericht.bin" "$work/reference.bin" || fail "the replaced file does not decrypt"

# Decrypt on "Entschlüsseln" into a new name.
focus "$window"
keys ctrl+Tab
type_slowly "$(windows_path "$crypted")"
keys Return
type_text "$password"
keys Return ctrl+a
type_slowly "$(windows_path "$work/zurück.bin")"
shoot windows-decrypt-page "$window"
keys alt+t # "Entschlüsseln"
confirm Information decrypted
cmp "$work/Prüfbericht.bin" "$work/zurück.bin" || fail "the decrypted file differs from the original"

taskkill_window || fail "taskkill did not end the program"

# The window framed as on Windows: on a desktop of wine's own, wine draws the
# title bar with the program's icon and caption.
wine explorer /desktop=Zweifisch,900x620 "$dist/zweifisch.exe" >>"$work/log" 2>&1 &
app=$!
wait_window "$caption" >/dev/null || fail "the window did not appear on wine's desktop"
desktop=$(wait_window "^Zweifisch - Wine desktop$") || fail "wine's desktop did not appear"
sleep 1
shoot windows-framed "$desktop"
# taskkill's close does not reach a window on wine's own desktop (its close
# is tested above): this picture's program is ended by force. The desktop
# outlives it and goes with the display.
wine taskkill /f /im zweifisch.exe >/dev/null 2>&1 || true
gone "$caption" || fail "the program on wine's desktop did not end"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=

leftovers=$(ls -A "$work" | grep -v -x -e 'Prüfbericht.bin' -e 'Prüfbericht-Crypted.bin' -e 'zurück.bin' \
    -e first.bin -e reference.bin -e log -e display || true)
[ -z "$leftovers" ] || fail "left behind: $leftovers"
echo "the window under wine encrypted, replaced on \"Ja\", kept on \"Nein\" and decrypted; the reference agrees"
