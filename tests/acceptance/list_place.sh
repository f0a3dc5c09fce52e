#!/usr/bin/env bash
# Deep in a long list, Delete, Modify, undo and redo leave the grower where
# they were: the same rows in view, the focus on the row that took a deleted
# plant's place, a changed plant still selected. Several plants highlighted
# go together, after a question centred on the window, and one Ctrl+Z
# brings them all back. The title follows the unsaved changes.
source "$(dirname "$0")/lib.sh"

# 2,000 plants, "Pianta 0001" to "Pianta 2000", made from a table (a file
# written field by field would take minutes).
cat="$WORK/piante.dat"
{
  echo "Nome,Genere,Specie,Condizione,PathFoto1,PathFoto2,PathFoto3"
  seq -f 'Pianta %04g,Drosera,capensis,Buona,pi.jpg,pi.jpg,pi.jpg' 1 2000
} >"$WORK/piante.csv"
"$DAT" import "$WORK/piante.csv" -o "$cat" >/dev/null 2>&1 || fail "no catalogue made"

start_app "$cat"
wait_title "piante.dat - Lunerba"

# Down the list, page by page; then the fourth row in view: plant X.
row_click 0
xdotool key --delay 40 --repeat 30 Next
sleep 0.5
row_click 3
keys Delete # X
wait_title "*piante.dat - Lunerba"
# The row that took X's place has the focus: Space selects it.
keys space Delete # X+1
keys space Return # X+2, opened as with "Modifica..."
dlg=$(wait_window "Dettaglio Pianta")
click "$dlg" $DLG_NOME
keys ctrl+a
type_text "Rinominata"
click "$dlg" $DLG_OK
wait_gone "Dettaglio Pianta"
# Still selected and focused: the next row is one key away.
focus "$MAIN"
keys Down Delete # X+3

# X+4 and X+6, in the rows in view where they are now.
row_click 4
ctrl_row_click 6
keys Delete
box=$(wait_window "Cancella" "$APP_PID")
import -window root "$ARTIFACTS/$NAME-question.png" 2>/dev/null || true
centred_on "$box" "$MAIN" || fail "the question is not centred on the window"
focus "$box"
keys Return # "No", the default
wait_gone "Cancella"
focus "$MAIN"
keys Delete
box=$(wait_window "Cancella" "$APP_PID")
window_size "$box"
click "$box" $((WIDTH * 3 / 4)) $((HEIGHT - 18)) # "Sì", the second of two buttons
wait_gone "Cancella"
focus "$MAIN"
keys ctrl+z # both come back, and nothing else
written "$cat" keys ctrl+s
wait_title "piante.dat - Lunerba"
keys ctrl+q
wait_exit

mapfile -t got < <(names "$cat")
x=-1
for ((i = 0; i < ${#got[@]}; i++)); do
  [ "${got[$i]}" = "$(printf 'Pianta %04d' $((i + 1)))" ] || { x=$i; break; }
done
[ "$x" -ge 100 ] || fail "the first change is at row $x: the list went back to the top"
expected=$({
  seq -f 'Pianta %04g' 1 "$x"
  echo Rinominata
  seq -f 'Pianta %04g' $((x + 5)) 2000
})
[ "$(printf '%s\n' "${got[@]}")" = "$expected" ] ||
  fail "saved from row $x: $(printf '%s\n' "${got[@]}" | sed -n "$((x + 1)),$((x + 6))p" | paste -sd ,)"
pass
