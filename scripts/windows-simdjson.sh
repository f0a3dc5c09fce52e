#!/usr/bin/env bash
# Fetches simdjson's Debian source package for the Windows build, which
# compiles its single-file amalgamation itself (one .cpp and its header):
#   /var/cache/tarsenio/simdjson-<version>
# A cache of its own, so that a new version of it never rebuilds the prefix
# of scripts/windows-deps.sh. Prints the folder holding simdjson.cpp and
# simdjson.h on its last line.
set -euo pipefail
cache=${TARSENIO_CACHE:-/var/cache/tarsenio}

version=$(apt-cache madison simdjson 2>/dev/null |
  awk -F'|' '$3 ~ / bookworm\/main Sources/ {gsub(/ /, "", $2); print $2; exit}')
if [ -z "$version" ]; then
  # The source lists are set up by the prefix's own script.
  bash "$(dirname "$0")/windows-deps.sh" >/dev/null
  version=$(apt-cache madison simdjson 2>/dev/null |
    awk -F'|' '$3 ~ / bookworm\/main Sources/ {gsub(/ /, "", $2); print $2; exit}')
fi
[ -n "$version" ] || { echo "no source package simdjson in bookworm" >&2; exit 1; }
folder=$cache/simdjson-$version
done_file() { [ -f "$folder/singleheader/simdjson.cpp" ] && [ -f "$folder/singleheader/simdjson.h" ]; }
if done_file; then
  echo "$folder/singleheader"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock-simdjson-$version"
flock 9
if done_file; then
  echo "$folder/singleheader"
  exit 0
fi
scratch=$(mktemp -d "$cache/.simdjson-$version.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && apt-get source -qq "simdjson/bookworm" >fetch.log 2>&1) ||
  { cat "$scratch/fetch.log" >&2; echo "apt-get source simdjson/bookworm failed" >&2; exit 1; }
src=$(find "$scratch" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -f "$src/singleheader/simdjson.cpp" ] ||
  { echo "simdjson's source has no singleheader/simdjson.cpp" >&2; exit 1; }
rm -rf "$folder"
mv "$src" "$folder"
echo "$folder/singleheader"
