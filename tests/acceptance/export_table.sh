#!/usr/bin/env bash
# "Esporta tabella..." with the chooser's second filter (";" for spreadsheets
# in Italian) picked from GTK's filter list, and a name typed without its
# ending: the file gets ".csv" and LibreOffice Calc reads the cells back,
# accented name, genus and date included.
source "$(dirname "$0")/lib.sh"

command -v soffice >/dev/null || fail "no soffice (libreoffice-calc-nogui)"
rec() { echo "$1|$2|$3||||Buona|$4|15/04/09|15/04/09|||||||"; }
write_catalogue "$WORK/piante.dat" "$(rec "Drosera già divisa" Drosera capensis 15/04/09)" \
  "$(rec "Nepenthes; quella grande" Nepenthes alata 31/01/12)"

start_app "$WORK/piante.dat"
file_menu 7
chooser=$(wait_window "Esporta la tabella")
window_size "$chooser"
# The filter list, bottom right above the buttons: its menu opens with the
# current filter under the pointer, so Down takes the next one.
click "$chooser" $((WIDTH - 200)) $((HEIGHT - 70))
keys Down Return
import -window "$chooser" "$ARTIFACTS/$NAME-filter.png" 2>/dev/null || true
click "$chooser" $((WIDTH / 2)) 26 # back in the name field
csv="$WORK/tabella.csv"
written "$csv" choose_file "Esporta la tabella" "$WORK/tabella"
heading=$(sed '1s/^\xef\xbb\xbf//; q' "$csv")
case "$heading" in Nome\;Genere\;*) ;; *) fail "not \";\" between fields: $heading" ;; esac

# Calc reads it as a person opening it would tell it to (";", UTF-8) and
# writes its cells back with tabs between them; its profile goes in the
# test's home.
soffice --headless --infilter="CSV:59,34,76,1" \
  --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76' --outdir "$WORK/calc" "$csv" \
  >"$WORK/calc.log" 2>&1 || fail "soffice: $(cat "$WORK/calc.log")"
read_back="$WORK/calc/tabella.csv"
[ -f "$read_back" ] || fail "Calc wrote nothing: $(cat "$WORK/calc.log")"
# Name, genus and purchase date of each row, by the headings Calc read.
got=$(awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
  { print $c["Nome"] "|" $c["Genere"] "|" $c["DataAcq"] }' "$read_back")
want='Drosera già divisa|Drosera|2009-04-15
Nepenthes; quella grande|Nepenthes|2012-01-31'
[ "$got" = "$want" ] || fail "cells in Calc:
$got"
focus "$MAIN"
keys ctrl+w
wait_exit
pass
