#!/usr/bin/env bash
# "Etichette..." with a custom sheet whose labels are too narrow (5 mm
# typed as the width): the preview keeps the empty sheet and writes the
# reason on it, where it used to go blank; the dialog closes with Escape and
# nothing was written.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/piante.dat" "$(rec Alfa)" "$(rec Beta)"
stand_in_opener

# preview_pixels SHOT: "TEXT GRID", the counts of dark pixels (text) and of
# the grey (190) of label edges inside the sheet, the box drawn in mid grey
# (a few edge pixels of text share that grey).
preview_pixels() {
  local box
  box=$(convert "$1" -fill black +opaque "rgb(128,128,128)" -format %@ info:)
  convert "$1" -crop "$box" -shave 2x2 +repage -depth 8 -colorspace gray txt:- | LC_ALL=C awk '
    /^[0-9]/ { g = $2; gsub(/[()]/, "", g); split(g, c, ","); g = c[1] + 0; if (g < 100) text++; if (g == 190) grid++ }
    END { print text + 0, grid + 0 }'
}

start_app "$WORK/piante.dat"
file_menu 10
dlg=$(wait_window "Etichette")
# shot NAME: the dialog's picture, and TEXT and GRID read from its preview.
shot() {
  import -window "$dlg" "$ARTIFACTS/$NAME-$1.png"
  read -r text grid <<<"$(preview_pixels "$ARTIFACTS/$NAME-$1.png")"
}
grid_drawn() { shot before && [ "$grid" -gt 1000 ]; }
poll "$WAIT_LIMIT" grid_drawn || fail "no labels drawn on the default sheet"
# The sheet's list, scrolled down to its last entry, "Foglio personalizzato".
for _ in $(seq 10); do click "$dlg" 300 43 5; done
# "Larghezza (mm)", the first field of the second row of measures.
click "$dlg" 210 121
keys ctrl+a
type_text 5
keys Tab
reason_shown() { shot dialog && [ "$grid" -lt 50 ] && [ "$text" -gt 50 ]; }
poll "$WAIT_LIMIT" reason_shown || fail "the preview shows $grid grid pixels and $text text pixels"
focus "$dlg"
keys Escape
wait_gone "Etichette"
focus "$MAIN"
keys ctrl+w
wait_exit
[ ! -e "$OPENED" ] || fail "opened: $(cat "$OPENED")"
pass
