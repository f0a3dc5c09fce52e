#!/usr/bin/env bash
# Work recovered after a kill is in no file: a plant added and undone after
# "Recupera" leaves it unsaved, so "Chiudi" asks, and Yes saves the
# recovered plant into the catalogue.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec Prima)"
recovery="$XDG_DATA_HOME/tarsenio/recovery"

start_app "$cat"
new_plant "Ripresa"
# The copy is written on its own a moment after the change.
copy_holds_two() { grep -qx "count=2" "$recovery"/*.txt 2>/dev/null; }
poll "$WAIT_LIMIT" copy_holds_two || fail "no recovery copy with the new plant"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
[ "$(names "$cat")" = Prima ] || fail "the killed program saved: $(names "$cat")"

start_app "$cat"
box=$(wait_window "Recupero" "$APP_PID")
focus "$box"
keys Return # "Recupera"
wait_gone "Recupero"
new_plant "Altra"
focus "$MAIN"
keys ctrl+z # undoes "Altra", not the recovered work
sleep 0.5
import -window "$MAIN" "$ARTIFACTS/$NAME-after-undo.png" 2>/dev/null || true

file_menu 4
box=$(wait_window "Salvataggio")
import -window "$box" "$ARTIFACTS/$NAME-question.png" 2>/dev/null || true
focus "$box"
written "$cat" keys Return # "Sì"
wait_exit
got=$(names "$cat" | paste -sd,)
[ "$got" = "Prima,Ripresa" ] || fail "saved: $got"
[ -z "$(ls "$recovery" 2>/dev/null)" ] || fail "recovery copies left: $(ls "$recovery")"
pass
