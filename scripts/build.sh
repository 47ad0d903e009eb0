#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (the program folder is build/dist/).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  options=()
  # CI builds from scratch, without a cache shared with other builds, for a
  # test run only: precompiled headers and unity builds (on by default without
  # a cache) and debug information only where it serves (docs/performance.md).
  if [ -n "${CI:-}" ]; then
    options=(-DTDQ_LEAN_DEBUG_INFO=ON)
  elif command -v ccache >/dev/null 2>&1; then
    options=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
jobs=$(nproc)
cmake --build build -j "$jobs"
