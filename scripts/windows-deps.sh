#!/usr/bin/env bash
# Cross-builds the libraries of the Windows build (zlib, libpng, libjpeg-turbo,
# wxWidgets base and core, libharu, googletest; nlohmann-json's headers) as
# static libraries for
# x86_64-w64-mingw32, from Debian's own source packages, into one prefix
# cached outside the checkout:
#   /var/cache/tarsenio/mingw-<key>
# The key hashes the source versions, the compiler's version, this script and
# the toolchain file, so a prefix is built once per machine and reused. The
# build happens in a scratch folder beside the cache and is renamed into place
# at the end: a killed build leaves no half prefix behind.
# Prints the prefix's path on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64.cmake
cache=${TARSENIO_CACHE:-/var/cache/tarsenio}
triplet=x86_64-w64-mingw32
jobs=${JOBS:-$(nproc)}

bash "$here/scripts/deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nasm \
  cmake make dpkg-dev

# Source packages come from the release itself: plain `apt-get source zlib`
# picks the security archive's files, which are not always there.
sources=(zlib libpng1.6 libjpeg-turbo wxwidgets3.2 libharu googletest nlohmann-json3)
source_version() {
  apt-cache madison "$1" 2>/dev/null | awk -F'|' '$3 ~ / bookworm\/main Sources/ {gsub(/ /, "", $2); print $2; exit}'
}
if [ -z "$(source_version zlib)" ]; then
  cat > /etc/apt/sources.list.d/tarsenio-deb-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq
fi

key_text=$( {
  for pkg in "${sources[@]}"; do
    v=$(source_version "$pkg")
    [ -n "$v" ] || { echo "no source package $pkg in bookworm" >&2; exit 1; }
    echo "$pkg $v"
  done
  dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix nasm
  cat "$0" "$toolchain"
} )
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/mingw-$key
mkdir -p "$cache"

complete() { [ -f "$1/.complete" ]; }
if complete "$prefix"; then
  echo "$prefix"
  exit 0
fi

# One build per key at a time; a second caller waits and then finds it done.
exec 9>"$cache/.lock-$key"
flock 9
if complete "$prefix"; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix"

scratch=$(mktemp -d "$cache/.build-$key.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/prefix
mkdir -p "$stage" "$scratch/src"
cd "$scratch"
export PATH=$stage/bin:$PATH
cc=$triplet-gcc-posix
cxx=$triplet-g++-posix
started=$(date +%s)

fetch() { # fetch PKG: unpacks the release's source, prints its folder
  mkdir -p "$scratch/src/$1"
  cd "$scratch/src/$1"
  if ! apt-get source -qq "$1/bookworm" >"$scratch/fetch-$1.log" 2>&1; then
    # The mirror has answered 404 for a package's Debian diff (libharu's)
    # while its upstream tarball was there: build that tarball as it is.
    apt-get source -qq --download-only "$1/bookworm" >>"$scratch/fetch-$1.log" 2>&1 || true
    local orig
    orig=$(ls ./*.orig.tar.* 2>/dev/null | head -n 1)
    [ -n "$orig" ] || { cat "$scratch/fetch-$1.log" >&2; echo "apt-get source $1/bookworm failed" >&2; exit 1; }
    echo "warning: $1 without Debian's changes (only its upstream tarball could be fetched)" >&2
    tar xf "$orig"
  fi
  cd - >/dev/null
  find "$scratch/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
step() { echo "== $1 ($(( $(date +%s) - started )) s)"; }

step zlib
dir=$(fetch zlib)
(cd "$dir" && CHOST=$triplet CC=$cc AR=$triplet-ar RANLIB=$triplet-ranlib \
   ./configure --static --prefix="$stage" >/dev/null &&
 make -j"$jobs" libz.a >/dev/null && make install >/dev/null)

step libpng
dir=$(fetch libpng1.6)
(cd "$dir" && ./configure --host=$triplet --prefix="$stage" --disable-shared --disable-tools \
   CC=$cc CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib" >/dev/null &&
 make -j"$jobs" >/dev/null && make install >/dev/null)

cmake_build() { # cmake_build SRC [ARGS...]: configure, build everything, install
  local src=$1; shift
  cmake -S "$src" -B "$src/build-mingw" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTARSENIO_MINGW_PREFIX="$stage" -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  # Everything before the install: installing the static targets alone fails.
  cmake --build "$src/build-mingw" -j"$jobs" >/dev/null
  cmake --install "$src/build-mingw" >/dev/null
}

step libjpeg-turbo
dir=$(fetch libjpeg-turbo)
# Its own GNUInstallDirs takes a relative folder as relative to where it runs.
cmake_build "$dir" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
  -DCMAKE_ASM_NASM_COMPILER=nasm -DCMAKE_INSTALL_LIBDIR="$stage/lib" \
  -DCMAKE_INSTALL_INCLUDEDIR="$stage/include"

for lib in libz.a libpng.a libjpeg.a; do
  [ -f "$stage/lib/$lib" ] || { echo "$lib is not in $stage/lib" >&2; exit 1; }
done

step wxwidgets3.2
dir=$(fetch wxwidgets3.2)
# Only base and core are used; keep the toolkit's assertions (no --disable-debug).
mkdir -p "$dir/build-mingw"
(cd "$dir/build-mingw" && ../configure --host=$triplet --build=x86_64-pc-linux-gnu \
   --prefix="$stage" --with-msw --disable-shared \
   --with-zlib=sys --with-libpng=sys --with-libjpeg=sys --without-libtiff \
   --with-regex=builtin --without-expat --without-opengl \
   --disable-xrc --disable-html --disable-htmlhelp --disable-webview \
   --disable-richtext --disable-stc --disable-ribbon --disable-propgrid --disable-aui \
   --disable-mediactrl --disable-sound \
   CC=$cc CXX=$cxx CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib" >"$scratch/wx-configure.log" 2>&1 ||
 { tail -n 40 "$scratch/wx-configure.log"; exit 1; }
 make -j"$jobs" >/dev/null && make install >/dev/null)

step libharu
dir=$(fetch libharu)
cmake_build "$dir" -DLIBHPDF_SHARED=OFF -DLIBHPDF_STATIC=ON -DLIBHPDF_EXAMPLES=OFF

step googletest
dir=$(fetch googletest)
cmake_build "$dir" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_LIBDIR=lib

step nlohmann-json3
dir=$(fetch nlohmann-json3)
cmake_build "$dir" -DJSON_BuildTests=OFF -DJSON_Install=ON -DCMAKE_INSTALL_LIBDIR=lib

step "moving into place"
# The prefix's scripts and descriptions (wx-config, .pc, .la, CMake files)
# hold their absolute path: rewrite the scratch path to the cached one.
grep -rlI --null "$stage" "$stage" | xargs -0 -r sed -i "s|$stage|$prefix|g"
# Links too: wx-config is an absolute one.
find "$stage" -type l -print0 | while IFS= read -r -d '' link; do
  to=$(readlink "$link")
  case "$to" in "$stage"*) ln -sfn "$prefix${to#"$stage"}" "$link" ;; esac
done
if grep -rlI "$stage" "$stage" >/dev/null; then
  echo "the scratch path is still named in: $(grep -rlI "$stage" "$stage")" >&2
  exit 1
fi
printf '%s\n' "$key_text" | head -n 9 > "$stage/.versions"
echo "built in $(( $(date +%s) - started )) s" >> "$stage/.versions"
touch "$stage/.complete"
mv "$stage" "$prefix"
rm -f "$cache/.lock-$key"
echo "== done in $(( $(date +%s) - started )) s"
echo "$prefix"
