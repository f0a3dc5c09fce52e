#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (core and GUI
# tests, the GUI ones under Xvfb), the Windows build with its installer and
# its tests under Wine (scripts/test-windows.sh), a minute of fuzzing each
# of the catalogue reader, the CSV import and the JSON import, then the core
# again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure, crash or
# sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
jobs=$(nproc)

# The acceptance tests run the program in Italian and in English.
bash scripts/locales.sh it_IT.UTF-8 en_US.UTF-8

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

# The Windows build runs beside the Linux tests, on the cores they leave
# idle while they wait for windows: the cross-built libraries (built once
# per machine), the cross build and the installer. Its tests under Wine,
# which drive windows too, run later beside the fuzzers. Each runs in a
# session of its own, so that a failure stops all of it (the cross build,
# Xvfb, Wine), not only its first process.
windows_log=$PWD/build/windows.log
setsid bash scripts/test-windows.sh build --build >"$windows_log" 2>&1 &
windows=$!
trap 'kill -- -$windows 2>/dev/null || true' EXIT
windows_step() { # the Windows step in the background has ended well
  if ! wait $windows; then
    tail -n 80 "$windows_log"
    # A failed check may lie far above the tail: its own lines come last.
    echo "== failures in the Windows part"
    grep -E -A4 "Failure$|^\[  FAILED  \]|exception|^FAIL|failed" "$windows_log" | tail -n 40 || true
    echo "the Windows part failed (whole log: $windows_log)"
    exit 1
  fi
}

# Two at a time: each GUI test has a display, a home and a folder of its own,
# and the journeys spend most of their time waiting for windows.
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== installation"
bash scripts/check_install.sh build
echo "== Debian package"
bash scripts/check_package.sh build
windows_step
setsid bash scripts/test-windows.sh build --test >>"$windows_log" 2>&1 &
windows=$!

echo "== fuzzing the catalogue reader, the CSV and the JSON import for 60 s each (clang, libFuzzer, ASan, UBSan)"
cmake -S . -B build-fuzz -DTARSENIO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build-fuzz -j"$jobs"
for target in catalogue csv json; do
  # The seeds are copied: libFuzzer adds what it finds to its corpus folder.
  # The importers start from the test catalogues as the tool exports them,
  # and from the known tables.
  corpus=build-fuzz/corpus-$target
  rm -rf "$corpus" && mkdir -p "$corpus"
  for seed in tests/data/catalogues/*.dat; do
    if [ "$target" = catalogue ]; then
      cp "$seed" "$corpus"/
    else
      ./build/tarsenio-dat export "$seed" --format "$target" -o "$corpus/$(basename "$seed" .dat).$target" 2>/dev/null
    fi
  done
  [ "$target" = catalogue ] || cp tests/data/tables/*."$target" "$corpus"/
  log=build-fuzz/fuzz-$target.log
  echo "-- $target"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ./build-fuzz/fuzz_$target -max_total_time=60 -rss_limit_mb=512 -timeout=10 \
      -artifact_prefix=build-fuzz/$target- -print_final_stats=1 "$corpus" 2>"$log" ||
    { tail -n 60 "$log"; echo "fuzzing $target found a fault (input saved in build-fuzz/)"; exit 1; }
  grep -E "^(Done|stat::number_of_executed_units)|DONE" "$log" || true
done

echo "== core under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DTARSENIO_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure

echo "== Windows: cross build, installer, tests under Wine"
windows_step
trap - EXIT
grep -E "^(== |-rw)|tests passed|Test +#" "$windows_log" || true
