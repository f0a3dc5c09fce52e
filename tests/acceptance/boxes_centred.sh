#!/usr/bin/env bash
# Under a window manager, a question opens centred on the window it belongs
# to, not where the manager would put a new window: "Catalogo in uso" over
# the second program's window, wherever that window is.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Alfa)" "$(rec Beta)"

with_window_manager

start_app "$cat"
FIRST_PID=$APP_PID
trap 'kill $FIRST_PID 2>/dev/null || true; kill $WM_PID 2>/dev/null || true; cleanup' EXIT

start_app "$cat"
box=$(wait_window "Catalogo in uso" "$APP_PID")
sleep 0.5 # the manager has placed it
import -window root "$ARTIFACTS/$NAME.png" 2>/dev/null || true
centred_on "$box" "$MAIN" 32 || fail "\"Catalogo in uso\" is not centred on its window"
focus "$box"
keys Escape # "Annulla": the second program opens nothing
wait_gone "Catalogo in uso"
wait_title "Lunerba"
pass
