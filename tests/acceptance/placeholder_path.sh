#!/usr/bin/env bash
# A plant whose slots hold the bare "pi.jpg" of a new record (as a version-1
# file or an imported table leaves them), opened from a folder without such
# a file: the detail dialog and the viewer show the placeholder with no error
# box, and saving keeps "pi.jpg" as it was.
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
write_catalogue "$cat" "Sarracenia|Sarracenia|flava|||||15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"

# no_error_box WHEN: fails if the toolkit put up its error box ("Errore
# Tarsenio" in Italian, "Tarsenio Error" in English).
no_error_box() {
  sleep 1
  if xdotool search --onlyvisible --name "Errore|Error" >/dev/null 2>&1; then
    fail "an error box $1"
  fi
}

start_app "$cat"
row_click 0
main_click $BTN_MOD
dlg=$(wait_window "Dettaglio Pianta")
no_error_box "when the dialog opened"
import -window "$dlg" "$ARTIFACTS/$NAME-dialog.png"
click "$dlg" 77 487 # "Ingrandisci" of slot 1
viewer=$(wait_window "Mostra foto")
no_error_box "in the viewer"
focus "$viewer"
keys Escape
wait_gone "Mostra foto"
click "$dlg" $DLG_OK
wait_gone "Dettaglio Pianta"
file_menu 2
file_menu 4
wait_exit

paths=$("$DAT" export "$cat" --format json | grep -o '"PathFoto[123]": *"[^"]*"' | sed 's/.*: *"//; s/"$//' | tr '\n' ' ')
[ "$paths" = "pi.jpg pi.jpg pi.jpg " ] || fail "photo paths saved as: $paths"
pass
