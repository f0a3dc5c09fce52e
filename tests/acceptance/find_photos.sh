#!/usr/bin/env bash
# "Cerca foto mancanti..." on a catalogue made on Windows (C:\Foto\...): the
# folder chosen in GTK's own folder chooser holds the photos, one in a
# subfolder and one with its ending in another case; after the summary box
# and Ctrl+S the saved paths lead to them, and the photo found nowhere stays
# as it was.
source "$(dirname "$0")/lib.sh"

dir="$WORK/Foto ritrovate"
# Two subfolders: with one, the chooser would complete its name inline after
# the pasted path, and Return would take it.
mkdir -p "$dir/vecchie" "$dir/altre"
convert -size 40x30 xc:green "$dir/a.jpg"
convert -size 40x30 xc:red "$dir/b.jpg"
convert -size 40x30 xc:blue "$dir/vecchie/c.jpg"
convert -size 40x30 xc:gray "$dir/altre/d.jpg"
rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||$2|$3|$4"; }
# Away from the photos, where the chooser starts.
mkdir -p "$WORK/catalogo"
cat="$WORK/catalogo/piante.dat"
write_catalogue "$cat" "$(rec Alfa 'C:\Foto\a.jpg' 'C:\Foto\B.JPG' pi.jpg)" \
  "$(rec Beta 'C:\Foto\vecchie\c.jpg' 'C:\Foto\persa.jpg' pi.jpg)"

start_app "$cat"
file_menu 9
chooser=$(wait_window "Scegli la cartella in cui cercare le foto mancanti")
printf %s "$dir/" | xclip -selection clipboard >/dev/null 2>&1
focus "$chooser"
keys ctrl+l ctrl+a ctrl+v
sleep 0.6
import -window "$chooser" "$ARTIFACTS/$NAME-chooser.png" 2>/dev/null || true
keys Return
wait_gone "Scegli la cartella in cui cercare le foto mancanti"
box=$(wait_window "Cerca foto mancanti")
import -window "$box" "$ARTIFACTS/$NAME-summary.png" 2>/dev/null || true
focus "$box"
keys Return
wait_gone "Cerca foto mancanti"
focus "$MAIN"
written "$cat" keys ctrl+s

photos=$("$DAT" photos "$cat" --missing | head -n -1 || true)
[ "$(cut -f 3 <<<"$photos")" = 'C:\Foto\persa.jpg' ] || fail "still missing after the search:
$photos"
json=$("$DAT" export "$cat" --format json)
path_of() { grep -o "\"PathFoto$1\": *\"[^\"]*\"" <<<"$json" | sed -n "$2p" | sed 's/.*: *"//; s/"$//'; }
[ "$(path_of 1 1)" = "$dir/a.jpg" ] || fail "Alfa photo 1 saved as $(path_of 1 1)"
[ "$(path_of 2 1)" = "$dir/b.jpg" ] || fail "Alfa photo 2 saved as $(path_of 2 1)"
[ "$(path_of 1 2)" = "$dir/vecchie/c.jpg" ] || fail "Beta photo 1 saved as $(path_of 1 2)"
focus "$MAIN"
keys ctrl+w
wait_exit
pass
