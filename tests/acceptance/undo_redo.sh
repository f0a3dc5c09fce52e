#!/usr/bin/env bash
# "Cancella" on one plant and a rename of another, both undone with Ctrl+Z
# and redone with Ctrl+Y; the plant an undo brings back is the selected one;
# undoing back to what was saved leaves nothing to ask at "Chiudi".
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Alfa)" "$(rec Beta)" "$(rec Gamma)"
saved() { names "$cat" | paste -sd ' '; }

start_app "$cat"
row_click 1
main_click $BTN_CANCELLA
rename_plant 1 "Gamma bis"
focus "$MAIN"
keys F10 Right
import -window root "$ARTIFACTS/$NAME-menu.png" 2>/dev/null || true
keys Escape Escape

focus "$MAIN"
written "$cat" keys ctrl+z ctrl+z ctrl+s
[ "$(saved)" = "Alfa Beta Gamma" ] || fail "saved after undoing: $(saved)"
written "$cat" keys ctrl+y ctrl+y ctrl+s
[ "$(saved)" = "Alfa Gamma bis" ] || fail "saved after redoing: $(saved)"

# Undone again, "Cancella" takes the selected plant: the one brought back.
keys ctrl+z ctrl+z
main_click $BTN_CANCELLA
focus "$MAIN"
written "$cat" keys ctrl+s
[ "$(saved)" = "Alfa Gamma" ] || fail "\"Cancella\" after undoing left: $(saved)"

# A rename undone, redone with Ctrl+Shift+Z and undone: back at the save.
rename_plant 0 "Alfa ter"
focus "$MAIN"
keys ctrl+z ctrl+shift+z ctrl+z
cp -p "$cat" "$WORK/before.dat"
file_menu 4
# Until the program ends, or asks.
asked() { visible_window Salvataggio >/dev/null; }
ended_or_asked() { app_ended || asked; }
poll "$WAIT_LIMIT" ended_or_asked || fail "the program did not end"
asked && fail "closing asked to save"
wait_exit
cmp "$cat" "$WORK/before.dat" || fail "the catalogue changed at close"
pass
