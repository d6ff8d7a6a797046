#!/usr/bin/env bash
# The style gates: every tracked C++ file is formatted as .clang-format says,
# and clang-tidy (checks in .clang-tidy) finds nothing in src/. The tidy part
# reads the compile database of build/, so it runs after scripts/build.sh.
# With --format-only the tidy part is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

mapfile -t cxx_files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${cxx_files[@]}"; then
    echo "check-style: files above differ from .clang-format (fix: clang-format -i FILE)" >&2
    status=1
fi

if [ "${1:-}" != "--format-only" ]; then
    if [ ! -f build/compile_commands.json ]; then
        echo "check-style: build/compile_commands.json missing; run scripts/build.sh first" >&2
        exit 1
    fi
    mapfile -t src_files < <(git ls-files 'src/*.cpp' | sed "s|^|$PWD/|")
    started=$SECONDS
    if ! run-clang-tidy -p build -j "$(nproc)" -quiet "${src_files[@]}" >build/clang-tidy.log 2>&1; then
        grep -E '(warning|error):' build/clang-tidy.log >&2 || cat build/clang-tidy.log >&2
        echo "check-style: clang-tidy findings in src/ (full output: build/clang-tidy.log)" >&2
        status=1
    fi
    echo "check-style: clang-tidy over ${#src_files[@]} files took $((SECONDS - started)) s"
fi
exit $status
