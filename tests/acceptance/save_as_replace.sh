#!/usr/bin/env bash
# "Salva con nome..." with the name of another catalogue typed without
# ".dat": the program asks before replacing it, and No (the default, so
# Return) goes back to the chooser and leaves that file byte for byte.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/piante.dat" "$(rec Alfa)"
write_catalogue "$WORK/collezione.dat" "$(rec Beta)" "$(rec Gamma)"
cp -p "$WORK/collezione.dat" "$WORK/before.dat"

start_app "$WORK/piante.dat"
file_menu 3
choose_file "Salva il file" "$WORK/collezione"
box=$(wait_window "Salvataggio")
import -window "$box" "$ARTIFACTS/$NAME-question.png" 2>/dev/null || true
focus "$box"
keys Return
wait_gone "Salvataggio"
# Back in the chooser, which the user leaves.
chooser=$(wait_window "Salva il file")
focus "$chooser"
keys Escape
wait_gone "Salva il file"

cmp "$WORK/collezione.dat" "$WORK/before.dat" || fail "the other catalogue was replaced"
[ "$(names "$WORK/piante.dat")" = Alfa ] || fail "the open catalogue changed"
# Nothing was changed in the window, so it closes without a question.
file_menu 4
wait_exit
cmp "$WORK/collezione.dat" "$WORK/before.dat" || fail "the other catalogue was replaced at close"
pass
