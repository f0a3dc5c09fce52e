#!/usr/bin/env bash
# A table refused by "Importa tabella...", chosen in GTK's own chooser: the
# box gives the reason in the window's language, Italian under an Italian
# system and English under an English one, as the box really shows it
# (its text copied from the box itself).
source "$(dirname "$0")/lib.sh"

table="$WORK/aperta.csv"
printf 'Nome,Genere\r\n"Uno,Drosera\r\n' >"$table"

# box_text_with BOX TEXT: copies the box's texts one by one (its labels can
# be selected) until one holds TEXT; true when one did.
copied_holds() { xclip -o -selection clipboard 2>/dev/null | grep -qxF -- "$1"; }
box_text_with() {
  local i
  focus "$1"
  for ((i = 0; i < 6; i++)); do
    keys ctrl+a ctrl+c
    poll 2 copied_holds "$2" && return 0
    keys Tab
  done
  return 1
}

refused_in() { # LANG, chooser title, box caption, reason
  export LANG=$1
  start_app
  file_menu 6
  choose_file "$2" "$table" open
  local box
  box=$(wait_window "$3")
  import -window "$box" "$ARTIFACTS/$NAME-${LANG%%_*}.png" 2>/dev/null || true
  box_text_with "$box" "$4" || fail "under $LANG the box does not say: $4 (copied: $(xclip -o -selection clipboard 2>/dev/null))"
  focus "$box"
  keys Return
  wait_gone "$3"
  focus "$MAIN"
  keys ctrl+w
  wait_exit
}

refused_in it_IT.UTF-8 "Scegli la tabella da importare" "Importa tabella" \
  "riga 2: un campo tra virgolette non è chiuso"
refused_in en_US.UTF-8 "Choose the table to import" "Import table" \
  "line 2: a quoted field is not closed"
pass
