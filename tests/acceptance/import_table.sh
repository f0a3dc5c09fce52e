#!/usr/bin/env bash
# "Importa tabella..." on a table as a spreadsheet writes it (a byte order
# mark, ";" between fields, CRLF), chosen in GTK's own chooser: the summary
# box counts the plants, and the new catalogue saved with Ctrl+S holds them
# after the plant that was there, with their fields.
source "$(dirname "$0")/lib.sh"

table="$WORK/da importare.csv"
printf '\xef\xbb\xbfNome;Genere;Specie;DataAcq;Provenienza\r\n' >"$table"
printf 'Drosera già divisa;Drosera;capensis;2009-04-15;"Vivaio; Roma"\r\n' >>"$table"
printf 'Nepenthes;Nepenthes;alata;2012-01-31;\r\n' >>"$table"
saved="$WORK/piante.dat"

start_app
new_plant "Già qui"
file_menu 6
choose_file "Scegli la tabella da importare" "$table" open
box=$(wait_window "Importa tabella")
import -window "$box" "$ARTIFACTS/$NAME-summary.png" 2>/dev/null || true
focus "$box"
keys Return
wait_gone "Importa tabella"
focus "$MAIN"
keys ctrl+s
written "$saved" choose_file "Salva il file" "$saved"

[ "$(names "$saved" | paste -sd '|')" = "Già qui|Drosera già divisa|Nepenthes" ] ||
  fail "saved plants: $(names "$saved" | paste -sd '|')"
json=$("$DAT" export "$saved" --format json)
for field in '"Specie": *"capensis"' '"DataAcq": *"2009-04-15"' '"Provenienza": *"Vivaio; Roma"' \
  '"Genere": *"Nepenthes"' '"DataAcq": *"2012-01-31"'; do
  grep -q "$field" <<<"$json" || fail "no $field in the saved catalogue"
done
focus "$MAIN"
keys ctrl+w
wait_exit
pass
