#!/usr/bin/env bash
# Three plants of four picked with a click and a Shift+click get a place and
# a state at once through "Modifica selezionate..." in the "Modifica" menu;
# saved, the file holds them for those three only; one undo gives all three
# back as they were.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Alfa)" "$(rec Beta)" "$(rec Gamma)" "$(rec Delta)"
DLG="Modifica selezionate"

# field FIELD: each plant's FIELD in the exported table, "name=value" in
# file order (value empty when the plant has none).
field() {
  "$DAT" export "$cat" --format json | python3 -c '
import json, sys
for p in json.load(sys.stdin):
    print("%s=%s" % (p["Nome"], p.get(sys.argv[1], "")))' "$1" | paste -sd ' '
}

start_app "$cat"
row_click 0
xdotool keydown shift
row_click 2
xdotool keyup shift

# The menu's last item, reached from below: GTK's End marks it without
# letting Return take it.
focus "$MAIN"
keys F10 Right Up
import -window root "$ARTIFACTS/${NAME}_menu.png" 2>/dev/null || true
keys Return
dlg=$(wait_window "$DLG")
focus "$dlg"
keys space Tab
type_text "Serra sud"
keys alt+t Tab
type_text M
import -window root "$ARTIFACTS/${NAME}_dialog.png" 2>/dev/null || true
window_size "$dlg"
# OK, the last of GTK's buttons, from the dialog's bottom right corner.
click "$dlg" $((WIDTH - 50)) $((HEIGHT - 26))
wait_gone "$DLG"

focus "$MAIN"
written "$cat" keys ctrl+s
today=$(date +%Y-%m-%d)
[ "$(field Luogo)" = "Alfa=Serra sud Beta=Serra sud Gamma=Serra sud Delta=" ] ||
  fail "places after the change: $(field Luogo)"
[ "$(field Stato)" = "Alfa=Morta Beta=Morta Gamma=Morta Delta=" ] ||
  fail "states after the change: $(field Stato)"
[ "$(field DataStato)" = "Alfa=$today Beta=$today Gamma=$today Delta=" ] ||
  fail "state days after the change: $(field DataStato)"
# The date of last update is the change's own, for those three alone.
updated=$today
[ "$(field DataAgg)" = "Alfa=$updated Beta=$updated Gamma=$updated Delta=2009-04-15" ] ||
  fail "update dates after the change: $(field DataAgg)"

# One undo, and the three are as they were: so is the file, byte for byte.
focus "$MAIN"
written "$cat" keys ctrl+z ctrl+s
[ "$(field Luogo)" = "Alfa= Beta= Gamma= Delta=" ] || fail "places after the undo: $(field Luogo)"
[ "$(field Stato)" = "Alfa= Beta= Gamma= Delta=" ] || fail "states after the undo: $(field Stato)"
write_catalogue "$WORK/first.dat" "$(rec Alfa)" "$(rec Beta)" "$(rec Gamma)" "$(rec Delta)"
cmp "$cat" "$WORK/first.dat" || fail "the undone catalogue is not the one opened"
file_menu 4
wait_exit
pass
