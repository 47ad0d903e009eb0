#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs
# each one for a while from its corpus (build-fuzz/corpus/<target>/, started
# from the inputs of fuzz/seeds/<reader>/ when there are any). A crash,
# a sanitizer report or a broken promise stops that target with its input
# saved as build-fuzz/<target>-crash-*; the script then exits non-zero.
#   scripts/fuzz.sh                 # every target, 10 seconds each
#   SECONDS_EACH=60 scripts/fuzz.sh fuzz_zip fuzz_ini
#   PARALLEL=2 SECONDS_EACH=300 scripts/fuzz.sh   # two targets at a time
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
each=${SECONDS_EACH:-10}
parallel=${PARALLEL:-1}
# The fuzz build needs clang and its libFuzzer runtime.
if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-"$(uname -m)".a >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo -n"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTDQ_FUZZ=ON -DTDQ_BUILD_TESTS=OFF -DTDQ_BUILD_BENCH=OFF
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^tdq_fuzz(\([a-z0-9_]*\).*/fuzz_\1/p' fuzz/CMakeLists.txt)
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# One target: its corpus, its seeds, its log; a finding leaves the log's
# tail on the screen and the target's name in findings.txt.
correr() {
  local t=$1 corpus="$build/corpus/$1" seeds=()
  mkdir -p "$corpus"
  if [ -d "fuzz/seeds/${t#fuzz_}" ]; then seeds=("$PWD/fuzz/seeds/${t#fuzz_}"); fi
  if ! (cd "$build" && "fuzz/$t" -max_total_time="$each" -max_len=65536 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$t-" "corpus/$t" "${seeds[@]}" 2>"$t.log"); then
    echo "== $t: finding"
    tail -n 40 "$build/$t.log"
    echo "$t" >>"$build/findings.txt"
  else
    echo "== $t (${each}s): $(grep -E "stat::number_of_executed_units" "$build/$t.log" | tr -s ' ')"
  fi
}
rm -f "$build/findings.txt"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  correr "$t" &
done
wait
failed=()
if [ -f "$build/findings.txt" ]; then mapfile -t failed <"$build/findings.txt"; fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]}" >&2
  exit 1
fi
echo "no findings"
