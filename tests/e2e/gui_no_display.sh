#!/usr/bin/env bash
# Started where no display can be reached, the program says so in one German
# line on standard error and ends with status 1: no crash (status 134, a core
# dump), and none of Qt's own English lines.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

expect_refusal() {
    local what="$1"
    shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$build/src/zweifisch" >"$work/out" 2>"$work/err" </dev/null ||
        status=$?
    if [ "$status" -ne 1 ]; then
        echo "FAILED ($what): exit status $status, not 1" >&2
        cat "$work/err" >&2
        exit 1
    fi
    if [ "$(wc -l <"$work/err")" -ne 1 ] ||
        ! grep -q '^zweifisch: Keine grafische Oberfläche erreichbar' "$work/err"; then
        echo "FAILED ($what): standard error is not the one German line:" >&2
        cat "$work/err" >&2
        exit 1
    fi
    [ ! -s "$work/out" ] || { echo "FAILED ($what): output on standard output" >&2; exit 1; }
    echo "$what: $(cat "$work/err")"
}

expect_refusal "no DISPLAY, xcb asked for" QT_QPA_PLATFORM=xcb
expect_refusal "no DISPLAY, the platform left to Qt" -u QT_QPA_PLATFORM XDG_SESSION_TYPE=x11
# A display that answers nobody: the highest display number Xvfb would never be given.
expect_refusal "a display that does not answer" QT_QPA_PLATFORM=xcb DISPLAY=:65000
