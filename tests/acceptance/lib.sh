# Shared steps of the acceptance tests: they drive the built program as a
# person does, with real clicks, keys and GTK's own dialogs, on the display
# that tests/display.sh gives them, and check what lands on disk with tarsenio-dat.
#
# Usage from a test: source lib.sh BUILD_DIR
set -euo pipefail

BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
APP="$BUILD/tarsenio"
DAT="$BUILD/tarsenio-dat"
NAME=$(basename "$0" .sh)
ARTIFACTS="$BUILD/acceptance-artifacts"
mkdir -p "$ARTIFACTS"

WORK=$(mktemp -d)
APP_PID=""
cleanup() {
  [ -n "${SLOWER:-}" ] && kill "$SLOWER" 2>/dev/null || true
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A home of its own: no recent files, bookmarks or settings of anyone else.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
# Italian unless a test asks for another language (scripts/locales.sh makes
# the locales).
export LANG=${TEST_LANG:-it_IT.UTF-8}
unset LANGUAGE LC_ALL LC_MESSAGES

# Height of the main window's menu bar: its client area starts below it.
MENU_BAR=27

fail() {
  echo "FAIL $NAME: $*" >&2
  command -v import >/dev/null && import -window root "$ARTIFACTS/$NAME.png" 2>/dev/null || true
  [ -f "$WORK/app.log" ] && sed 's/^/  app: /' "$WORK/app.log" >&2
  exit 1
}

# The main window's title, as a pattern: "Lunerba", or the catalogue's file
# first, "*" while it has unsaved changes, and whether it is read-only
# ("*piante.dat - Lunerba", "piante.dat - Lunerba (sola lettura)").
MAIN_TITLE='\*?(.+ - )?Lunerba( \(.+\))?'

# start_app [FILE]: the program, started from the folder $WORK/cwd. Its main
# window is found by its process, whatever catalogue the title names.
start_app() {
  mkdir -p "$WORK/cwd"
  (cd "$WORK/cwd" && exec "$APP" "$@" >>"$WORK/app.log" 2>&1) &
  APP_PID=$!
  MAIN=$(wait_window "$MAIN_TITLE" "$APP_PID")
}

# slow_app / fast_app: the program gets about a tenth of a processor (it is
# stopped nine tenths of the time) until fast_app, as on a slow computer: a
# journey that cancels a long job needs the job to outlast the progress
# box's second of grace and the click, whatever this machine's speed.
SLOWER=""
slow_app() {
  (while kill -STOP "$APP_PID" 2>/dev/null; do
    sleep 0.09
    kill -CONT "$APP_PID" 2>/dev/null || break
    sleep 0.01
  done) &
  SLOWER=$!
}
fast_app() {
  [ -n "$SLOWER" ] || return 0
  kill "$SLOWER" 2>/dev/null || true
  wait "$SLOWER" 2>/dev/null || true
  SLOWER=""
  kill -CONT "$APP_PID" 2>/dev/null || true
}

# main_title: what the main window's title says now.
main_title() { xdotool getwindowname "$MAIN" 2>/dev/null; }
title_is() { [ "$(main_title)" = "$1" ]; }
# wait_title TITLE: until the main window's title is exactly TITLE.
wait_title() { poll "$WAIT_LIMIT" title_is "$1" || fail "title \"$(main_title)\", not \"$1\""; }

# Every wait for the program is this long at most: a busy machine slows it
# down, and a wait ends as soon as what it waits for is there.
WAIT_LIMIT=60

# poll SECONDS COMMAND...: COMMAND every tenth of a second until it succeeds
# (true), or false once SECONDS have passed.
poll() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# visible_window TITLE [PID]: prints the id of the visible window with that
# exact title (of that process, when several programs run; xdotool's --all,
# or it takes a window that meets either condition); false when there is none.
visible_window() {
  local id
  id=$(xdotool search --onlyvisible ${2:+--all --pid "$2"} --name "^$1\$" 2>/dev/null | tail -n 1 || true)
  [ -n "$id" ] && echo "$id"
}

# wait_window TITLE [PID]: the id of that window, once it shows.
wait_window() {
  local id
  id=$(poll "$WAIT_LIMIT" visible_window "$@") || fail "no window \"$1\""
  sleep 0.4 # let it finish drawing and take input
  echo "$id"
}

window_gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
wait_gone() { poll "$WAIT_LIMIT" window_gone "$1" || fail "window \"$1\" did not close"; }

app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
wait_exit() {
  poll "$WAIT_LIMIT" app_ended || fail "the program did not end"
  APP_PID=""
}

# file_stamp FILE: what tells one version of FILE from the next ("none" while
# there is none). A save replaces the file, so its inode changes even when
# its bytes and time do not.
file_stamp() { stat -c '%i %s %y' "$1" 2>/dev/null || echo none; }
file_changed() { [ -e "$1" ] && [ "$(file_stamp "$1")" != "$2" ]; }

# wait_for_file_change FILE OLD_STAMP [SECONDS]: until FILE is no longer the
# one file_stamp saw before the action that writes it.
wait_for_file_change() {
  poll "${3:-$WAIT_LIMIT}" file_changed "$1" "$2" || fail "$1 was not written"
}

# written FILE COMMAND...: runs COMMAND (the keys of a save, the answer to a
# chooser) and waits until it has written FILE anew: the program saves after
# the keys are sent, and reading the file earlier reads the old one.
written() {
  local file=$1 old
  shift
  old=$(file_stamp "$file")
  "$@"
  wait_for_file_change "$file" "$old"
}

# click WINDOW X Y [BUTTON]: at a point of the window's client area. There is
# no window manager, so a window's client area is the whole X window.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
  sleep 0.2
}

