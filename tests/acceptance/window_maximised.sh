#!/usr/bin/env bash
# Under a window manager, the window maximised: the list takes the room, so
# rows that were below it at the default size can be clicked and deleted,
# and the buttons follow the bottom edge; the window will not shrink below
# its default size.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
plants=()
for i in $(seq -w 1 60); do plants+=("$(rec "Pianta $i")"); done
write_catalogue "$WORK/piante.dat" "${plants[@]}"

with_window_manager

start_app "$WORK/piante.dat"
before=$(xwininfo -id "$MAIN" | awk '/Height:/ {print $2}')
wmctrl -i -r "$MAIN" -b add,maximized_vert,maximized_horz
maximised() {
  height=$(xwininfo -id "$MAIN" | awk '/Height:/ {print $2}')
  [ "$height" -gt $((before + 200)) ]
}
poll "$WAIT_LIMIT" maximised || fail "not maximised: $before -> $height"
sleep 0.5
import -window root "$ARTIFACTS/$NAME.png" 2>/dev/null || true

# The list reaches down to the buttons, which sit at the bottom edge with
# the frame's margin below: the lowest row in view and "Cancella" are
# where the band below the list was.
panel=$(($(xwininfo -id "$MAIN" | awk '/Height:/ {print $2}') - MENU_BAR))
list_bottom=$((panel - 6 - 55))
low=$(((list_bottom - 2 - 109 - 11) / 23))
row_click "$low"
main_click 239 $((panel - 6 - 42 + 12)) # "Cancella"
low_name=$(printf 'Pianta %02d' $((low + 1)))

# Row 20 lies well below where the list ended at the default size.
row_click 20
keys Delete
keys ctrl+s
keys ctrl+q
wait_exit
left=$(names "$WORK/piante.dat" | wc -l)
[ "$left" = 58 ] || fail "$left plants left"
names "$WORK/piante.dat" | grep -qx "Pianta 21" && fail "Pianta 21 is still there"
names "$WORK/piante.dat" | grep -qx "$low_name" && fail "$low_name, row $low, is still there"
pass
