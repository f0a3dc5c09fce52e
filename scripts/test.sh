#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (core and GUI
# tests, the GUI ones under Xvfb), a minute of fuzzing of the catalogue
# reader, then the core again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any failure, crash or sanitizer report fails
# the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

# The acceptance tests run the program in Italian and in English.
bash scripts/locales.sh it_IT.UTF-8 en_US.UTF-8

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure

echo "== installation"
bash scripts/check_install.sh build
echo "== fuzzing the catalogue reader for 60 s (clang, libFuzzer, ASan, UBSan)"
cmake -S . -B build-fuzz -DTARSENIO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build-fuzz -j"$jobs"
# The seeds are copied: libFuzzer adds what it finds to its corpus folder.
corpus=build-fuzz/corpus
rm -rf "$corpus" && mkdir -p "$corpus" && cp tests/data/catalogues/*.dat "$corpus"/
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ./build-fuzz/fuzz_catalogue -max_total_time=60 -rss_limit_mb=512 -timeout=10 \
    -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" 2>build-fuzz/fuzz.log ||
  { tail -n 60 build-fuzz/fuzz.log; echo "fuzzing found a fault (input saved in build-fuzz/)"; exit 1; }
grep -E "^(Done|stat::number_of_executed_units)" build-fuzz/fuzz.log || true

echo "== core under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DTARSENIO_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure
