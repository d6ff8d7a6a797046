#!/usr/bin/env bash
# Redraws the PNG pictures in resources/ with the QPainter tool in tools/pictures.
# Run it after changing the drawings, then commit the PNG files.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S tools/pictures -B build-pictures -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-pictures -j2
QT_QPA_PLATFORM=offscreen build-pictures/draw-pictures resources
