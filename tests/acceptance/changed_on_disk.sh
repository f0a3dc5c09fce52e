#!/usr/bin/env bash
# The catalogue replaced on disk by another program after it was opened:
# "Salva" asks first and writes nothing before the answer; "Annulla" leaves
# the other program's file as it is, "Sovrascrivi" then saves the window's.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Alfa)" "$(rec Beta)"

start_app "$cat"
write_catalogue "$WORK/other.dat" "$(rec Gamma)"
cp -p "$WORK/other.dat" "$WORK/theirs.dat"
mv "$WORK/other.dat" "$cat"

row_click 0
main_click $BTN_CANCELLA
focus "$MAIN"
keys ctrl+s
box=$(wait_window "Salvataggio")
import -window "$box" "$ARTIFACTS/$NAME-question.png" 2>/dev/null || true
cmp "$cat" "$WORK/theirs.dat" || fail "written before the answer"
[ ! -e "$XDG_DATA_HOME/tarsenio/backups" ] || fail "a version kept before the answer"
focus "$box"
keys Escape # "Annulla"
wait_gone "Salvataggio"

focus "$MAIN"
keys ctrl+s
# Asked again: the program is done with the first "Salva".
box=$(wait_window "Salvataggio")
cmp "$cat" "$WORK/theirs.dat" || fail "\"Annulla\" replaced the other program's file"
written "$cat" box_button "$box" 3 # "Sovrascrivi"
wait_gone "Salvataggio"
[ "$(names "$cat")" = Beta ] || fail "\"Sovrascrivi\" saved: $(names "$cat" | paste -sd ' ')"
focus "$MAIN"
keys ctrl+w
wait_exit
pass
