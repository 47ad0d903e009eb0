#!/usr/bin/env bash
# Builds the tree and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the tests there.
# Any report of either sanitizer fails the test that raised it.
#   scripts/sanitize.sh                              # everything, every test
#   scripts/sanitize.sh records_tests common_tests   # only these test programs
#   BUILD_DIR=b JOBS=4 scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 keeps the reports exact and the build quicker than -O2.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DTDQ_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
  cmake --build "$build" -j "$jobs"
else
  cmake --build "$build" -j "$jobs" --target "${tests[@]}"
fi
suppressions=$PWD/scripts/lsan.supp
cd "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$suppressions}
if [ ${#tests[@]} -eq 0 ]; then
  ctest --output-on-failure -j "$jobs" --timeout 1800
else
  pattern=$(IFS='|'; echo "^(${tests[*]})\$")
  ctest --output-on-failure -j "$jobs" --timeout 1800 -R "$pattern"
fi
