# Sourced by the command-line end-to-end scripts: a scratch folder removed on
# exit, and fail, which says what went wrong and ends the script.
# Sets: work (scratch folder).

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
