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
save_new_plant "$dlg" "Dionaea" "$saved"

[ -f "$saved" ] || fail "nothing saved"
got=$("$DAT" export "$saved" --format json | grep -o '"PathFoto1": *"[^"]*"' | sed 's/.*: *"//; s/"$//')
[ "$got" = "$photo" ] || fail "photo path saved: \"$got\", wanted \"$photo\""
pass
