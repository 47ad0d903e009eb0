#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (the program folder is build/dist/).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
jobs=$(nproc)
cmake --build build -j "$jobs"
