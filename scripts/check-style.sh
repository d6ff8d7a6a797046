#!/usr/bin/env bash
# The style gates:
# - every tracked C++ file is formatted as .clang-format says;
# - no file in src/ includes another by a relative path ("../"), which would
#   reach past the include roots that keep the layers in one direction;
# - clang-tidy (checks in .clang-tidy, among them a function-size limit)
#   finds nothing in src/. It reads the compile database of build/, so it
#   runs after scripts/build.sh; the files written for Windows (*_win32.cpp)
#   are checked with --windows against the cross build's database in
#   build-win/ (scripts/test-windows.sh does that once it has configured it).
# With --format-only the tidy part is skipped. Each part says how many files
# it really checked.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mode=${1:-}

# tidy DATABASE FILE...: clang-tidy over the files, findings shown.
tidy() {
    local database=$1
    shift
    local log=$database/clang-tidy.log
    if ! run-clang-tidy -p "$database" -j "$(nproc)" -quiet "${extra[@]}" "$@" >"$log" 2>&1 ||
        grep -q -E '(warning|error):' "$log"; then
        grep -E '(warning|error):' "$log" >&2 || cat "$log" >&2
        echo "check-style: clang-tidy findings (full output: $log)" >&2
        status=1
    fi
}
extra=()

if [ "$mode" = "--windows" ]; then
    database=build-win
    if [ ! -f $database/compile_commands.json ]; then
        echo "check-style: $database/compile_commands.json missing; run scripts/test-windows.sh" >&2
        exit 1
    fi
    # Only what the cross build compiles: the window's files need the Qt kit.
    mapfile -t win_files < <(git ls-files 'src/*_win32.cpp' | sed "s|^|$PWD/|" |
        while read -r file; do grep -q -F "\"file\": \"$file\"" $database/compile_commands.json &&
            echo "$file"; done)
    # clang takes the C++ library and the system headers from mingw-w64,
    # and its own compiler intrinsics.
    mapfile -t includes < <(x86_64-w64-mingw32-g++-posix -E -x c++ - -v </dev/null 2>&1 |
        sed -n '/#include <...> search starts here:/,/End of search list./p' | grep '^ ' |
        sed 's/^ //' | grep -v -E '/include(-fixed)?$')
    includes+=(/usr/x86_64-w64-mingw32/include)
    extra=(-extra-arg-before=--target=x86_64-w64-mingw32)
    for dir in "${includes[@]}"; do
        extra+=("-extra-arg-before=-isystem$dir")
    done
    started=$SECONDS
    tidy $database "${win_files[@]}"
    all=$(git ls-files 'src/*_win32.cpp' | wc -l)
    echo "check-style: clang-tidy checked ${#win_files[@]} of $all *_win32.cpp files in $((SECONDS - started)) s"
    exit $status
fi

mapfile -t cxx_files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${cxx_files[@]}"; then
    echo "check-style: files above differ from .clang-format (fix: clang-format -i FILE)" >&2
    status=1
fi
echo "check-style: clang-format checked ${#cxx_files[@]} files"

if relative=$(git grep -n -E '#include[[:space:]]*"\.\./' -- 'src/*.cpp' 'src/*.h'); then
    echo "$relative" >&2
    echo "check-style: relative includes in src/ (include by layer: \"platform/Name.h\")" >&2
    status=1
fi

if [ "$mode" != "--format-only" ]; then
    if [ ! -f build/compile_commands.json ]; then
        echo "check-style: build/compile_commands.json missing; run scripts/build.sh first" >&2
        exit 1
    fi
    mapfile -t src_files < <(git ls-files 'src/*.cpp' | grep -v '_win32\.cpp$' | sed "s|^|$PWD/|")
    started=$SECONDS
    tidy build "${src_files[@]}"
    echo "check-style: clang-tidy checked ${#src_files[@]} files in $((SECONDS - started)) s"
fi
exit $status
