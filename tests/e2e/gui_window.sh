#!/usr/bin/env bash
# The real program under Xvfb: its window opens at 680 x 440 with its caption,
# it takes typing and Return in its focused field, and "Schliessen" ends the
# program with exit status 0. It reads no arguments, not even Qt's own: asked
# for Qt's invisible platform, it still opens its window on the display.
set -euo pipefail
build="$1"
source "$(dirname "$0")/lib/window.sh"
start_display

start_program "$build" -platform offscreen -reverse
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
