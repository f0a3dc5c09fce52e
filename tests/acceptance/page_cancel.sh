#!/usr/bin/env bash
# "Pagina della collezione..." on 300 plants with large photos: the progress
# box comes, and its "Annulla" stops the page: nothing is written where the
# page was to go, no temporary file is left beside it, and nothing is opened.
source "$(dirname "$0")/lib.sh"

# One photo that takes a while to decode, under 300 names.
mkdir -p "$WORK/foto" "$WORK/pagine"
convert -size 3000x2250 plasma:green-yellow -quality 90 "$WORK/foto/0.jpg"
{
  echo "Nome,Genere,DataAcq,PathFoto1"
  for i in $(seq 300); do
    ln "$WORK/foto/0.jpg" "$WORK/foto/$i.jpg"
    echo "Pianta $i,Drosera,2009-04-15,$WORK/foto/$i.jpg"
  done
} >"$WORK/piante.csv"
"$DAT" import "$WORK/piante.csv" -o "$WORK/piante.dat" >/dev/null
stand_in_opener

start_app "$WORK/piante.dat"
file_menu 8
choose_file "Salva la pagina della collezione" "$WORK/pagine/collezione.html"
slow_app
box=$(wait_window "Pagina della collezione")
import -window "$box" "$ARTIFACTS/$NAME-progress.png" 2>/dev/null || true
window_size "$box"
click "$box" $((WIDTH - 64)) $((HEIGHT - 26)) # "Annulla", bottom right
# The box goes when the job has returned, written or not.
wait_gone "Pagina della collezione"
fast_app
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
[ -z "$(ls -A "$WORK/pagine")" ] || fail "left in the page's folder: $(ls -A "$WORK/pagine")"
# Nothing changed, so the window closes without a question; once the
# program has ended, whatever it was to write is written.
focus "$MAIN"
keys ctrl+w
wait_exit
[ -z "$(ls -A "$WORK/pagine")" ] || fail "left in the page's folder at close: $(ls -A "$WORK/pagine")"
[ ! -e "$OPENED" ] || fail "opened after the cancel: $(cat "$OPENED")"
pass
