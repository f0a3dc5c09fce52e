#!/usr/bin/env bash
# Cross-builds the Windows programs and tests into build-win (the libraries
# come from the cached prefix of scripts/windows-deps.sh) and runs the tests
# under Wine, in a Wine prefix of the build's own. Any failed test, or a
# test that crashes, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

prefix=$(bash scripts/windows-deps.sh | tail -n 1)
bash scripts/deps.sh wine wine64

echo "== cross build"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DTARSENIO_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DTARSENIO_BENCH=OFF >/dev/null
cmake --build build-win -j"$jobs"

echo "== tests under Wine"
# The `wine` wrapper asks for the 32-bit loader; the programs are 64-bit.
export WINEPREFIX=$PWD/build-win/wineprefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko to install
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i >/dev/null 2>&1
  # A crash ends the program with a status instead of waiting in the debugger.
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
fi
# One server for every test: starting one per test costs seconds each.
# Status 2: one is running for this prefix already, which serves as well.
"$wineserver" -p || [ $? -eq 2 ]
# Wine's background services start with the first program; started under
# ctest they would hold its output open and it would wait for them forever.
"$wine" wineboot >/dev/null 2>&1 </dev/null
trap '"$wineserver" -k 2>/dev/null || true' EXIT
ctest --test-dir build-win --output-on-failure -j1
