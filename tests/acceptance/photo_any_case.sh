#!/usr/bin/env bash
# "Agg. foto" in a folder of photos named as Windows and phones name them:
# with only the folder typed, GTK's chooser lists IMG_0001.JPG and foto.jpeg
# under its first filter (and not the text file beside them), and the file
# picked from the list with keys is the one the catalogue keeps.
source "$(dirname "$0")/lib.sh"

dir="$WORK/Foto telefono"
mkdir -p "$dir"
cp "$BUILD/pi.jpg" "$dir/IMG_0001.JPG"
cp "$BUILD/pi.jpg" "$dir/foto.jpeg"
echo "non una foto" >"$dir/leggimi.txt"
saved="$WORK/piante.dat"

# pick_from_list KEY: opens the folder in the chooser by its path alone, then
# takes the row that KEY (Home, End) reaches in its list.
pick_from_list() {
  local chooser
  chooser=$(wait_window "Scegli un'immagine")
  printf %s "$dir/" | xclip -selection clipboard >/dev/null 2>&1
  focus "$chooser"
  keys ctrl+l ctrl+a ctrl+v
  sleep 0.3
  keys Return # the folder opens, its list takes the keys
  sleep 0.8
  keys "$1"
  import -window "$chooser" "$ARTIFACTS/$NAME-$1.png"
  keys Return
  wait_gone "Scegli un'immagine"
}

start_app
main_click $BTN_NUOVA
dlg=$(wait_window "Dettaglio Pianta")
click "$dlg" $DLG_AGGFOTO1
pick_from_list End # the last of the two: IMG_0001.JPG
click "$dlg" 459 487 # "Agg. foto" of slot 2
pick_from_list Home # the first: foto.jpeg
save_new_plant "$dlg" "Drosera dal telefono" "$saved"

[ -f "$saved" ] || fail "nothing saved"
path_of() { "$DAT" export "$saved" --format json | grep -o "\"PathFoto$1\": *\"[^\"]*\"" | sed 's/.*: *"//; s/"$//'; }
[ "$(path_of 1)" = "$dir/IMG_0001.JPG" ] || fail "photo 1 saved as \"$(path_of 1)\""
[ "$(path_of 2)" = "$dir/foto.jpeg" ] || fail "photo 2 saved as \"$(path_of 2)\""
pass
