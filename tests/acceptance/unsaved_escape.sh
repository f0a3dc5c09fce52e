#!/usr/bin/env bash
# Escape at "Vuoi salvare le modifiche ?" keeps the window and the new
# plant; "Salva" then writes it.
source "$(dirname "$0")/lib.sh"

start_app
new_plant "Dionaea muscipula"

file_menu 4
box=$(wait_window "Salvataggio")
import -window "$box" "$ARTIFACTS/$NAME-question.png" 2>/dev/null || true
focus "$box"
keys Escape
wait_gone "Salvataggio"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

focus "$MAIN"
keys ctrl+s
# The save chooser: the program went on past the question.
wait_window "Salva il file" >/dev/null
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
visible_window "$MAIN_TITLE" "$APP_PID" >/dev/null || fail "the window closed"
written "$WORK/salvato.dat" choose_file "Salva il file" "$WORK/salvato"
[ "$(names "$WORK/salvato.dat")" = "Dionaea muscipula" ] ||
  fail "saved: $(names "$WORK/salvato.dat" 2>&1)"
# Saved: closing asks nothing.
focus "$MAIN"
keys ctrl+q
wait_exit
pass
