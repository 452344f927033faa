#!/usr/bin/env bash
# Control panel benchmark, as ratios measured in one run under Wine: one
# level change split into its parts (tip redraw, ramp write) against a bare
# UpdateLayeredWindow of a ready tip surface and a bare SetDeviceGammaRamp.
# Needs DISPLAY set to a display with a gamma ramp (the Xorg dummy display)
# and WINEPREFIX set to a Wine prefix (started with wineserver -p).
# Build folder: BENCH_WIN32_BUILD (default below).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
win32=${BENCH_WIN32_BUILD:-$root/build/bench-win32}
: "${DISPLAY:?DISPLAY must name a display with a gamma ramp}"
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" WINEARCH=win32

cmake -S "$root" -B "$win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$win32" --target panel_level_change_bench >/dev/null
wine "$win32/bench/panel/panel_level_change_bench.exe"
echo "bench: build in $win32"
