#!/usr/bin/env bash
# A catalogue cut short (a copy that stopped halfway) opened from the
# command line: the window says so before anything can be saved over it.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/whole.dat" "$(rec Alfa)" "$(rec Beta)" "$(rec Gamma)"
head -c $(($(stat -c %s "$WORK/whole.dat") - 7)) "$WORK/whole.dat" >"$WORK/cut.dat"

start_app "$WORK/cut.dat"
box=$(wait_window "Catalogo incompleto")
import -window "$box" "$ARTIFACTS/$NAME-notice.png" 2>/dev/null || true
focus "$box"
keys Return
wait_gone "Catalogo incompleto"
# What was read is not a change: the window closes at once.
focus "$MAIN"
keys ctrl+w
wait_exit
pass
