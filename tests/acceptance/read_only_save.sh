#!/usr/bin/env bash
# A catalogue without write permission, opened, changed and saved with
# "Salva": the write-failure box appears, the file stays as it was, and the
# change is still pending when the user closes.
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
write_catalogue "$cat" \
  "Alfa|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg" \
  "Beta|Drosera|binata||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"
chmod 0444 "$cat"
cp -p "$cat" "$WORK/before.dat"

start_app
file_menu 1
choose_file "Scegli il file da caricare" "$cat" open
# The click goes to the list once it holds the catalogue and the window has
# the focus back from the chooser: on a loaded machine an earlier one is lost.
opened() { case "$(main_title)" in "piante.dat - Lunerba"*) return 0 ;; esac; return 1; }
poll "$WAIT_LIMIT" opened || fail "the catalogue did not open: title \"$(main_title)\""
focus "$MAIN"
row_click 0
main_click $BTN_CANCELLA
# The recovery copy holding one plant shows the delete was taken.
recovery="$XDG_DATA_HOME/tarsenio/recovery"
copy_holds_one() { grep -qx "count=1" "$recovery"/*.txt 2>/dev/null; }
poll "$WAIT_LIMIT" copy_holds_one || fail "the delete left no recovery copy"
file_menu 2
box=$(wait_window "Errore di scrittura")
focus "$box"
keys Return
wait_gone "Errore di scrittura"
# Nothing was saved, so closing asks about the change.
file_menu 4
wait_window "Salvataggio" >/dev/null

cmp "$cat" "$WORK/before.dat" || fail "the read-only catalogue was replaced"
[ "$(stat -c %a "$cat")" = 444 ] || fail "mode changed to $(stat -c %a "$cat")"
pass
