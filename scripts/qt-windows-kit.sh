#!/usr/bin/env bash
# Builds the Qt the window needs on Windows: Debian's own qt6-base source,
# cross-compiled with mingw-w64 (posix threads) into shared DLLs, using the
# host's moc, rcc and uic. Only what the window and its tests load is built:
# QtCore, QtGui, QtWidgets, QtTest, the "windows" and "offscreen" platform
# plugins, the "windowsvista" style and the .ico reader.
#
# The kit lands in a cache folder outside the clone, named by a key made of
# the source version, the versions of the compiler, the MinGW headers and the
# host tools, and the hash of this script's commands (comments left out), so
# it is built once per machine.
# A kit built elsewhere with the same key is taken from the folder named by
# ZWEIFISCH_QT_WINDOWS_KIT. The kit's folder is the last line printed on
# standard output; everything else goes to standard error.
#
#   scripts/qt-windows-kit.sh          the kit's folder (built when missing)
#   scripts/qt-windows-kit.sh --key    the key only
set -euo pipefail
cd "$(dirname "$0")/.."
script=$PWD/scripts/qt-windows-kit.sh
say() { echo "$@" >&2; }

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# The cross compiler, the host tools whose version the source must match, and
# what unpacks and builds the source. None of Debian's Linux build
# dependencies is needed: the libraries Qt needs come bundled.
packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    qt6-base-dev qt6-base-dev-tools
    cmake ninja-build perl dpkg-dev xz-utils
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "Installing: ${missing[*]}"
    "${SUDO[@]}" apt-get update -qq >&2
    "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

installed() { dpkg-query -W -f="\${$2}" "$1"; }
# The source of the host's moc, rcc and uic: the kit is built from the same.
source_version=$(installed qt6-base-dev-tools source:Version)
key_input="qt6-base $source_version
g++-mingw-w64-x86-64-posix $(installed g++-mingw-w64-x86-64-posix Version)
mingw-w64-x86-64-dev $(installed mingw-w64-x86-64-dev Version)
qt6-base-dev-tools $(installed qt6-base-dev-tools Version)
script $(grep -v -E '^[[:space:]]*(#|$)' "$script" | sha256sum | cut -c1-64)"
key="${source_version%%+*}-$(printf '%s\n' "$key_input" | sha256sum | cut -c1-12)"
if [ "${1:-}" = "--key" ]; then
    echo "$key"
    exit 0
fi

# A kit named by the environment is taken when it was built with this key.
if [ -n "${ZWEIFISCH_QT_WINDOWS_KIT:-}" ]; then
    if [ "$(cat "$ZWEIFISCH_QT_WINDOWS_KIT/zweifisch-kit-key" 2>/dev/null)" = "$key" ]; then
        echo "$ZWEIFISCH_QT_WINDOWS_KIT"
        exit 0
    fi
    say "The kit in $ZWEIFISCH_QT_WINDOWS_KIT is not of key $key; building one."
fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/zweifisch
kit=$cache/qt-windows-$key
if [ -f "$kit/zweifisch-kit-key" ]; then
    echo "$kit"
    exit 0
fi

# One build at a time per kit; a second caller waits and takes the result.
mkdir -p "$cache"
exec 9>"$kit.lock"
flock 9
if [ -f "$kit/zweifisch-kit-key" ]; then
    echo "$kit"
    exit 0
fi

# The source, with Debian's patches applied.
work=$kit.work
rm -rf "$work" "$kit"
mkdir -p "$work"
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    say "Adding source packages to apt's list (deb-src)"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        "${SUDO[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            "${SUDO[@]}" tee /etc/apt/sources.list.d/zweifisch-deb-src.list >/dev/null
    fi
    "${SUDO[@]}" apt-get update -qq >&2
fi
say "== Qt $source_version for Windows into $kit"
started=$(date +%s)
(cd "$work" && apt-get source -qq --download-only "qt6-base=$source_version" >&2 &&
    dpkg-source -x -q qt6-base_*.dsc src >&2)

# The compiler for the Qt build; the programs bring their own toolchain file.
cat >"$work/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Three settings the build needs: Debian's source has no wintab folder (no
# tablet events); OpenGL must be switched off as an input, since switching
# the feature off leaves dynamic GL on and the platform plugin does not
# compile; without Direct2D the DirectWrite 3 font engine does not link.
# FreeType (bundled) is there for the offscreen platform of the tests.
cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$kit.tmp" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DINPUT_opengl=no -DFEATURE_directwrite3=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_testlib=ON \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    "${launcher[@]}" >"$work/configure.log" 2>&1 || {
    tail -40 "$work/configure.log" >&2
    exit 1
}
say "configured after $(($(date +%s) - started)) s"
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 || {
    tail -60 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1
printf '%s\n' "$key_input" >"$kit.tmp/zweifisch-kit-inputs"
echo "$key" >"$kit.tmp/zweifisch-kit-key"
mv "$kit.tmp" "$kit"
rm -rf "$work"
say "built in $(($(date +%s) - started)) s, $(du -sm "$kit" | cut -f1) MiB"
echo "$kit"
