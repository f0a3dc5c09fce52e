#!/usr/bin/env bash
# "Etichette..." on three plants picked with Ctrl+click, the first free label
# typed as 5 on the default sheet: the PDF chosen in the save chooser (name
# typed without ".pdf") holds three labels, at places 5, 6 and 7 of the
# sheet in list order, and is handed to the desktop to open.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/piante.dat" "$(rec Alfa)" "$(rec Beta)" "$(rec Gamma)" "$(rec Delta)" "$(rec Epsilon)"
stand_in_opener

# place_of_mm: the awk lines that turn X and Y, in mm on the default sheet
# (3 x 7 labels of 63.5 x 38.1 mm from 15.15 mm at the top and 7.25 mm at
# the left, 2.5 mm between columns), into PLACE, counted from 1 across then
# down, 0 outside the labels or within MARGIN mm of their edges.
place_of_mm='
  function place(x, y, margin,   col, row) {
    x -= 7.25; y -= 15.15
    if (x < 0 || y < 0) return 0
    col = int(x / 66); row = int(y / 38.1); x -= col * 66; y -= row * 38.1
    if (col > 2 || row > 6 || x < margin || x > 63.5 - margin || y < margin || y > 38.1 - margin) return 0
    return row * 3 + col + 1
  }'

# preview_places SHOT: the places of the dialog's preview that hold text. The
# sheet is the box drawn in mid grey (128); text is any shade but the white
# of the labels and the grey (190) of their edges.
preview_places() {
  local box
  box=$(convert "$1" -fill black +opaque "rgb(128,128,128)" -format %@ info:)
  convert "$1" -crop "$box" +repage -depth 8 -colorspace gray txt:- | awk -v box="$box" "$place_of_mm"'
    BEGIN { split(box, b, /[x+]/); sx = 210 / b[1]; sy = 297 / b[2] }
    /^[0-9]/ {
      split($1, p, /[,:]/); g = $2; gsub(/[()]/, "", g); g += 0
      if (g < 250 && g != 190 && g != 128 && (n = place(p[1] * sx, p[2] * sy, 1.5))) print n
    }' | sort -un | paste -sd ' '
}

start_app "$WORK/piante.dat"
row_click 0
ctrl_row_click 2
ctrl_row_click 3
file_menu 10
dlg=$(wait_window "Etichette")
# "Prima etichetta libera", the last field below the plants to print; OK
# beside "Annulla" at the bottom right.
window_size "$dlg"
click "$dlg" 383 348
keys ctrl+a
type_text 5
sleep 0.3
import -window "$dlg" "$ARTIFACTS/$NAME-dialog.png"
[ "$(preview_places "$ARTIFACTS/$NAME-dialog.png")" = "5 6 7" ] ||
  fail "the preview shows labels at places $(preview_places "$ARTIFACTS/$NAME-dialog.png")"
click "$dlg" $((WIDTH - 60)) $((HEIGHT - 26))
wait_gone "Etichette"
choose_file "Salva le etichette" "$WORK/etichette"
pdf="$WORK/etichette.pdf"
poll "$WAIT_LIMIT" test -s "$OPENED" || fail "nothing handed to the desktop; written: $(ls "$WORK")"
[ -f "$pdf" ] || fail "no $pdf: $(ls "$WORK")"
[ "$(cat "$OPENED" 2>/dev/null)" = "$pdf" ] || fail "handed to the desktop: $(cat "$OPENED" 2>/dev/null)"
pdftoppm -r 50 -png -singlefile "$pdf" "$ARTIFACTS/$NAME-sheet"

# Each word's place on the sheet, "PLACE WORD", 0 for a word outside every label.
placed=$(pdftotext -bbox "$pdf" - | awk "$place_of_mm"'
  function num(key,   s) { s = $0; sub(".*" key "=\"", "", s); sub("\".*", "", s); return s * 25.4 / 72 }
  /<page / { pages++ }
  /<word / {
    a = place(num("xMin"), num("yMin"), 0); b = place(num("xMax"), num("yMax"), 0)
    w = $0; sub(/.*">/, "", w); sub(/<\/word>.*/, "", w)
    print (a == b ? a : 0), w
  }
  END { if (pages != 1) print "pages", pages }')
[ -n "$placed" ] || fail "no words in the PDF"
grep -q '^pages' <<<"$placed" && fail "$(grep '^pages' <<<"$placed") in the PDF"
grep -q '^0 ' <<<"$placed" && fail "words outside the labels: $(grep '^0 ' <<<"$placed" | paste -sd ' ')"
[ "$(cut -d ' ' -f 1 <<<"$placed" | sort -un | paste -sd ' ')" = "5 6 7" ] ||
  fail "labels at places $(cut -d ' ' -f 1 <<<"$placed" | sort -un | paste -sd ' ')"
for want in "5 Alfa" "6 Gamma" "7 Delta"; do
  grep -qx "$want" <<<"$placed" || fail "no label \"${want#* }\" at place ${want%% *}: $(paste -sd ' ' <<<"$placed")"
done
focus "$MAIN"
keys ctrl+w
wait_exit
pass
