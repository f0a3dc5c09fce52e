#!/usr/bin/env bash
# Words typed in the filter field narrow the list as they are typed; a plant
# renamed out of the filter stays in its row, drawn grey and slanted; the
# shown plants are exported (the choice of plants answered in GTK's list)
# and the table read back with tarsenio-dat; Ctrl+F goes to the field and
# Escape shows every plant again, the keys back in the list.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|$2|$3||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
mkdir -p "$WORK/cwd"
write_catalogue "$WORK/cwd/piante.dat" "$(rec 'Drosera capensis' Drosera capensis)" \
  "$(rec 'Rajah gigante' Nepenthes rajah)" "$(rec 'Varietà rossa' Drosera binata)" \
  "$(rec 'Ampullaria verde' Nepenthes ampullaria)" "$(rec 'Sarracenia flava' Sarracenia flava)"

# colour_pixels SHOT ROW COLOUR: how many pixels of that colour the row's
# text has in a screenshot of the main window.
colour_pixels() {
  local y=$(($(row_y "$2") + MENU_BAR - 9))
  convert "$1" -crop "400x18+15+$y" +repage -format %c histogram:info:- |
    awk -v want="$3" 'index($0, want) { n += $1 } END { print n + 0 }'
}
TEAL="(0,128,128)"
GREY="(128,128,128)"
shot() { import -window "$MAIN" "$ARTIFACTS/$NAME-$1.png"; echo "$ARTIFACTS/$NAME-$1.png"; }

start_app piante
main_click $FILTRO
# A key at a time, as a person types: the list follows each one.
xdotool type --delay 150 "nepenth"
sleep 0.5
s=$(shot nepenth)
for row in 0 1; do
  [ "$(colour_pixels "$s" $row "$TEAL")" -gt 50 ] || fail "row $row empty after \"nepenth\""
done
[ "$(colour_pixels "$s" 2 "$TEAL")" -eq 0 ] || fail "a third row after \"nepenth\""

# Accents and case ignored: "VARIETA" finds "Varietà rossa" alone.
keys ctrl+a
type_text VARIETA
sleep 0.3
s=$(shot varieta)
[ "$(colour_pixels "$s" 0 "$TEAL")" -gt 50 ] || fail "\"VARIETA\" found nothing"
[ "$(colour_pixels "$s" 1 "$TEAL")" -eq 0 ] || fail "\"VARIETA\" found two plants"

# "rajah" is in the name and the species; renamed and with another species,
# the plant no longer matches but keeps its row, grey.
keys ctrl+a
type_text rajah
sleep 0.3
row_click 0
main_click $BTN_MOD
dlg=$(wait_window "Dettaglio Pianta")
click "$dlg" $DLG_NOME
keys ctrl+a
type_text "Bicalcarata"
click "$dlg" 190 102 # the species
keys ctrl+a
type_text "bicalcarata"
click "$dlg" $DLG_OK
wait_gone "Dettaglio Pianta"
main_click 600 250 # the list below its rows: nothing selected hides the text
sleep 0.5
s=$(shot kept)
[ "$(colour_pixels "$s" 0 "$GREY")" -gt 50 ] || fail "the renamed plant is not shown grey"
[ "$(colour_pixels "$s" 0 "$TEAL")" -eq 0 ] || fail "the renamed plant is not marked"

# Another word: the plant kept goes, the shown ones are exported.
main_click $FILTRO
keys ctrl+a
type_text nepenthes
sleep 0.3
file_menu 7
choice=$(wait_window "Esporta tabella")
import -window "$choice" "$ARTIFACTS/$NAME-choice.png" 2>/dev/null || true
keys Return # "Piante mostrate", the first
wait_gone "Esporta tabella"
csv="$WORK/mostrate.csv"
written "$csv" choose_file "Esporta la tabella" "$csv"
"$DAT" import "$csv" -o "$WORK/mostrate.dat" >"$WORK/import.log" 2>&1 || fail "import: $(cat "$WORK/import.log")"
got=$(names "$WORK/mostrate.dat" | paste -sd '|')
[ "$got" = "Bicalcarata|Ampullaria verde" ] || fail "the shown plants exported: $got"

# Ctrl+F from the list goes to the field, its words selected to be typed over.
row_click 1
keys ctrl+f
type_text flava
sleep 0.3
s=$(shot ctrl-f)
[ "$(colour_pixels "$s" 0 "$TEAL")" -gt 50 ] || fail "\"flava\" after Ctrl+F found nothing"
[ "$(colour_pixels "$s" 1 "$TEAL")" -eq 0 ] || fail "Ctrl+F did not replace the words"

# Escape empties the field and gives the keys back to the list: every plant
# again, none grey, and letters typed go to type-to-find.
keys Escape
sleep 0.3
s=$(shot escape)
for row in 0 1 2 3 4; do
  [ "$(colour_pixels "$s" $row "$TEAL")" -gt 50 ] || fail "row $row empty after Escape"
done
[ "$(colour_pixels "$s" 1 "$GREY")" -eq 0 ] || fail "a plant still grey after Escape"
xdotool type --delay 12 varie
sleep 0.3
main_click $BTN_CANCELLA
written "$WORK/cwd/piante.dat" file_menu 2
left=$(names "$WORK/cwd/piante.dat" | paste -sd '|')
[ "$left" = "Drosera capensis|Bicalcarata|Ampullaria verde|Sarracenia flava" ] || fail "saved: $left"
file_menu 4
wait_exit
pass
