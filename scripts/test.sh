#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs the gates
# (no memset/std::fill wipes, clang-format, clang-tidy) and every test, and
# builds the Debian package and checks it with lintian, fuzzes each harness
# of tests/fuzz briefly; then the Windows cross job (scripts/test-windows.sh):
# the Qt kit for Windows taken from its cache or built once, the window, the
# command-line tool and their tests built with mingw-w64 and tested under
# wine, the runnable folder, the zip and the installer built and run under
# wine.
# With --sanitize the same suite runs again in a separate build (build-asan)
# made with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check-wipes.sh
scripts/build.sh -DZWEIFISCH_WERROR=ON
scripts/check-style.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The Debian package, and lintian on it: errors and warnings fail (about 10 s).
rm -f build/zweifisch_*.deb
(cd build && cpack -G DEB >/dev/null)
lintian --fail-on error,warning build/zweifisch_*.deb

# Every harness of tests/fuzz for a short, fixed run (clang, libFuzzer and the
# sanitizers, in build-fuzz).
scripts/fuzz.sh --ci

scripts/test-windows.sh

if [ "${1:-}" = "--sanitize" ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZWEIFISCH_WERROR=ON \
        -DZWEIFISCH_SANITIZE=ON -DZWEIFISCH_BENCHMARKS=OFF
    cmake --build build-asan
    (cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
fi
