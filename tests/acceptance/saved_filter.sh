#!/usr/bin/env bash
# A filter built in "Filtra..." (its field picked in GTK's own drop-down,
# the value typed in capitals) and saved with a name; the catalogue saved
# and opened again: the filter is picked from the "Filtri" menu and the list
# shows only its plants ("2 di 3 piante", in a screenshot). The second row
# shown is then deleted: it was the second plant of the filter, not of the
# whole list. The file keeps the filter and still holds three plants for
# any reader.
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
rec() { echo "$1|$2|||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$cat" "$(rec 'Dionaea muscipula' Dionaea)" "$(rec 'Drosera capensis' Drosera)" \
  "$(rec 'Drosera binata' Drosera)"

# "Filtra..." at the right end of the filter band; in its dialog, the first
# row's field and value, and the filter's name.
BTN_FILTRA="790 56"
DLG_CAMPO="105 80"
DLG_VALORE="440 80"
DLG_NOME_FILTRO="440 375"

start_app "$cat"
main_click $BTN_FILTRA
dlg=$(wait_window "Filtra")
# The field's list opens on "Nome"; the next one down is "Genere".
click "$dlg" $DLG_CAMPO
sleep 0.3
keys Down Return
click "$dlg" $DLG_VALORE
type_text DROSERA
click "$dlg" $DLG_NOME_FILTRO
type_text "Le mie drosere"
keys alt+s
wait_gone "Filtra"
written "$cat" keys ctrl+s
grep -q "Le mie drosere" "$cat" || fail "the filter is not in the file"
LANG=C.UTF-8 "$DAT" check "$cat" | grep -qx "saved filters: 1" || fail "check: $(LANG=C.UTF-8 "$DAT" check "$cat")"
keys ctrl+q
wait_exit
[ "$(names "$cat" | paste -sd '|')" = "Dionaea muscipula|Drosera capensis|Drosera binata" ] ||
  fail "plants in the file: $(names "$cat" | paste -sd '|')"

start_app "$cat"
# Filtri: "Filtra...", ("Nessun filtro" is off while no filter is on), the
# four ready-made filters, then the saved one.
focus "$MAIN"
keys F10 Right Right Down Down Down Down Down Down Return
sleep 0.5
import -window "$MAIN" "$ARTIFACTS/$NAME.png" 2>/dev/null || true
row_click 1
keys Delete
written "$cat" keys ctrl+s
keys ctrl+q
wait_exit
left=$(names "$cat" | paste -sd '|')
[ "$left" = "Dionaea muscipula|Drosera capensis" ] || fail "after deleting the second row shown: $left"
grep -q "Le mie drosere" "$cat" || fail "the filter did not stay in the file"
pass
