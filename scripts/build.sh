#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (the program folder is build/dist/).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  launcher=()
  # CI builds from scratch, without a cache shared with other builds.
  if [ -z "${CI:-}" ] && command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
jobs=$(nproc)
cmake --build build -j "$jobs"
