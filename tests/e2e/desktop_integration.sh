#!/usr/bin/env bash
# cmake --install into a scratch prefix gives what a desktop and a distribution
# expect: a menu entry and metainfo that their validators accept, the icon at
# every hicolor size, manual pages that man renders without complaint and that
# name every option of the command-line tool, and one version everywhere.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
cmake --install "$build" --prefix "$prefix" >/dev/null
id=de.zweifisch.Zweifisch
share="$prefix/share"
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"

# The validators: no error and no warning (hints and pedantic remarks may stay).
desktop_report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $desktop_report"
if grep -Eq "error:|warning:" <<<"$desktop_report"; then
    fail "desktop-file-validate: $desktop_report"
fi
echo "desktop-file-validate: ${desktop_report:-no remarks}"
appstream_report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
    fail "appstreamcli: $appstream_report"
if grep -Eq "^[EW]:" <<<"$appstream_report"; then
    fail "appstreamcli: $appstream_report"
fi
echo "appstreamcli: $(tr '\n' ' ' <<<"$appstream_report")"
# The metainfo names no web address: none is the project's to name.
! grep -Eq 'https?://' "$metainfo" || fail "the metainfo names a web address: $(grep -Eo 'https?://[^<"]*' "$metainfo" | head -1)"

# The menu entry starts an installed program and names an installed icon.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
test -x "$prefix/bin/${exec_line%% *}" || fail "Exec=$exec_line is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the menu entry's icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
for binary in zweifisch zweifisch-cli; do
    grep -q "<binary>$binary</binary>" "$metainfo" || fail "the metainfo does not provide $binary"
    test -x "$prefix/bin/$binary" || fail "$binary is not installed"
done

# Each hicolor PNG is as large as its folder says (width and height from the
# PNG header), and the scalable icon is an SVG.
for size in 16 24 32 48 64 128 256 512; do
    png="$share/icons/hicolor/${size}x$size/apps/$id.png"
    test -f "$png" || fail "no $size-pixel icon"
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [ "$width x $height" = "$size x $size" ] || fail "the $size-pixel icon is $width x $height"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

# The manual pages render without warnings from man and groff.
for page in zweifisch zweifisch-cli; do
    file="$share/man/man1/$page.1.gz"
    test -f "$file" || fail "no manual page $page(1)"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
done
# Every option that zweifisch-cli --help names is in its manual page.
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/zweifisch-cli.1.gz" 2>/dev/null)
for option in $("$prefix/bin/zweifisch-cli" --help | grep -Eo -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$manual" || fail "the manual page of zweifisch-cli lacks $option"
done

# One version: the tool's, the newest release in the metainfo, the manual's.
version=$("$prefix/bin/zweifisch-cli" --version)
[[ "$version" =~ ^zweifisch-cli\ ([0-9]+\.[0-9]+\.[0-9]+)$ ]] || fail "--version says \"$version\""
version=${BASH_REMATCH[1]}
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, not $version"
zcat "$share/doc/zweifisch/changelog.gz" | head -1 | grep -q "^zweifisch ($version)" ||
    fail "the package changelog does not start with $version"
echo "menu entry, metainfo, icons and manual pages of version $version are in place"
