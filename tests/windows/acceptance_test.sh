#!/usr/bin/env bash
# tarsenio.exe under Wine, driven as a person does: "Nuova...", a name typed,
# a genus picked, OK, then "Salva con nome..." through Wine's own file dialog
# to a typed path with an accent and a space. The file is the one the Linux
# program writes for the same plant on the same day, byte for byte; each
# program opens the other's file and saves it unchanged. Screenshots of the
# three windows go to the artifacts. On an English Windows it speaks English;
# at 150 % its window is half as large again.
# Arguments: the Linux build, the Windows build, the Wine loader.
# Runs on the display it is given, with WINEPREFIX set by the caller.
source "$(dirname "$0")/winelib.sh" "$@"
NAME=wine_acceptance

folder="$WORK/Piante è"
mkdir -p "$folder" "$WORK/cwd"

# fill_new_plant: in the open detail dialog, the name typed, the fifth genus
# (Dionaea), OK.
fill_new_plant() {
  local dlg
  dlg=$(wait_window "Dettaglio Pianta")
  # The Linux program cannot load a placeholder on drive Z: and says so.
  dismiss_log_boxes
  click "$dlg" $DLG_NOME
  type_text "Dionaea rossa"
  keys Tab Down Down Down Down Down
  if [ -n "${1:-}" ]; then import -window "$dlg" "$ARTIFACTS/$1"; fi
  click "$dlg" $DLG_OK
  wait_gone "Dettaglio Pianta"
}

# make_pair: the plant made and saved by the Linux program in linux.dat,
# then by tarsenio.exe in "nuova pianta.dat".
make_pair() {
  rm -f "$folder/linux.dat" "$folder/nuova pianta.dat"
  # The placeholder path is the program's folder: the Linux program is given
  # the Windows one, so that both write the same text for it.
  MYAPPDIR=$(winpath "$WIN_BUILD")
  export MYAPPDIR
  MENU_BAR=27
  start_app
  main_click $BTN_NUOVA
  fill_new_plant
  file_menu 3
  choose_file "Salva il file" "$folder/linux.dat"
  file_menu 4
  wait_exit
  unset MYAPPDIR

  start_wine
  import -window "$MAIN" "$ARTIFACTS/wine-main.png"
  MENU_BAR=$WINE_MENU_BAR
  main_click $BTN_NUOVA
  fill_new_plant wine-detail.png
  save_as_wine "$(winpath "$folder")\\nuova pianta" wine-file-dialog.png
  wait_file "$folder/nuova pianta.dat"
  quit_wine
}

# A new plant's dates are the day it is made: a pair made across midnight
# is made again, within the new day.
for _ in 1 2; do
  day=$(date +%F)
  make_pair
  [ "$(date +%F)" = "$day" ] && break
  echo "$NAME: the day changed while the pair was made; made again" >&2
done
[ "$(date +%F)" = "$day" ] || fail "the day changed twice while the pair was made"
cmp "$folder/linux.dat" "$folder/nuova pianta.dat" ||
  fail "the Windows file differs from the Linux one: $("$DAT" export "$folder/nuova pianta.dat")"

# Each opens the other's: tarsenio.exe saves the Linux file unchanged, and
# the Linux program the Windows one.
start_wine "$(winpath "$folder/linux.dat")"
save_as_wine "$(winpath "$folder")\\copia di linux.dat"
wait_file "$folder/copia di linux.dat"
quit_wine
cmp "$folder/linux.dat" "$folder/copia di linux.dat" || fail "tarsenio.exe changed the Linux file"

MENU_BAR=27
start_app "$folder/nuova pianta.dat"
file_menu 3
choose_file "Salva il file" "$folder/copia di windows.dat"
file_menu 4
wait_exit
cmp "$folder/nuova pianta.dat" "$folder/copia di windows.dat" || fail "the Linux program changed the Windows file"
[ "$(names "$folder/copia di windows.dat")" = "Dionaea rossa" ] || fail "names: $(names "$folder/copia di windows.dat")"

# An English Windows gets the English interface, from the catalogue beside
# the program.
LANG=en_US.UTF-8 start_wine
focus "$MAIN"
keys ctrl+o
wait_window "Choose the file to open" >/dev/null
keys Escape
wait_gone "Choose the file to open"
quit_wine

# The toolkit's own texts are Italian too: a placeholder that cannot be
# loaded is told in its words, in a box of its caption.
MENU_BAR=$WINE_MENU_BAR
MYAPPDIR='Z:\nessuna cartella' start_wine
main_click $BTN_NUOVA
wait_window "Errore .*" >/dev/null
dismiss_log_boxes
focus "$(wait_window "Dettaglio Pianta")"
keys alt+F4 # closed, not confirmed: nothing to save
wait_gone "Dettaglio Pianta"
quit_wine

# At 150 % (144 dpi, as many laptops come) the window grows with its text
# instead of cutting it.
dpi() { "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
dpi 144
start_wine
import -window "$MAIN" "$ARTIFACTS/wine-main-150.png"
window_size "$MAIN"
quit_wine
dpi 96
[ "$WIDTH" -ge 1240 ] && [ "$HEIGHT" -ge 680 ] || fail "at 144 dpi the window is only ${WIDTH}x$HEIGHT"
pass
