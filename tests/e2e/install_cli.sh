#!/usr/bin/env bash
# cmake --install puts both programs into bin/, and the installed command-line
# tool runs a round trip on its own.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
test -x "$prefix/bin/zweifisch"
test -x "$prefix/bin/zweifisch-cli"
cli="$prefix/bin/zweifisch-cli"
"$cli" --help > /dev/null
printf 'Geheim\n' > "$prefix/pw"
head -c 100000 /dev/urandom > "$prefix/plain"
"$cli" encrypt --password-file "$prefix/pw" "$prefix/plain" "$prefix/enc"
"$cli" decrypt --password-file "$prefix/pw" "$prefix/enc" "$prefix/back"
cmp "$prefix/plain" "$prefix/back"
echo "installed zweifisch and zweifisch-cli work"
