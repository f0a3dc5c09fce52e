#!/usr/bin/env bash
# "Versioni precedenti..." lists the kept versions of the open catalogue,
# newest first; the one chosen opens as a new catalogue with no file, so
# Ctrl+S asks where to save it. Versions of earlier days are put where the
# program keeps them: its own first save of today shows the folder.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Alfa)"

start_app "$cat"
rename_plant 0 "Alfa oggi"
focus "$MAIN"
written "$cat" keys ctrl+s
note=$(grep -rlx --include=catalogue-path.txt "$cat" "$XDG_DATA_HOME/tarsenio/backups" || true)
[ -n "$note" ] || fail "no versions folder names $cat"
folder=$(dirname "$note")
[ "$(ls "$folder"/*.dat | wc -l)" = 1 ] || fail "versions after today's save: $(ls "$folder")"
[ "$(names "$folder"/*.dat)" = Alfa ] || fail "today's version holds $(names "$folder"/*.dat)"
write_catalogue "$folder/$(date -d '2 days ago' +%Y-%m-%d_%H%M%S).dat" "$(rec 'Di due giorni fa')"
write_catalogue "$folder/$(date -d '5 days ago' +%Y-%m-%d_%H%M%S).dat" "$(rec 'Di cinque giorni fa')"

file_menu 5
dlg=$(wait_window "Versioni precedenti")
import -window "$dlg" "$ARTIFACTS/$NAME-list.png" 2>/dev/null || true
focus "$dlg"
# The third line from the top: the oldest, when the newest come first.
keys Home Down Down Return
wait_gone "Versioni precedenti"
focus "$MAIN"
keys ctrl+s
written "$WORK/ritrovata.dat" choose_file "Salva il file" "$WORK/ritrovata.dat"
[ "$(names "$WORK/ritrovata.dat")" = "Di cinque giorni fa" ] ||
  fail "the version opened holds: $(names "$WORK/ritrovata.dat")"
[ "$(names "$cat")" = "Alfa oggi" ] || fail "the catalogue became $(names "$cat")"
focus "$MAIN"
keys ctrl+w
wait_exit
pass
