#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no error allowed), then
# unpacks it into a temporary folder and starts the unpacked program under
# Xvfb: its window must show, and it must read its English message catalogue
# and its placeholder image from the unpacked tree.
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target package >/dev/null
deb=$(readlink -f "$build/tarsenio_0.5.0_$(dpkg --print-architecture).deb")
[ -f "$deb" ] || { echo "no package $deb"; exit 1; }
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends

lintian --fail-on error "$deb" | tee "$build/lintian.txt"
echo "lintian: $(grep -c '^E:' "$build/lintian.txt" || true) errors," \
     "$(grep -c '^W:' "$build/lintian.txt" || true) warnings," \
     "$(grep -c '^I:' "$build/lintian.txt" || true) notes"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# The English catalogue is looked up only for an English system language.
bash "$(dirname "$0")/locales.sh" en_US.UTF-8

# Start from another folder, open "Nuova..." so that the photo slots load
# the placeholder, and record every file the program opens.
cat > "$root/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
root=$1
cd /
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 GDK_BACKEND=x11 \
  strace -f -qq -e trace=openat -o "$root/opened.txt" "$root/usr/bin/tarsenio" & pid=$!
wait_for() {
  for _ in $(seq 1 150); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"$1\"" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
status=0
if wait_for Lunerba; then
  echo "unpacked program shows its window \"Lunerba\""
  # "Nuova...": the button's middle, below the menu bar.
  wid=$(xdotool search --name '^Lunerba$' | head -n 1)
  xdotool mousemove --window "$wid" 53 388 click 1
  wait_for "Plant Details" || { echo "no window \"Plant Details\""; status=1; }
else
  echo "no window titled Lunerba"; status=1
fi
# strace's child is the program (the launcher execs it).
kill $(pgrep -P "$pid") 2>/dev/null; wait "$pid" 2>/dev/null
exit $status
INNER
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" bash "$root/run.sh" "$root"

# Opened, not merely looked for: openat returned a descriptor.
sed -nE 's/.*openat\([^"]*"([^"]*)".* = [0-9]+$/\1/p' "$root/opened.txt" |
  while read -r path; do readlink -m "$path"; done > "$root/read.txt"
for f in usr/share/locale/en/LC_MESSAGES/LunerbaFrmApp.mo usr/share/tarsenio/pi.jpg; do
  if grep -qxF "$root/$f" "$root/read.txt"; then
    echo "unpacked program read $f"
  else
    echo "unpacked program did not read $f; what it tried:"
    grep -E "LunerbaFrmApp|pi\.jpg" "$root/opened.txt" | tail -n 5
    exit 1
  fi
done
