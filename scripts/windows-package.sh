#!/usr/bin/env bash
# The Windows installer TarsenioSetup-VERSION.exe and the portable
# Tarsenio-VERSION-portable.zip, from a cross build (scripts/test-windows.sh,
# or `cmake --build build-win --target package`, which calls this).
# Usage: windows-package.sh BUILD_DIR VERSION
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR VERSION}" && pwd)
version=${2:?usage: $0 BUILD_DIR VERSION}
bash "$src/scripts/deps.sh" nsis

stage=$build/stage/Tarsenio
rm -rf "$build/stage" && mkdir -p "$stage/locale"
# Stripped: the symbols are only for debugging the build itself.
for exe in tarsenio tarsenio-dat; do
  x86_64-w64-mingw32-strip -o "$stage/$exe.exe" "$build/$exe.exe"
done
cp "$build/pi.jpg" "$stage/"
# The labels' font, with its licence.
cp "$build/DejaVuSans.ttf" "$stage/"
sed 's/$/\r/' "$build/DejaVuSans-LICENSE.txt" >"$stage/DejaVuSans-LICENSE.txt"
cp -r "$build/locale/." "$stage/locale/"
# Windows' own editor shows a text with CRLF line ends.
sed 's/$/\r/' /usr/share/common-licenses/GPL-3 >"$stage/COPYING.txt"

size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DSIZE_KB="$size_kb" \
  -DICON="$src/resources/icons/tarsenio.ico" -DOUTFILE="$build/TarsenioSetup-$version.exe" \
  "$src/resources/windows/installer.nsi" >/dev/null
rm -f "$build/Tarsenio-$version-portable.zip"
(cd "$build/stage" && cmake -E tar cf "$build/Tarsenio-$version-portable.zip" --format=zip Tarsenio)
ls -l "$build/TarsenioSetup-$version.exe" "$build/Tarsenio-$version-portable.zip"
