#!/usr/bin/env bash
# A grower who uses a screen reader: the accessibility tree, read over AT-SPI
# as a screen reader reads it, says the plant under the list's cursor as the
# arrow keys and a typed letter move it, and then, in the detail dialog that
# Enter opens, names every field as its label does and every photo slot with
# what it holds.
# On a session bus of its own, where the accessibility bus starts on demand.
if [ -z "${SCREEN_READER_BUS:-}" ]; then
  SCREEN_READER_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
# The other journeys keep GTK from talking to screen readers.
unset NO_AT_BRIDGE GTK_A11Y
READER=(/usr/bin/python3 "$(dirname "$0")/screen_reader.py")

ROWS="$WORK/rows.txt"
: >"$ROWS"
"${READER[@]}" rows "$ROWS" >>"$WORK/reader.log" 2>&1 &
WATCH_PID=$!
trap 'kill "$WATCH_PID" 2>/dev/null || true; cleanup' EXIT
ready() { grep -qx ready "$ROWS"; }
poll "$WAIT_LIMIT" ready || fail "the reader did not start: $(cat "$WORK/reader.log")"

mkdir -p "$WORK/cwd"
convert -size 300x200 xc:'#2a7f3a' "$WORK/cwd/IMG_0001.jpg"
rec() { echo "$1|$2|$3||||Buona|15/04/09|15/04/09|15/04/09||||$4|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/cwd/piante.dat" \
  "$(rec 'Nepenthes alata' Nepenthes alata "$WORK/cwd/IMG_0001.jpg")" \
  "$(rec 'Drosera capensis' Drosera capensis pi.jpg)" \
  "$(rec 'Sarracenia flava' Sarracenia flava pi.jpg)"

start_app piante

# The name of the row the list reported last.
last_row() { tail -n 1 "$ROWS" | cut -f1; }
row_is() { [ "$(last_row)" = "$1" ]; }
# cursor_to NAME KEY...: the keys move the cursor onto the plant NAME, and
# the list says so.
cursor_to() {
  local name=$1
  shift
  keys "$@"
  poll "$WAIT_LIMIT" row_is "$name" || fail "after $*, the list reported $(last_row) for $name"
}

# A click below the rows gives the list the keys, but no row has the cursor
# yet; leaving the list and coming back puts it on the first row.
main_click $ROW_X 250
keys Tab shift+Tab
poll "$WAIT_LIMIT" row_is "Nepenthes alata" || fail "the list did not say its first row: $(last_row)"
cursor_to "Drosera capensis" Down
cursor_to "Sarracenia flava" Down
cursor_to "Drosera capensis" Up
# A letter typed finds the plant, as it did before.
xdotool type --delay 12 n
poll "$WAIT_LIMIT" row_is "Nepenthes alata" || fail "typing n: the list reported $(last_row)"

# The row read in full: its other cells, its list, its selection.
IFS=$'\t' read -r name description index place list list_role role state < <(tail -n 1 "$ROWS")
[ "$description" = "Genere: Nepenthes, Specie: alata, Condizione: Buona, Data acquisto: 15/04/09, Ultimo agg.: 15/04/09" ] ||
  fail "the row's description: $description"
[ "$index" = 0 ] && [ "$place" = "1 of 3" ] || fail "the row's position: $index, $place"
[ "$list" = "Lista piante" ] && [ "$list_role" = list ] || fail "the row's list: $list ($list_role)"
[ "$role" = "list item" ] && [ "$state" = selected ] || fail "the row: $role, $state"

# Enter opens the plant under the cursor.
keys Return
wait_window "Dettaglio Pianta" >/dev/null
dialog_named() {
  "${READER[@]}" window "Dettaglio Pianta" \
    "text=Nome" "combo box=Genere" "text=Genere" "text=Specie" "text=Sottospecie" \
    "text=Varietà/Cultivar" "text=Dimensioni" "combo box=Condizione" "text=Condizione" \
    "text=Data rinvaso" "text=Data acquisto" "text=Provenienza" "text=Substrato" \
    "text=Osservazioni" \
    "icon=Foto 1: IMG_0001.jpg" "icon=Foto 2: nessuna foto" "icon=Foto 3: nessuna foto" \
    "push button=Foto 1: Agg. foto" "push button=Foto 2: Agg. foto" "push button=Foto 3: Agg. foto" \
    "push button=Foto 1: Ingrandisci" "push button=Foto 2: Ingrandisci" \
    "push button=Foto 3: Ingrandisci" >"$WORK/dialog.txt" 2>&1
}
poll "$WAIT_LIMIT" dialog_named || fail "the detail dialog as read: $(cat "$WORK/dialog.txt")"

# Its second page, reached by the button's letter, names its fields too.
keys alt+a
wait_window "Altri dati della pianta" >/dev/null
page_named() {
  "${READER[@]}" window "Altri dati della pianta" \
    "text=Codice" "combo box=Luogo" "text=Luogo" "combo box=Stato" "text=Stato" \
    "text=Data dello stato" "spin button=Quantità" "text=Prezzo" \
    "combo box=Propagazione" "text=Propagazione" "combo box=Sesso" "text=Sesso" \
    "combo box=Pianta madre (seme)" "text=Pianta madre (seme)" "text=Madre fuori catalogo" \
    "combo box=Pianta padre (polline)" "text=Pianta padre (polline)" \
    "text=Padre fuori catalogo" "table=Discendenti" "list=Eventi, dal più recente" \
    "push button=Aggiungi..." "push button=Chiudi" >"$WORK/page.txt" 2>&1
}
poll "$WAIT_LIMIT" page_named || fail "the second page as read: $(cat "$WORK/page.txt")"
pass
