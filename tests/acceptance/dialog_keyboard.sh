#!/usr/bin/env bash
# A new plant entered with the keyboard alone: the dialog opens on the name,
# Tab goes through the fields in reading order and on to OK, and letters
# typed into the genus and condition lists pick from them. The new plant has
# the purchase date of today and no repotting date.
source "$(dirname "$0")/lib.sh"

saved="$WORK/piante.dat"
start_app
main_click $BTN_NUOVA
dlg=$(wait_window "Dettaglio Pianta")
import -window "$dlg" "$ARTIFACTS/$NAME-open.png" 2>/dev/null || true

# No click: the name has the keyboard.
type_text "Nome1"
keys Tab
# "d" then "r" close together: Drosera, not Darlingtonia or Roridula.
xdotool type --delay 80 "dr"
sleep 0.2
keys Tab
type_text "Specie1"
keys Tab
type_text "Sotto1"
keys Tab
type_text "Var1"
keys Tab
type_text "Dim1"
keys Tab
type_text "b" # the condition: Buona
keys Tab      # repotting date, left empty
keys Tab      # purchase date, left as it is
keys Tab
type_text "Prov1"
keys Tab
type_text "Sub1"
keys Tab
type_text "Oss1"
import -window "$dlg" "$ARTIFACTS/$NAME-filled.png" 2>/dev/null || true
# The three slots' Ingrandisci and Agg. foto, then OK.
keys Tab Tab Tab Tab Tab Tab Tab
keys Return
wait_gone "Dettaglio Pianta"

file_menu 3
choose_file "Salva il file" "$saved"
file_menu 4
wait_exit

[ -f "$saved" ] || fail "nothing saved"
json=$("$DAT" export "$saved" --format json)
field() { printf '%s\n' "$json" | grep -o "\"$1\": *\(\"[^\"]*\"\|null\)" | sed 's/^[^:]*: *//; s/^"//; s/"$//'; }
for pair in Nome=Nome1 Genere=Drosera Specie=Specie1 Sottospecie=Sotto1 Varieta=Var1 \
  Dimensioni=Dim1 Condizione=Buona Provenienza=Prov1 Substrato=Sub1 Osserv=Oss1; do
  got=$(field "${pair%%=*}")
  [ "$got" = "${pair#*=}" ] || fail "${pair%%=*}: \"$got\", wanted \"${pair#*=}\" (all: $json)"
done
[ "$(field DataAcq)" = "$(date +%Y-%m-%d)" ] || fail "purchase date: $(field DataAcq)"
case "$(field DataRinvaso)" in "" | null) ;; *) fail "repotting date: $(field DataRinvaso)" ;; esac
pass
