#!/usr/bin/env bash
# The real program under Xvfb hands the window manager its icon at every
# window size (_NET_WM_ICON; Qt hands over up to 128 pixels) on the main window and on the generator dialog,
# and a window class that the menu entry's StartupWMClass names.
set -euo pipefail
build="$1"
source "$(dirname "$0")/lib/window.sh"
start_display
start_program "$build"

# has_icon WINDOW NAME: the window carries the icon at every size up to 128.
has_icon() {
    local icons
    icons=$(xprop -id "$1" -notype _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)" | sort -u)
    for size in 16 24 32 48 64 128; do
        grep -qx "Icon ($size x $size)" <<<"$icons" || fail "$2 has no $size-pixel icon: $icons"
    done
}
has_icon "$window" "the main window"

desktop_entry="$(dirname "$0")/../../packaging/de.zweifisch.Zweifisch.desktop"
class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
xprop -id "$window" WM_CLASS | grep -q "\"$class\"" || fail "WM_CLASS is not \"$class\""

# The generator dialog: the tab "Verschlüsseln", then the button in the
# password field.
xdotool mousemove --window "$window" 70 128 click 1
sleep 0.5
xdotool mousemove --window "$window" 618 254 click 1
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "^Neues Kennwort generieren$" | head -1) ||
    fail "the generator dialog did not open"
has_icon "$dialog" "the generator dialog"
echo "the window and the generator dialog carry the application icon"
