#!/usr/bin/env bash
# "Agg. foto" with a photo chosen in GTK's chooser from a folder other than
# the one it shows: the catalogue keeps that photo's full path.
source "$(dirname "$0")/lib.sh"

photo="$WORK/foto di serra/dionea.jpg"
mkdir -p "$(dirname "$photo")"
cp "$BUILD/pi.jpg" "$photo"
saved="$WORK/piante.dat"

start_app
main_click $BTN_NUOVA
dlg=$(wait_window "Dettaglio Pianta")
click "$dlg" $DLG_AGGFOTO1
choose_file "Scegli un'immagine" "$photo" open
click "$dlg" $DLG_NOME
type_text "Dionaea"
keys Tab Down Down Down Down Down
click "$dlg" $DLG_OK
wait_gone "Dettaglio Pianta"
file_menu 3
choose_file "Salva il file" "$saved"
file_menu 4
wait_exit

[ -f "$saved" ] || fail "nothing saved"
got=$("$DAT" export "$saved" --format json | grep -o '"PathFoto1": *"[^"]*"' | sed 's/.*: *"//; s/"$//')
[ "$got" = "$photo" ] || fail "photo path saved: \"$got\", wanted \"$photo\""
pass
