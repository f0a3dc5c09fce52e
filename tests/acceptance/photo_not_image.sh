#!/usr/bin/env bash
# "Agg. foto" with a table picked instead of a photo: the program's own box
# names the file and says why, no box of the toolkit follows, and the slot
# keeps the photo it had (here the placeholder), so the saved plant holds no
# path of the table.
source "$(dirname "$0")/lib.sh"

table="$WORK/tabelle/piante.csv"
mkdir -p "$(dirname "$table")"
printf 'Nome;Genere\nDionea;Dionaea\n' >"$table"
saved="$WORK/piante.dat"

start_app
main_click $BTN_NUOVA
dlg=$(wait_window "Dettaglio Pianta")
click "$dlg" $DLG_AGGFOTO1
choose_file "Scegli un'immagine" "$table" open
box=$(wait_window "Foto non aggiunta")
import -window "$box" "$ARTIFACTS/$NAME-box.png" 2>/dev/null || true
xdotool search --onlyvisible --name "^(.* Error|Errore .*|Error|Errore)$" >/dev/null 2>&1 &&
  fail "a toolkit box came with ours"
focus "$box"
keys Return
wait_gone "Foto non aggiunta"
# The dialog goes on: name, genus, OK and the save all pass through its
# loop, where a late toolkit box would stand in the way.
save_new_plant "$dlg" "Dionaea" "$saved"
xdotool search --onlyvisible --name "^(.* Error|Errore .*|Error|Errore)$" >/dev/null 2>&1 &&
  fail "a toolkit box showed"

[ -f "$saved" ] || fail "nothing saved"
got=$("$DAT" export "$saved" --format json | grep -o '"PathFoto1": *"[^"]*"' | sed 's/.*: *"//; s/"$//')
case "$got" in */pi.jpg) ;; *) fail "photo path saved: \"$got\", wanted the placeholder" ;; esac
pass
