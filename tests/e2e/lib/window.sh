# Sourced by the end-to-end scripts: a private Xvfb display, cleaned up on
# exit, and the program started on it with its main window found.
# Sets: work (scratch folder), app (program pid), window (main window id).

work="$(mktemp -d)"
xvfb=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    [ -s "$work/log" ] && sed 's/^/zweifisch: /' "$work/log" >&2
    exit 1
}

# Xvfb picks a free display itself and writes its number.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
    export QT_QPA_PLATFORM=xcb # the test suite runs with offscreen by default
}

# start_program BUILD-DIR [ARGUMENT...]: starts zweifisch and waits for its
# main window.
start_program() {
    local build="$1"
    shift
    "$build/src/zweifisch" "$@" >"$work/log" 2>&1 &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Datei verschlüsseln und entschlüsseln$" | head -1) ||
        fail "the main window did not appear"
    [ -n "$window" ] || fail "the main window did not appear"
}

# shoot NAME WINDOW: saves a screenshot of WINDOW as $artifacts/NAME.png.
shoot() {
    xwd -silent -id "$2" | xwdtopnm 2>/dev/null | pnmtopng >"$artifacts/$1.png"
    echo "screenshot: $artifacts/$1.png"
}
# keys KEY...: one after another, with time for the window to follow.
keys() {
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}
type_text() {
    xdotool type --clearmodifiers --delay 15 "$1"
    sleep 0.3
}
# wait_exit WHAT: waits up to ten seconds for the program to end, fails when
# it goes on or ends with a failure; WHAT says what should have ended it.
wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app" 2>/dev/null && fail "$1 did not end the program"
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "the program ended with status $status after $1"
}
