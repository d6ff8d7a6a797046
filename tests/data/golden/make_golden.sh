#!/usr/bin/env bash
# Writes the golden encrypted files: for each NAME a plaintext NAME.plain, its
# password NAME.password (UTF-8, no line end) and NAME.enc, encrypted by the
# command-line tool of the build given as $1 (a fresh random nonce each run).
# Run once; the output is committed, and GoldenFilesTest checks it against
# the program and against an independent implementation.
set -euo pipefail
cli="$1/src/zweifisch-cli"
cd "$(dirname "$0")"

pattern() { # N bytes of a fixed, non-repeating-looking pattern
    python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 31 + 7) & 0xFF for i in range($1)))"
}

make() { # NAME PASSWORD (plaintext on standard input)
    cat > "$1.plain"
    printf '%s' "$2" > "$1.password"
    rm -f "$1.enc"
    "$cli" encrypt --no-progress --password-file "$1.password" "$1.plain" "$1.enc"
}

pattern 0 | make empty Zweifisch
pattern 1 | make 1-byte Zweifisch
pattern 15 | make 15-bytes Zweifisch
pattern 16 | make 16-bytes Zweifisch
pattern 17 | make 17-bytes Zweifisch
pattern 1025 | make 1025-bytes Zweifisch
pattern 100 | make sha1-password 'siebzehn Zeichen!'
printf 'Grüße aus Köln: Öl, Käse und Straßenbahn.\n' | make umlaut-password 'Grüße, Öl & Käse'
