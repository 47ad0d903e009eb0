#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (the program folder is build/dist/).
#
# The build keeps line tables in the libraries and programs and no debug
# information in the tests and benchmarks (docs/performance.md, "The build").
# For full debug information everywhere, configure a fresh build/ with
#   TDQ_FULL_DEBUG=1 ./test.sh      (or ./run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  options=()
  if [ -z "${TDQ_FULL_DEBUG:-}" ]; then
    options+=(-DTDQ_LEAN_DEBUG_INFO=ON)
  fi
  # Without a cache shared with other builds (CI, a first build), precompiled
  # headers and unity builds are on; through ccache they are off.
  if [ -z "${CI:-}" ] && command -v ccache >/dev/null 2>&1; then
    options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
jobs=$(nproc)
cmake --build build -j "$jobs"