double_click() {
  xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 1
  sleep 0.2
}

# main_click X Y: a point of the main window's client area.
main_click() { click "$MAIN" "$1" $(($2 + MENU_BAR)); }

focus() { xdotool windowfocus --sync "$1"; sleep 0.1; }

# The toolkit reports each photo that does not load in a box of its own
# once the detail dialog shows; close those boxes.
dismiss_log_boxes() {
  local box
  sleep 0.5
  for _ in 1 2 3 4; do
    box=$(xdotool search --onlyvisible --name "^(.* Error|Errore .*|Error|Errore)$" 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] || break
    focus "$box"
    keys Return
    sleep 0.4
  done
}

keys() { xdotool key --delay 60 "$@"; sleep 0.2; }

type_text() { xdotool type --delay 40 "$1"; sleep 0.2; }

# file_menu N: the N-th entry of the File menu (1 "Apri...", 2 "Salva",
# 3 "Salva con nome...", 4 "Chiudi", 5 "Versioni precedenti...", 6 "Importa
# tabella...", 7 "Esporta tabella...", 8 "Pagina della collezione...",
# 9 "Cerca foto mancanti...", 10 "Etichette...", 11 "Statistiche...").
file_menu() {
  focus "$MAIN"
  keys F10
  local i
  for ((i = 0; i < $1; i++)); do keys Down; done
  keys Return
}

# choose_file TITLE PATH: types PATH into GTK's own chooser by pasting it
# (typing races the chooser's completion) and confirms.
choose_file() {
  local chooser
  chooser=$(wait_window "$1")
  # xclip stays behind to serve the paste: keep it off our output.
  printf %s "$2" | xclip -selection clipboard >/dev/null 2>&1
  focus "$chooser"
  # The open chooser needs its location field; the save chooser has its
  # name field focused already, where a whole path is accepted too.
  [ "${3:-}" = open ] && keys ctrl+l
  keys ctrl+a ctrl+v
  sleep 0.3
  keys Return
  wait_gone "$1"
}

# Main window controls (client coordinates).
BTN_NUOVA="53 363"
BTN_MOD="147 363"
BTN_CANCELLA="239 363"
FILTRO="300 56"
# Row N (from 0) of the list, in main_click coordinates: the list starts at
# y 74, below the filter field, its header takes about 25 px, and rows are
# 23 px high.
ROW_X=60
row_y() { echo $((109 + $1 * 23)); }
row_click() { main_click $ROW_X "$(row_y "$1")"; }
ctrl_row_click() {
  xdotool keydown ctrl
  row_click "$1"
  xdotool keyup ctrl
}

# Detail dialog controls (client coordinates).
DLG_NOME="190 42"
DLG_OK="748 537"
DLG_AGGFOTO1="204 487"

# new_plant NAME: "Nuova...", the name typed, the fifth genus (Dionaea), OK.
new_plant() {
  main_click $BTN_NUOVA
  local dlg
  dlg=$(wait_window "Dettaglio Pianta")
  click "$dlg" $DLG_NOME
  type_text "$1"
  keys Tab Down Down Down Down Down
  click "$dlg" $DLG_OK
  wait_gone "Dettaglio Pianta"
}

