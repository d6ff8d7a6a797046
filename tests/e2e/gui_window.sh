#!/usr/bin/env bash
# The real program under Xvfb: its window opens at 680 x 440 with its caption,
# it takes typing and Return in its focused field, and "Schliessen" ends the
# program with exit status 0.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
xvfb=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb # the test suite runs with offscreen by default

"$build/src/zweifisch" >"$work/log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Datei verschlüsseln und entschlüsseln$" | head -1)
test -n "$window"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Geometry: 680x440" <<<"$geometry"

# Type into the decrypt page's input field, which has the focus.
xdotool windowfocus --sync "$window"
xdotool type --delay 20 "/tmp/x"
xdotool key Return
sleep 0.5
kill -0 "$app" # still running

# "Schliessen" ends the program.
xdotool mousemove --window "$window" 597 386 click 1
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
    echo "the program did not end on Schliessen" >&2
    exit 1
fi
wait "$app"
status=$?
app=
test "$status" -eq 0
echo "the window opened and Schliessen ended the program"
