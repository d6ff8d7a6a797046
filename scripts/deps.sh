#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need;
# with --windows those of the Windows cross-build (scripts/test-windows.sh).
# Runs apt-get as root, or through sudo when started as another user.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache clang-format clang-tidy
    qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nettle-dev libgcrypt20-dev
    libmagic-dev libmagic-mgc
    xvfb xdotool x11-apps x11-utils netpbm strace
    qt6-svg-dev scdoc man-db desktop-file-utils appstream dpkg-dev lintian
    # Other media for the output tests: FAT and exFAT images through FUSE,
    # a bind mount through FUSE.
    dosfstools exfatprogs exfat-fuse fusefat bindfs
    # The fuzzers: clang with libFuzzer and the sanitizers.
    clang
)
# mingw-w64 with the posix thread model (std::thread), 64-bit wine to run the
# programs, GoogleTest's sources to build it for Windows, Qt's German texts,
# NSIS for the installer, and Xvfb, xdotool, the screenshot tools and strace
# (which files the program reads) for the window under wine. The Qt kit's own
# needs are installed by scripts/qt-windows-kit.sh.
WINDOWS_PACKAGES=(
    cmake ninja-build
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
    wine wine64
    googletest
    qt6-translations-l10n nsis
    xvfb xdotool x11-apps x11-utils netpbm fonts-dejavu-core strace
)
if [ "${1:-}" = "--windows" ]; then
    PACKAGES=("${WINDOWS_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
