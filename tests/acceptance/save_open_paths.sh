#!/usr/bin/env bash
# A new plant saved with "Salva con nome..." to a full path typed into GTK's
# chooser, in a folder other than the one it shows; then opened again and
# saved elsewhere: both files are the same, byte for byte.
source "$(dirname "$0")/lib.sh"

first="$WORK/elsewhere/one/piante.dat"
second="$WORK/elsewhere/two/copia.dat"
mkdir -p "$(dirname "$first")" "$(dirname "$second")"

start_app
new_plant "Dionaea rossa"

file_menu 3
choose_file "Salva il file" "$first"
# The save follows the chooser's closing.
poll "$WAIT_LIMIT" test -f "$first" || fail "nothing saved at $first ($(cd "$WORK" && find . -name '*.dat'))"
file_menu 4
wait_exit

start_app
file_menu 1
choose_file "Scegli il file da caricare" "$first" open
file_menu 3
choose_file "Salva il file" "$second"
file_menu 4
wait_exit

[ -f "$second" ] || fail "nothing saved at $second"
cmp "$first" "$second" || fail "the two saves differ"
[ "$(names "$second")" = "Dionaea rossa" ] || fail "names: $(names "$second")"
"$DAT" export "$second" | grep -q ',Dionaea,' || fail "genus lost: $("$DAT" export "$second")"
[ -z "$(find "$WORK/cwd" -name '*.dat')" ] || fail "a catalogue landed in the working folder"
pass
