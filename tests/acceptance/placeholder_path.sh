#!/usr/bin/env bash
# A plant whose slots hold the bare "pi.jpg" of a new record (as a version-1
# file or an imported table leaves them), opened from a folder without such
# a file: the detail dialog and the viewer show the placeholder with no error
# box, and saving keeps "pi.jpg" as it was.
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
write_catalogue "$cat" "Sarracenia|Sarracenia|flava|||||15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"

# no_error_box WHEN: fails if the toolkit put up its error box ("Errore
# Tarsenio" in Italian, "Tarsenio Error" in English). The toolkit shows what
# it logged once the program is idle: called after a later step has shown
# that the program went on from there.
error_box() { xdotool search --onlyvisible --name "Errore|Error" >/dev/null 2>&1; }
no_error_box() { ! error_box || fail "an error box $1"; }
# Such a box takes the keys and clicks the dialog and the viewer wait for.
viewer_or_error_box() { error_box || visible_window "Mostra foto" >/dev/null; }
viewer_gone_or_error_box() { error_box || window_gone "Mostra foto"; }

start_app "$cat"
row_click 0
main_click $BTN_MOD
dlg=$(wait_window "Dettaglio Pianta")
import -window "$dlg" "$ARTIFACTS/$NAME-dialog.png"
click "$dlg" 77 487 # "Ingrandisci" of slot 1
poll "$WAIT_LIMIT" viewer_or_error_box || fail "no window \"Mostra foto\""
no_error_box "when the dialog opened"
viewer=$(wait_window "Mostra foto")
focus "$viewer"
keys Escape
poll "$WAIT_LIMIT" viewer_gone_or_error_box || fail "window \"Mostra foto\" did not close"
no_error_box "in the viewer"
click "$dlg" $DLG_OK
wait_gone "Dettaglio Pianta"
no_error_box "after the dialog"
written "$cat" file_menu 2
no_error_box "after the save"
file_menu 4
wait_exit

paths=$("$DAT" export "$cat" --format json | grep -o '"PathFoto[123]": *"[^"]*"' | sed 's/.*: *"//; s/"$//' | tr '\n' ' ')
[ "$paths" = "pi.jpg pi.jpg pi.jpg " ] || fail "photo paths saved as: $paths"
pass