# A catalogue file written byte by byte: the magic, version 3, then each
# argument is one record of 16 fields separated by "|", in file order
# (Nome Genere Specie Sottospecie Varieta Dimensioni Condizione DataAcq
# DataAgg DataRinvaso Provenienza Substrato Osserv PathFoto1..3).
le32() {
  printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"
  printf "\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"
}
dat_string() {
  local bytes
  bytes=$(printf %s "$1" | iconv -f UTF-8 -t CP1252)
  LC_ALL=C le32 ${#bytes}
  printf %s "$bytes"
}
write_catalogue() {
  local out=$1 rec field
  shift
  {
    dat_string TRSave
    le32 3
    for rec in "$@"; do
      IFS='|' read -r -a fields <<<"$rec"
      [ ${#fields[@]} -eq 16 ] || fail "fixture record needs 16 fields: $rec"
      for field in "${fields[@]}"; do dat_string "$field"; done
    done
  } >"$out"
}

# names FILE: the plant names of a catalogue, one a line, in file order.
names() { "$DAT" export "$1" --format json | grep -o '"Nome": *"[^"]*"' | sed 's/.*: *"//; s/"$//'; }

# save_new_plant DIALOG NAME FILE: names the plant in the open detail dialog,
# picks the sixth genus (Drosera), confirms, saves the catalogue as FILE and
# quits.
save_new_plant() {
  click "$1" $DLG_NOME
  type_text "$2"
  keys Tab Down Down Down Down Down
  click "$1" $DLG_OK
  wait_gone "Dettaglio Pianta"
  file_menu 3
  choose_file "Salva il file" "$3"
  file_menu 4
  wait_exit
}

pass() { echo "PASS $NAME"; }

# The program shows what it wrote: pages through GTK (GIO's default
# application for their type), other files through xdg-open. A stand-in for
# both, first on the PATH and the default for pages and PDFs, writes down
# each address it is given in $OPENED and opens nothing.
OPENED="$WORK/opened.txt"
stand_in_opener() {
  mkdir -p "$WORK/bin" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
  cat >"$WORK/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\\n' "\$1" >>"$OPENED"
EOF
  chmod +x "$WORK/bin/xdg-open"
  export PATH="$WORK/bin:$PATH"
  cat >"$XDG_DATA_HOME/applications/stand-in-opener.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Stand-in opener
Exec=$WORK/bin/xdg-open %u
MimeType=text/html;application/pdf;
EOF
  printf '[Default Applications]\ntext/html=stand-in-opener.desktop\napplication/pdf=stand-in-opener.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
}

# rename_plant ROW NAME: "Modifica..." on that row, the name replaced, OK.
rename_plant() {
  row_click "$1"
  main_click $BTN_MOD
  local dlg
  dlg=$(wait_window "Dettaglio Pianta")
  click "$dlg" $DLG_NOME
  keys ctrl+a
  type_text "$2"
  click "$dlg" $DLG_OK
  wait_gone "Dettaglio Pianta"
}

# box_button BOX N: clicks the N-th (from 1) of the three buttons that
# share a message box's bottom edge equally, as GTK lays them out.
box_button() {
  window_size "$1"
  click "$1" $((WIDTH * (2 * $2 - 1) / 6)) $((HEIGHT - 18))
}

# window_size WINDOW: sets WIDTH and HEIGHT, for controls placed from a
# window's right or bottom edge.
window_size() {
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
}

# window_centre WINDOW: the X and Y of the window's centre on the screen.
window_centre() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

# centred_on BOX WINDOW [PIXELS]: true when BOX opened centred on WINDOW, as
# a box that belongs to it does: within 4 pixels, or PIXELS (a window
# manager's title bars shift the centres a little).
centred_on() {
  local bx by wx wy near=${3:-4}
  read -r bx by < <(window_centre "$1")
  read -r wx wy < <(window_centre "$2")
  [ $((bx - wx)) -ge -"$near" ] && [ $((bx - wx)) -le "$near" ] &&
    [ $((by - wy)) -ge -"$near" ] && [ $((by - wy)) -le "$near" ] ||
    { echo "centre $bx,$by, not $wx,$wy" >&2; return 1; }
}

# with_window_manager: openbox places, decorates and maximises the windows
# from here on, as a desktop does; it goes with the test.
# A manager that ends before it runs (seen once on a loaded machine) is
# started again; what it said goes with the failure.
with_window_manager() {
  local end=$((SECONDS + WAIT_LIMIT))
  WM_PID=""
  trap 'kill $WM_PID 2>/dev/null || true; cleanup' EXIT
  while [ "$SECONDS" -lt "$end" ]; do
    openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    until wm_running; do
      kill -0 "$WM_PID" 2>/dev/null || break
      [ "$SECONDS" -lt "$end" ] || break
      sleep 0.1
    done
    wm_running && return 0
    sleep 0.5
  done
  fail "openbox did not start: $(tail -n 5 "$WORK/openbox.log" 2>/dev/null)"
}
wm_running() { wmctrl -m >/dev/null 2>&1; }
