#!/usr/bin/env bash
# Screen filter benchmarks, as ratios measured in one run:
#   1. instructions to build the ramp table against filling the same table
#      with plain copies of the base ramp, one memcpy per row (callgrind,
#      native build without sanitizers);
#   2. under Wine, ApplyFilterLevel against a bare SetDeviceGammaRamp call.
# Needs DISPLAY set to a display with a gamma ramp (the Xorg dummy display)
# and WINEPREFIX set to a Wine prefix (started with wineserver -p).
# Build folders: BENCH_NATIVE_BUILD, BENCH_WIN32_BUILD (defaults below).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=${BENCH_NATIVE_BUILD:-$root/build/bench-native}
win32=${BENCH_WIN32_BUILD:-$root/build/bench-win32}
: "${DISPLAY:?DISPLAY must name a display with a gamma ramp}"
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" WINEARCH=win32

cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_SANITIZE=OFF >/dev/null
cmake --build "$native" --target filter_table_bench >/dev/null
cmake -S "$root" -B "$win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$win32" --target filter_apply_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions executed inside one function, from callgrind's totals line.
instructions() {
    valgrind --tool=callgrind --toggle-collect="$1" --callgrind-out-file="$out/$1" \
        "$native/bench/filter/filter_table_bench" >/dev/null 2>&1
    awk '/^totals:/ {print $2}' "$out/$1"
}
build=$(instructions BenchBuildRampTable)
copy=$(instructions BenchCopyRampTable)
entries=$((101 * 768))
echo "table build: $build instructions, copying the base into every row: $copy instructions"
awk -v b="$build" -v c="$copy" -v n="$entries" 'BEGIN {
    printf "table build / row copies = %.1f (%.2f instructions per entry)\n", b / c, b / n }'

wine "$win32/bench/filter/filter_apply_bench.exe"
echo "bench: builds in $native and $win32"
