#!/usr/bin/env bash
# "Etichette..." on a catalogue whose names lie beyond Windows-1252, with the
# line "Codice" ticked in the dialog's list: the PDF reads back every name
# and code whole, the code on its own line under the name.
source "$(dirname "$0")/lib.sh"

cp "$(dirname "$0")/../data/catalogues/whole-names.dat" "$WORK/piante.dat"
stand_in_opener

start_app "$WORK/piante.dat"
file_menu 10
dlg=$(wait_window "Etichette")
window_size "$dlg"
# "Codice", the eleventh line of the list below "Righe di ogni etichetta:"
# (its first, "Nome", at 254, one line every 23): its box at the left.
click "$dlg" 20 $((254 + 10 * 23))
sleep 0.3
import -window "$dlg" "$ARTIFACTS/$NAME-dialog.png"
click "$dlg" $((WIDTH - 60)) $((HEIGHT - 26))
wait_gone "Etichette"
choose_file "Salva le etichette" "$WORK/etichette"
pdf="$WORK/etichette.pdf"
poll "$WAIT_LIMIT" test -s "$OPENED" || fail "nothing handed to the desktop; written: $(ls "$WORK")"
pdftoppm -r 100 -png -singlefile -x 0 -y 0 -W 900 -H 250 "$pdf" "$ARTIFACTS/$NAME-sheet"
text=$(pdftotext -layout "$pdf" - 2>/dev/null)
for line in "Sarracenia 'Ōkami'" "Drosera 'Ćwiek'" "SL-Ō1" "DC-7"; do
  grep -qF "$line" <<<"$text" || fail "not on the labels: $line; read: $text"
done
# The code is the label's last line: after the purchase date, as the list
# orders the lines.
[ "$(pdftotext "$pdf" - 2>/dev/null | grep -A1 -xF "15/04/09" | grep -c -xF "SL-Ō1")" = 1 ] ||
  fail "the code is not the line after the date: $(pdftotext "$pdf" - 2>/dev/null)"
focus "$MAIN"
keys ctrl+w
wait_exit
pass
