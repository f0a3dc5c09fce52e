# Shared by the tests that drive the Windows programs under Wine: the
# acceptance steps of lib.sh, with Wine's windows and paths.
# Usage from a test: source winelib.sh LINUX_BUILD WINDOWS_BUILD WINE
# Runs on the display it is given, with WINEPREFIX set by the caller.
source "$(dirname "$0")/../acceptance/lib.sh" "$1"
WIN_BUILD=$(cd "$2" && pwd)
WINE=$3
export WINEDEBUG=-all

# A Linux path as Windows programs see it: drive Z: is the root.
winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }

# Wine draws no window frame without a window manager; its menu bar is lower
# than GTK's.
WINE_MENU_BAR=19

# start_wine [ARG]: the program WIN_APP (the build's tarsenio.exe unless a
# test sets another), its main window in MAIN.
WIN_APP=$WIN_BUILD/tarsenio.exe
start_wine() {
  mkdir -p "$WORK/cwd"
  (cd "$WORK/cwd" && exec "$WINE" "$WIN_APP" "$@" >>"$WORK/app.log" 2>&1) &
  APP_PID=$!
  MAIN=$(wait_window "$MAIN_TITLE")
}

# save_as_wine PATH [SCREENSHOT]: "Salva con nome..." with PATH typed into
# Wine's dialog.
save_as_wine() {
  focus "$MAIN"
  keys ctrl+shift+s
  local dialog
  dialog=$(wait_window "Salva il file")
  if [ -n "${2:-}" ]; then import -window "$dialog" "$ARTIFACTS/$2"; fi
  # Pasted, as in lib.sh: typing a character the keyboard lacks remaps a
  # key for a moment, and a busy program may read the key after the remap.
  printf %s "$1" | xclip -selection clipboard >/dev/null 2>&1
  focus "$dialog"
  keys ctrl+a ctrl+v
  sleep 0.3
  keys Return
  wait_gone "Salva il file"
}

quit_wine() {
  focus "$MAIN"
  keys ctrl+w
  wait_exit
}

wait_file() { poll "$WAIT_LIMIT" test -s "$1" || fail "nothing saved at $1"; }

