#!/usr/bin/env bash
# A catalogue named on the command line (relative to the working folder,
# without ".dat"), then a plant reached by typing its name without accents
# and removed with "Cancella": the file saved lacks exactly that plant.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
mkdir -p "$WORK/cwd"
# A search that minded accents would reach "erica bianca" for "erica", and
# nothing at all for "varieta".
write_catalogue "$WORK/cwd/piante.dat" "$(rec Nepenthes)" "$(rec Èrica)" "$(rec 'erica bianca')" \
  "$(rec 'Varietà rossa')" "$(rec Zeta)"

# type_search WORD: its letters in one go, a few milliseconds apart: a
# second between two of them starts a new search, and a loaded machine
# stretches every gap.
type_search() { xdotool type --delay 12 "$1"; sleep 0.2; }

start_app piante
# A click on the list below its rows gives it the keys and selects nothing.
main_click $ROW_X 250
type_search erica
main_click $BTN_CANCELLA
written "$WORK/cwd/piante.dat" file_menu 2
left=$(names "$WORK/cwd/piante.dat" | paste -sd '|')
[ "$left" = "Nepenthes|erica bianca|Varietà rossa|Zeta" ] || fail "after typing erica: $left"

# A new search after a pause, with a row selected already.
# "erica" was typed before the save waited for above: more than the pause
# has passed by the first letter.
row_click 0
sleep 1.2
type_search varieta
main_click $BTN_CANCELLA
written "$WORK/cwd/piante.dat" file_menu 2
left=$(names "$WORK/cwd/piante.dat" | paste -sd '|')
[ "$left" = "Nepenthes|erica bianca|Zeta" ] || fail "after typing varieta: $left"
[ ! -e "$WORK/cwd/piante" ] || fail "a file without .dat was written"
file_menu 4
wait_exit
pass
