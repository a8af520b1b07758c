#!/usr/bin/env bash
# Configures and builds Corvale in build/; the built program folder is build/stage.
# Arguments go to CMake's configure (CI gives -DCORVALE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build
