#!/usr/bin/env bash
# "Importa tabella..." of a table of 300,000 plants (about 70 MB): the
# progress box comes while the table is read, and its "Annulla" stops the
# import: the catalogue gets none of the plants and is not modified, so the
# window closes without a question, and its file stays as it was.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/piante.dat" "$(rec Alfa)"
before=$(md5sum <"$WORK/piante.dat")
note=$(printf 'Osservazioni lunghe %.0s' $(seq 10))
awk -v note="$note" 'BEGIN {
  print "Nome,Genere,Specie,DataAcq,Osserv"
  for (i = 1; i <= 300000; i++) printf "Pianta %d,Drosera,capensis,2009-04-15,%s %d\r\n", i, note, i
}' >"$WORK/grande.csv"

start_app "$WORK/piante.dat"
file_menu 6
choose_file "Scegli la tabella da importare" "$WORK/grande.csv" open
slow_app
box=$(wait_window "Importa tabella")
import -window "$box" "$ARTIFACTS/$NAME-progress.png" 2>/dev/null || true
window_size "$box"
click "$box" $((WIDTH - 64)) $((HEIGHT - 26)) # "Annulla", bottom right
wait_gone "Importa tabella"
fast_app
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
# Had the plants come in, closing would ask about the changes.
focus "$MAIN"
keys ctrl+w
wait_exit
[ "$(md5sum <"$WORK/piante.dat")" = "$before" ] || fail "the catalogue's file changed"
pass
