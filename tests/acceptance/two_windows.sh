#!/usr/bin/env bash
# A second program on a catalogue the first has open is warned; opened read
# only, its "Salva" is refused and the file stays byte for byte. The first
# keeps its hold and saves as usual.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Alfa)" "$(rec Beta)"
cp -p "$cat" "$WORK/before.dat"

start_app "$cat"
FIRST_PID=$APP_PID FIRST_MAIN=$MAIN
trap 'kill $FIRST_PID 2>/dev/null || true; cleanup' EXIT
[ -f "$WORK/.piante.dat.lock" ] || fail "no lock beside the open catalogue"

start_app "$cat"
box=$(wait_window "Catalogo in uso" "$APP_PID")
import -window "$box" "$ARTIFACTS/$NAME-in-use.png" 2>/dev/null || true
centred_on "$box" "$MAIN" || fail "\"Catalogo in uso\" is not centred on its window"
focus "$box"
keys Return # "Apri in sola lettura"
wait_gone "Catalogo in uso"
wait_title "piante.dat - Lunerba (sola lettura)"
row_click 0
main_click $BTN_CANCELLA
focus "$MAIN"
keys ctrl+s
box=$(wait_window "Errore di scrittura" "$APP_PID")
import -window "$box" "$ARTIFACTS/$NAME-refused.png" 2>/dev/null || true
focus "$box"
keys Return
wait_gone "Errore di scrittura"
cmp "$cat" "$WORK/before.dat" || fail "the read-only window wrote the catalogue"

# The read-only window goes, its change given up: the first one's lock stays.
focus "$MAIN"
keys ctrl+w
box=$(wait_window "Salvataggio" "$APP_PID")
focus "$box"
keys alt+n space # "No": the mnemonic only moves the focus there
wait_exit
cmp "$cat" "$WORK/before.dat" || fail "the catalogue changed when the read-only window closed"
[ -f "$WORK/.piante.dat.lock" ] || fail "the read-only window took away the other's lock"

APP_PID=$FIRST_PID MAIN=$FIRST_MAIN
row_click 1
main_click $BTN_CANCELLA
focus "$MAIN"
keys ctrl+s ctrl+w
wait_exit
[ "$(names "$cat")" = Alfa ] || fail "the first window saved: $(names "$cat" | paste -sd ' ')"
[ ! -e "$WORK/.piante.dat.lock" ] || fail "the lock is left behind"
pass
