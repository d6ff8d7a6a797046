#!/usr/bin/env bash
# The Windows cross job: takes (or builds once) the Qt kit for Windows
# (scripts/qt-windows-kit.sh), builds the window, the command-line tool and
# their tests for 64-bit Windows with mingw-w64 into build-win/, runs the
# tests under wine (ctest through the emulator; the Qt tests offscreen), then
# runs the command-line tests against zweifisch-cli.exe: the Linux build's
# test_cli through a wine wrapper, and tests/windows/cli_under_wine.sh
# (Windows-only checks and files exchanged with the Linux build). Then it
# gathers the runnable folder build-win/dist/, the zip and the installer
# (scripts/package-windows.sh), drives the window under wine on Xvfb
# (tests/windows/window_under_wine.sh) and installs and uninstalls it
# (tests/windows/installer_under_wine.sh); screenshots go to
# build-win/artifacts/. Prints the figures. The files written for Windows
# alone (*_win32.cpp) get clang-tidy here, with the cross build's compile
# database.
#
# Needs the Linux build in build/ for test_cli, the Linux zweifisch-cli and
# the independent decryption; scripts/test.sh has made it, otherwise the
# targets are built here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)

scripts/deps.sh
scripts/deps.sh --windows

win=$root/build-win
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# The Qt kit: built once per machine into a cache folder (15 to 40 minutes
# on two cores), taken from there afterwards.
kit_started=$(date +%s)
kit=$(scripts/qt-windows-kit.sh | tail -1)
kit_seconds=$(($(date +%s) - kit_started))
echo "== Qt kit for Windows: $kit ($kit_seconds s)"

# wine: a private prefix inside the build tree, no debug chatter, no offer to
# install Mono or Gecko, no windows; UTF-8 so that arguments and names reach
# the programs as typed.
export WINEPREFIX=$win/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
unset LC_ALL LANGUAGE DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# The DLLs of the programs and tests: Qt's from the kit, MinGW's C++ runtime.
windows_path() {
    local path="Z:$1"
    echo "${path//\//\\}"
}
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
WINEPATH="$(windows_path "$kit/bin");$(windows_path "$gcc_dlls");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
stop_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
trap stop_wine EXIT

minutes_since() {
    awk -v s="$(($(date +%s) - $1))" 'BEGIN { printf "%.1f", s / 60 }'
}

# GoogleTest for Windows, from Debian's sources, once per build tree.
gtest=$win/googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "== GoogleTest for Windows"
    cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
    cmake --build "$gtest/build" -j"$(nproc)" >/dev/null
    cmake --install "$gtest/build" >/dev/null
fi

# wine's first start in a new prefix takes a while; measured on its own.
wine_started=$(date +%s)
mkdir -p "$WINEPREFIX"
# The server stays up between the many short runs (stop_wine ends it); its
# standard streams are not the job's, so that it holds no pipe of a caller.
wineserver -p </dev/null >/dev/null 2>&1
# wineboot also starts wine's background services, which outlive the program
# that started them: started here without our pipes, they cannot keep ctest
# waiting for the end of a test's output.
wine wineboot --init </dev/null >/dev/null 2>&1
# Windows' dialog font, which Qt takes for every widget, is missing in a bare
# prefix: Qt then falls back to whatever font comes first (a math font with
# a line box so tall that input fields show no text). It is DejaVu Sans here.
for name in "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$name" /t REG_SZ /d "DejaVu Sans" /f </dev/null >/dev/null 2>&1
done
echo "== wine ready after $(($(date +%s) - wine_started)) s"

echo "== Windows build (core, operations, window, command-line tool, tests)"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZWEIFISCH_GUI=ON -DZWEIFISCH_WERROR=ON \
    -DZWEIFISCH_QT_KIT="$kit" -DCMAKE_PREFIX_PATH="$kit" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DGTest_DIR="$gtest/install/lib/cmake/GTest" "${launcher[@]}" >/dev/null
build_failed=0
cmake --build "$win" -j"$(nproc)" -- -k 0 || build_failed=1

echo "== clang-tidy over the files written for Windows"
scripts/check-style.sh --windows || build_failed=1

echo "== Tests under wine"
rm -f "$win/ctest-junit.xml" "$win/test_cli-under-wine.xml"
# A test executable that did not build is listed as *_NOT_BUILT; the rest runs.
ctest_failed=0
# Only failures and skips are shown, with their output. A test that fails is
# run once more: wine now and then fails to start a program at all (seen
# once in about ten runs, 0.01 s, no output); a real failure fails twice.
(cd "$win" && ctest -j"$(nproc)" --output-on-failure -E '_NOT_BUILT$' --repeat until-pass:2 \
    --output-junit "$win/ctest-junit.xml" | grep -v -E '^ +Start |   Passed +[0-9.]+ sec$') ||
    ctest_failed=1
