#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info).
# Extra CMake options may be passed as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build
