#!/usr/bin/env bash
# Delete on a selected row removes that plant; Ctrl+S saves, Ctrl+Q quits.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/piante.dat" "$(rec Alfa)" "$(rec Beta)" "$(rec Gamma)"

start_app "$WORK/piante.dat"
row_click 1
keys Delete
keys ctrl+s
keys ctrl+q
wait_exit
[ "$(names "$WORK/piante.dat" | paste -sd ' ')" = "Alfa Gamma" ] ||
  fail "left: $(names "$WORK/piante.dat" | paste -sd ' ')"
pass
