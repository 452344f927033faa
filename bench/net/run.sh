#!/usr/bin/env bash
# Online services benchmark, as ratios measured in one run: under Wine, the
# start-up statistics against a statistics server that is refused or
# blackholed, each against one that answers at once.
# Needs WINEPREFIX set to a Wine prefix (started with wineserver -p).
# Build folder: BENCH_WIN32_BUILD (default below).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
win32=${BENCH_WIN32_BUILD:-$root/build/bench-win32}
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" WINEARCH=win32

cmake -S "$root" -B "$win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$win32" --target net_startup_bench >/dev/null

# conf.ini is written beside the benchmark program.
wine "$win32/bench/net/net_startup_bench.exe"
rm -f "$win32/bench/net/conf.ini"
echo "bench: build in $win32"