not_built=$(cd "$win" && ctest -N -R '_NOT_BUILT$' | sed -n 's/^ *Test *#[0-9]*: //p')

# The command-line tests against the Windows program.
echo "== Command-line tests against zweifisch-cli.exe"
linux=$root/build
if [ ! -f "$linux/CMakeCache.txt" ]; then
    cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZWEIFISCH_WERROR=ON \
        "${launcher[@]}" >/dev/null
fi
cmake --build "$linux" -j"$(nproc)" --target zweifisch-cli test_cli reference_decrypt
exe=$win/src/zweifisch-cli.exe
cli_failed=0
cli_summary="not run: zweifisch-cli.exe did not build"
e2e_summary=$cli_summary
if [ -f "$exe" ]; then
    export ZWEIFISCH_WINDOWS_EXE=$exe
    ZWEIFISCH_CLI=$root/tests/windows/wine-cli.sh ZWEIFISCH_CLI_SYSTEM=windows \
        "$linux/tests/test_cli" --gtest_output="xml:$win/test_cli-under-wine.xml" || cli_failed=1
    xml=$win/test_cli-under-wine.xml
    run=$(grep -o -m1 '<testsuites tests="[0-9]*"' "$xml" | grep -o '[0-9]*')
    bad=$(grep -o -m1 ' failures="[0-9]*"' "$xml" | grep -o '[0-9]*')
    skipped=$(grep -c '<skipped' "$xml" || true)
    cli_summary="$run run, $((run - bad - skipped)) passed, $skipped skipped, $bad failed"
    e2e_out=$(mktemp)
    tests/windows/cli_under_wine.sh "$linux" "$win" | tee "$e2e_out" || cli_failed=1
    e2e_summary=$(tail -1 "$e2e_out")
    rm -f "$e2e_out"
else
    cli_failed=1
fi

# The runnable folder, the zip and the installer; the window and the
# installer under wine.
echo "== Runnable folder, zip and installer"
package_failed=0
window_summary="not run: the window or the installer did not build"
installer_summary=$window_summary
if packages=$(scripts/package-windows.sh "$win" "$kit"); then
    echo "$packages"
    # The folder must hold all it loads: the runs below see no DLLs of the
    # kit or of MinGW (no WINEPATH).
    echo "== The window under wine"
    window_out=$(mktemp)
    env -u WINEPATH tests/windows/window_under_wine.sh "$win/dist" "$linux" "$win/artifacts" 2>&1 |
        tee "$window_out" || package_failed=1
    window_summary=$(tail -1 "$window_out")
    startup=$(grep -m1 '^window appeared after' "$window_out" || true)
    echo "== The installer under wine"
    env -u WINEPATH tests/windows/installer_under_wine.sh "$win"/zweifisch-*-setup.exe "$win/artifacts" 2>&1 |
        tee "$window_out" || package_failed=1
    installer_summary=$(tail -1 "$window_out")
    rm -f "$window_out"
else
    package_failed=1
fi

# The figures.
junit=$win/ctest-junit.xml
count() { grep -o -m1 "[[:space:]]$1=\"[0-9]*\"" "$junit" | grep -o "[0-9]*" || echo "?"; }
echo
echo "== Windows cross job"
if [ -f "$junit" ]; then
    run=$(count tests) bad=$(count failures) skipped=$(count skipped)
    echo "tests under wine (ctest): $run run, $((run - bad - skipped)) passed, $skipped skipped, $bad failed"
fi
echo "test_cli against zweifisch-cli.exe: $cli_summary"
echo "cli_under_wine.sh: $e2e_summary"
echo "window_under_wine.sh: $window_summary"
[ -n "${startup:-}" ] && echo "$startup"
echo "installer_under_wine.sh: $installer_summary"
[ -n "${packages:-}" ] && echo "$packages"
echo "Qt kit: $kit_seconds s to build or find"
if [ -n "$not_built" ]; then
    echo "not built:" $not_built
fi
echo "minutes: $(minutes_since "$started")"

[ $build_failed -eq 0 ] && [ $ctest_failed -eq 0 ] && [ $cli_failed -eq 0 ] && [ $package_failed -eq 0 ]
