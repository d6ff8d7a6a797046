#!/usr/bin/env bash
# The installer under wine: a silent install (/S) puts the program into the
# user's programs folder with a Start menu entry and an entry under "Apps";
# the installed window starts; the silent uninstaller removes all of it.
#
# Usage: installer_under_wine.sh SETUP.EXE ARTIFACTS (scripts/test-windows.sh
# sets up wine).
set -euo pipefail
setup=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
source "$(dirname "$(realpath "$0")")/../e2e/lib/window.sh"
start_display
unset QT_QPA_PLATFORM

profile=$WINEPREFIX/drive_c/users/$(id -un)
folder="$profile/AppData/Local/Programs/Zweifisch"
entry="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zweifisch.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\de.zweifisch.Zweifisch'

rm -rf "$folder"
wine "$setup" /S >"$work/log" 2>&1 || fail "the installer failed"
[ -f "$folder/zweifisch.exe" ] || fail "no zweifisch.exe in $folder"
[ -f "$folder/platforms/qwindows.dll" ] || fail "no platform plugin installed"
for text in Liesmich.txt LGPL-3.txt GPL-3.txt Qt.txt; do
    [ -f "$folder/Lizenzen/$text" ] || fail "the licence text Lizenzen/$text was not installed"
done
[ -f "$entry" ] || fail "no Start menu entry"
wine reg query "$key" /v DisplayName 2>/dev/null | grep -q Zweifisch || fail "no entry under Apps"

wine "$folder/zweifisch.exe" >>"$work/log" 2>&1 &
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Datei verschlüsseln und entschlüsseln$" |
    head -1) || fail "the installed window did not appear"
sleep 1
shoot windows-installed "$window"
wine taskkill /im zweifisch.exe >/dev/null 2>&1 || true
wait "$app" 2>/dev/null || true
app=

# The uninstaller copies itself away and returns at once: wait for its work.
wine "$folder/Deinstallieren.exe" /S >>"$work/log" 2>&1 || fail "the uninstaller failed"
for _ in $(seq 300); do
    [ -e "$folder" ] || break
    sleep 0.2
done
[ ! -e "$folder" ] || fail "left in the programs folder: $(ls -A "$folder")"
[ ! -e "$entry" ] || fail "the Start menu entry stayed"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the entry under Apps stayed"
fi
echo "installed, started and uninstalled under wine: nothing left"
