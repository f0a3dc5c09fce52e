#!/usr/bin/env bash
# Several rows selected with Ctrl-click, then a plain click (or an arrow
# key) on another row: "Cancella" removes exactly the highlighted plant, and
# a double click at normal speed edits the plant clicked.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
write_catalogue "$WORK/six.dat" "$(rec Alfa)" "$(rec Beta)" "$(rec Gamma)" "$(rec Delta)" \
  "$(rec Epsilon)" "$(rec Zeta)"

# delete_after HOW: opens a fresh copy of the six plants, selects rows 1
# and 3, moves to another row by HOW and deletes it (or, for a double click,
# renames it) and saves; prints the names left.
delete_after() {
  cp "$WORK/six.dat" "$WORK/cat.dat"
  start_app
  file_menu 1
  choose_file "Scegli il file da caricare" "$WORK/cat.dat" open
  wait_title "cat.dat - Lunerba" # the rows are there to click
  row_click 1
  ctrl_row_click 3
  case "$1" in
    click) row_click 5 ;;
    arrow) keys Down ;;
    double)
      double_click "$MAIN" $ROW_X $(($(row_y 4) + MENU_BAR))
      local dlg
      dlg=$(wait_window "Dettaglio Pianta")
      dismiss_log_boxes # the fixture's photos are not there
      click "$dlg" $DLG_NOME
      keys ctrl+a
      type_text "Rinominata"
      click "$dlg" $DLG_OK
      wait_gone "Dettaglio Pianta"
      ;;
  esac
  [ "$1" = double ] || main_click $BTN_CANCELLA
  file_menu 2
  file_menu 4
  wait_exit
  names "$WORK/cat.dat" | paste -sd ' '
}

left=$(delete_after click)
[ "$left" = "Alfa Beta Gamma Delta Epsilon" ] || fail "after a plain click on Zeta: $left"
left=$(delete_after arrow)
[ "$left" = "Alfa Beta Gamma Delta Zeta" ] || fail "after Down from Delta: $left"
left=$(delete_after double)
[ "$left" = "Alfa Beta Gamma Delta Rinominata Zeta" ] || fail "after a double click on Epsilon: $left"
pass
