#!/usr/bin/env bash
# Under English, "Modifica..." and OK without touching anything, on a plant
# whose values the dialog cannot show: an Italian condition grade, a genus
# outside the list, a photo that is not there and an unreadable date text.
# Every field but the date of last update is saved unchanged.
TEST_LANG=en_US.UTF-8
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
write_catalogue "$cat" \
  "Dionea gigante|Dionaea|muscipula||Red Dragon|grande|Ottima|15/04/09|15/04/09|15/04/09|serra|torba|nota|pi.jpg|pi.jpg|pi.jpg" \
  "Vecchia pianta|Mimosa|pudica|||10 cm|Buona|primavera 2009|03/05/10|12/06/11|fiera|sabbia|ok|/media/vecchio disco/foto/mimosa.jpg|pi.jpg|C:\\Foto\\mimosa.jpg"
before="$WORK/before.json"
# Every field but the date of last update, one plant a line.
fields() { "$DAT" export "$1" --format json | sed -E 's/"DataAgg": *("[^"]*"|null), *//'; }
fields "$cat" >"$before"
"$DAT" check "$cat" >"$WORK/before.check" || true

start_app
file_menu 1
choose_file "Choose the file to open" "$cat" open
# The unreadable date is reported once, after the catalogue is open.
box=$(wait_window "Unreadable dates")
focus "$box"
keys Return
wait_gone "Unreadable dates"

row_click 1
main_click $BTN_MOD
dlg=$(wait_window "Plant Details")
dismiss_log_boxes
click "$dlg" $DLG_OK
wait_gone "Plant Details"
file_menu 2
file_menu 4
wait_exit

fields "$cat" >"$WORK/after.json"
diff "$before" "$WORK/after.json" >&2 || fail "Modify changed fields it did not show"
"$DAT" check "$cat" >"$WORK/after.check" || true
diff "$WORK/before.check" "$WORK/after.check" >&2 || fail "the unreadable date text was not kept"
grep -q "primavera 2009" "$WORK/after.check" || fail "check does not list the date text"
pass
