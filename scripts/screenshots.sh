#!/usr/bin/env bash
# Starts the program under Xvfb and takes screenshots of the main window on
# both pages, with a hint showing, with a copied password, and of the
# password generator dialog.
# Usage: scripts/screenshots.sh [BUILD-DIR] [OUTPUT-DIR] [SCALE]
# With SCALE 2 the program draws at twice the size (QT_SCALE_FACTOR=2), as
# on a screen with twice the pixels.
# Needs xvfb, xdotool, x11-apps (xwd) and netpbm (see scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-build/screenshots}
scale=${3:-1}
mkdir -p "$out"

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 $((1024 * scale))x$((768 * scale))x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break || sleep 0.1
done

QT_SCALE_FACTOR=$scale "$build/src/zweifisch" >/dev/null 2>&1 &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Datei verschlüsseln und entschlüsseln" | head -1)
sleep 1

shoot() { # shoot NAME [WINDOW]: the window, or the whole screen without one
    if [ -n "${2:-}" ]; then
        xwd -silent -id "$2" | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png"
    else
        xwd -silent -root | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png"
    fi
    echo "$out/$1.png"
}
point() { # point X Y: the window's point at scale 1, in screen pixels
    echo $(($1 * scale)) $(($2 * scale))
}
click() { # click X Y within the main window
    xdotool mousemove --window "$window" $(point "$1" "$2") click 1
    sleep 0.5
}

shoot decrypt-page "$window"
click 70 128 # the tab "Verschlüsseln"
shoot crypt-page "$window"
xdotool mousemove --window "$window" $(point 230 386) # rest on "In Zwischenablage"
sleep 3
shoot crypt-page-hint "$window"
# The tooltip is a window of its own (a capture of the whole screen shows it black).
tooltip=$(xdotool search --onlyvisible --name '' | tail -1)
[ "$tooltip" != "$window" ] && shoot crypt-page-tooltip "$tooltip"
click 230 386 # copy the password: the status bar says for how long
xdotool mousemove --window "$window" $(point 340 50)
sleep 0.5
shoot crypt-page-clipboard "$window"
click 618 254 # the generator button in the password field
dialog=$(xdotool search --sync --onlyvisible --name "Neues Kennwort generieren" | head -1)
sleep 0.5
shoot password-dialog "$dialog"
