#!/usr/bin/env bash
# Under English (month first in this locale's dates), a plant bought on
# 1 March 2024 and never repotted: the dialog's purchase date reads month
# first, as the list does, and the repotting date is empty, not today. OK
# untouched keeps the plant without a repotting date; a date typed month
# first is the day meant.
TEST_LANG=en_US.UTF-8
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
write_catalogue "$cat" \
  "Mai rinvasata|Drosera|capensis||||Buona|01/03/24|15/04/09|||||pi.jpg|pi.jpg|pi.jpg" \
  "Seconda|Drosera|regia||||Buona|01/03/24|15/04/09|||||pi.jpg|pi.jpg|pi.jpg"

start_app "$cat"

# picker_text X Y: the text of the date picker at that point of the dialog.
picker_text() {
  printf 'sentinel' | xclip -selection clipboard >/dev/null 2>&1
  click "$DLG" "$1" "$2"
  keys ctrl+a ctrl+c
  sleep 0.2
  xclip -selection clipboard -o 2>/dev/null
}
REPOT="430 72"
BOUGHT="430 102"

row_click 0
main_click $BTN_MOD
DLG=$(wait_window "Plant Details")
import -window "$DLG" "$ARTIFACTS/$NAME-dialog.png" 2>/dev/null || true
bought=$(picker_text $BOUGHT)
[ "$bought" = "03/01/2024" ] || fail "purchase date shown as \"$bought\""
repot=$(picker_text $REPOT)
# Nothing to select and copy: the clipboard keeps what it had.
[ "$repot" = "sentinel" ] || [ -z "$repot" ] || fail "repotting date shown as \"$repot\""
click "$DLG" $DLG_OK
wait_gone "Plant Details"

# The second plant: a repotting date typed month first.
row_click 1
main_click $BTN_MOD
DLG=$(wait_window "Plant Details")
click "$DLG" $REPOT
keys ctrl+a
type_text "04/05/2025"
keys Tab
click "$DLG" $DLG_OK
wait_gone "Plant Details"

focus "$MAIN"
written "$cat" keys ctrl+s
focus "$MAIN"
keys ctrl+q
wait_exit

json=$("$DAT" export "$cat" --format json)
date_of() { printf '%s\n' "$json" | grep -o "\"$1\": *\(\"[^\"]*\"\|null\)" | sed -n "$2p" | sed 's/^[^:]*: *//; s/^"//; s/"$//'; }
case "$(date_of DataRinvaso 1)" in "" | null) ;; *) fail "repotting date of the first: $(date_of DataRinvaso 1)" ;; esac
[ "$(date_of DataAcq 1)" = "2024-03-01" ] || fail "purchase date of the first: $(date_of DataAcq 1)"
[ "$(date_of DataRinvaso 2)" = "2025-04-05" ] || fail "repotting date of the second: $(date_of DataRinvaso 2)"
pass
