#!/usr/bin/env bash
# Online services benchmarks, as ratios measured in one run:
#   1. under Wine, the start-up statistics alone (in-process) against a
#      statistics server that is refused or blackholed, each against one that
#      answers at once;
#   2. the real Lumivane.exe under Wine, start to panel visible with the same
#      three statistics servers, alternated, and the time-outs' budget.
# Needs DISPLAY set to an X display (the Xorg dummy display) and WINEPREFIX
# set to a booted Wine prefix (started with wineserver -p). The second part
# kills the program after each start and puts the identity ramp back at the end.
# Build folders: BENCH_NATIVE_BUILD, BENCH_WIN32_BUILD (defaults below).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=${BENCH_NATIVE_BUILD:-$root/build/bench-native}
win32=${BENCH_WIN32_BUILD:-$root/build/bench-win32}
: "${DISPLAY:?DISPLAY must name an X display}"
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" WINEARCH=win32

cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMI_SANITIZE=OFF >/dev/null
cmake --build "$native" --target xgamma_ramp >/dev/null
cmake -S "$root" -B "$win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$win32" --target net_startup_bench Lumivane >/dev/null

# conf.ini is written beside the benchmark program.
wine "$win32/bench/net/net_startup_bench.exe"
rm -f "$win32/bench/net/conf.ini"

LUMI_WIN32_BUILD="$win32" LUMI_NATIVE_BUILD="$native" \
    /usr/bin/python3 "$root/bench/net/exe_startup_bench.py"
echo "bench: builds in $native and $win32"
