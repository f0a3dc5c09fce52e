#!/usr/bin/env bash
# "Esporta tabella..." onto the open catalogue's own file asks first; No
# (the default, so Return) goes back to the chooser and leaves the catalogue
# byte for byte. Yes writes the table there, and the plants, now in no
# catalogue file, are unsaved: "Chiudi" asks, and Yes puts them back.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Alfa)" "$(rec Beta)"
cp -p "$cat" "$WORK/before.dat"

start_app "$cat"
file_menu 7
choose_file "Esporta la tabella" "$cat"
box=$(wait_window "Salvataggio")
import -window "$box" "$ARTIFACTS/$NAME-question.png" 2>/dev/null || true
focus "$box"
keys Return # "No"
wait_gone "Salvataggio"
chooser=$(wait_window "Esporta la tabella")
focus "$chooser"
keys Escape
wait_gone "Esporta la tabella"
cmp "$cat" "$WORK/before.dat" || fail "the catalogue was replaced after No"

# Yes: the table takes the file's place.
file_menu 7
choose_file "Esporta la tabella" "$cat"
box=$(wait_window "Salvataggio")
window_size "$box"
# "Sì", the right one of the two buttons along the box's bottom edge.
written "$cat" click "$box" $((WIDTH * 3 / 4)) $((HEIGHT - 18))
wait_gone "Salvataggio"
head -n 1 "$cat" | grep -q Nome || fail "no table written: $(head -c 40 "$cat" | od -c | head -n 2)"

file_menu 4
box=$(wait_window "Salvataggio")
focus "$box"
written "$cat" keys Return # "Sì": the catalogue back in its file
wait_exit
[ "$(names "$cat" | paste -sd,)" = "Alfa,Beta" ] || fail "catalogue after close: $(names "$cat" 2>&1)"
pass
