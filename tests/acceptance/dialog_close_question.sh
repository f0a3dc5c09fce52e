#!/usr/bin/env bash
# The detail dialog's close box, under a window manager that closes windows
# as a user's does: with nothing changed it closes at once; after a change it
# asks "Vuoi tenere le modifiche a questa pianta?". Return (Annulla) goes back
# to the dialog with the typing kept, "No" drops it, "Sì" keeps it as OK does.
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
write_catalogue "$cat" "Vecchia|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"

with_window_manager

start_app "$cat"

# open_plant: "Modifica..." on the only plant.
open_plant() {
  row_click 0
  main_click $BTN_MOD
  DLG=$(wait_window "Dettaglio Pianta")
}
# close_box: what the title bar's close box sends.
close_box() { wmctrl -c "Dettaglio Pianta"; }
rename() {
  click "$DLG" $DLG_NOME
  keys ctrl+a
  type_text "$1"
}
question() { wait_window "Modifiche"; }

# Nothing changed: no question.
open_plant
close_box
wait_gone "Dettaglio Pianta"
! visible_window "Modifiche" >/dev/null || fail "asked with nothing changed"

# Annulla, the default: back to the dialog, the typing still there.
open_plant
rename "Nuova"
close_box
box=$(question)
import -window root "$ARTIFACTS/$NAME-question.png" 2>/dev/null || true
focus "$box"
keys Return
wait_gone "Modifiche"
visible_window "Dettaglio Pianta" >/dev/null || fail "Annulla closed the dialog"
printf 'sentinel' | xclip -selection clipboard >/dev/null 2>&1
click "$DLG" $DLG_NOME
keys ctrl+a ctrl+c
[ "$(xclip -selection clipboard -o 2>/dev/null)" = "Nuova" ] || fail "the typed name was lost"

# No: dropped. GTK lays the buttons out as No, Annulla, Sì.
close_box
box=$(question)
box_button "$box" 1
wait_gone "Modifiche"
wait_gone "Dettaglio Pianta"

# Sì: kept, as OK keeps it. The plant is still "Vecchia", so the name typed
# again is a change again.
open_plant
rename "Nuova"
close_box
box=$(question)
box_button "$box" 3
wait_gone "Modifiche"
wait_gone "Dettaglio Pianta"

focus "$MAIN"
written "$cat" keys ctrl+s
[ "$(names "$cat")" = "Nuova" ] || fail "saved: $(names "$cat")"
focus "$MAIN"
keys ctrl+q
wait_exit
pass
