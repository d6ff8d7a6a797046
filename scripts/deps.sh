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
)
# mingw-w64 with the posix thread model (std::thread), 64-bit wine to run the
# programs, and GoogleTest's sources to build it for Windows.
WINDOWS_PACKAGES=(
    cmake ninja-build
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
    wine wine64
    googletest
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
