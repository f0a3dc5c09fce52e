#!/usr/bin/env bash
# The Windows part of the test command: cross-builds the programs and tests
# into build-win (the libraries come from the cached prefix of
# scripts/windows-deps.sh, simdjson's source from scripts/windows-simdjson.sh),
# makes the installer and the portable zip, and
# runs under Wine, on a virtual display, the test programs, the tool against
# the Linux one, the window driven with xdotool, and the installer.
# Usage: test-windows.sh LINUX_BUILD [--build | --test]
#   LINUX_BUILD: a build of this tree for Linux, whose programs the Wine
#   tests drive beside the Windows ones; --build stops before the tests,
#   --test runs only them (after a --build).
# Any failed test, or a test that crashes, fails the run.
set -euo pipefail
self=$(realpath "$0")
linux_build=$(cd "${1:?usage: $0 LINUX_BUILD [--build | --test]}" && pwd)
cd "$(dirname "$self")/.."
jobs=$(nproc)
step=${2:-}

if [ "$step" = "" ] || [ "$step" = --build ]; then
  SECONDS=0
  prefix=$(bash scripts/windows-deps.sh | tail -n 1)
  echo "== cross-built libraries in $prefix ($SECONDS s)"
  simdjson=$(bash scripts/windows-simdjson.sh | tail -n 1)
  echo "== simdjson's source in $simdjson"
  source scripts/packages.sh
  bash scripts/deps.sh "${WINDOWS_PACKAGES[@]}" xvfb xauth xdotool xclip imagemagick

  echo "== cross build for Windows"
  cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DTARSENIO_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DTARSENIO_BENCH=OFF \
    -DTARSENIO_LINUX_BUILD="$linux_build" -DTARSENIO_SIMDJSON_SOURCE="$simdjson" >/dev/null
  cmake --build build-win -j"$jobs"
  echo "== installer ($SECONDS s)"
  cmake --build build-win --target package
  echo "== Windows build done ($SECONDS s)"
fi
if [ "$step" = "" ] || [ "$step" = --test ]; then
  echo "== tests under Wine"
  # A display far from the ones xvfb-run -a hands out from 99 up.
  display=150
  while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  exec xvfb-run -n "$display" -s "-screen 0 1600x1200x24" bash "$self" "$linux_build" --on-display
fi
[ "$step" != --on-display ] && exit 0

# The `wine` wrapper asks for the 32-bit loader; the programs are 64-bit.
export WINEPREFIX=$PWD/build-win/wineprefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko to install
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
# A prefix of the run's own: the installer test installs into it.
rm -rf "$WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1 </dev/null
# A crash ends the program with a status instead of waiting in the debugger.
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# One server for every test: starting one per test costs seconds each.
# Status 2: one is running for this prefix already, which serves as well.
"$wineserver" -p || [ $? -eq 2 ]
# Wine's background services start with the first program; started under
# ctest they would hold its output open and it would wait for them forever.
"$wine" wineboot >/dev/null 2>&1 </dev/null
trap '"$wineserver" -k 2>/dev/null || true' EXIT
ctest --test-dir build-win --output-on-failure -j1
