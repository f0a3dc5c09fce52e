#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the desktop files and
# starts the installed program under Xvfb until its main window shows.
set -euo pipefail
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net --explain "$prefix"/share/metainfo/*.metainfo.xml

for f in bin/tarsenio bin/tarsenio-dat libexec/tarsenio/tarsenio share/tarsenio/pi.jpg \
         share/locale/{en,it}/LC_MESSAGES/LunerbaFrmApp.mo share/mime/packages/org.tarsenio.Tarsenio.xml \
         share/icons/hicolor/{32x32,48x48,64x64,128x128}/apps/org.tarsenio.Tarsenio.png \
         share/icons/hicolor/{32x32,48x48,64x64,128x128}/mimetypes/application-x-tarsenio-catalogue.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

# File managers tell a catalogue by its first bytes, with or without ".dat",
# and a text that merely ends in ".dat" stays a text.
update-mime-database "$prefix/share/mime" 2>/dev/null
files=$(mktemp -d)
trap 'rm -rf "$prefix" "$files"' EXIT
cp "$(dirname "$0")/../tests/data/catalogues/worked-example.dat" "$files/x.dat"
cp "$files/x.dat" "$files/noext"
printf 'Drosera;capensis\n' > "$files/y.dat"
type_of() {
  XDG_DATA_DIRS="$prefix/share:/usr/share" gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
for f in x.dat noext y.dat; do
  t=$(type_of "$files/$f")
  echo "gio info $f: $t"
  case "$f:$t" in
    x.dat:application/x-tarsenio-catalogue | noext:application/x-tarsenio-catalogue) ;;
    y.dat:application/x-tarsenio-catalogue) echo "a text named y.dat is taken for a catalogue"; exit 1 ;;
    y.dat:*) ;;
    *) echo "$f is not recognised as a catalogue"; exit 1 ;;
  esac
done

# The installed program, started from another folder, shows its window.
cat > "$prefix/wait-for-window.sh" <<'INNER'
#!/usr/bin/env bash
set -u
cd /
"$1/bin/tarsenio" & pid=$!
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Lunerba"'; then
    echo "installed program shows its window \"Lunerba\""
    kill "$pid"; wait "$pid" 2>/dev/null
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || { echo "installed program ended early"; exit 1; }
  sleep 0.2
done
echo "no window titled Lunerba"; kill "$pid"; exit 1
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$prefix/wait-for-window.sh" "$prefix"
