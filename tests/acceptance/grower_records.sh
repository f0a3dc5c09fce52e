#!/usr/bin/env bash
# A grower records more than the sixteen fields: in the detail dialog's
# second page a plant gets a code, a place, two diary events and a seed
# parent picked from the catalogue's plants by typing its first letter. The
# repotting in the diary moves the repotting date. Saved and opened again,
# the page shows them; and a reader of the plain format, read by its rules
# to the letter, finds the same three plants with their sixteen values.
source "$(dirname "$0")/lib.sh"

cat="$WORK/piante.dat"
madre="Madre|Drosera|capensis||alba|5 cm|Ottima|15/04/09|15/04/09|15/04/09|serra|torba|nota|pi.jpg|pi.jpg|pi.jpg"
figlia="Figlia|Drosera|capensis|||2 cm|Buona|03/05/10|03/05/10|03/05/10|semina|torba|da seme|pi.jpg|pi.jpg|pi.jpg"
terza="Terza|Dionaea|muscipula|||grande|Buona|12/06/11|12/06/11|12/06/11|fiera|sfagno||pi.jpg|pi.jpg|pi.jpg"
write_catalogue "$cat" "$madre" "$figlia" "$terza"

DLG_ALTRI="67 537"
PAGE="Altri dati della pianta"

# The plain format read literally: the magic, the version, then records of
# sixteen length-prefixed Windows-1252 strings until a read comes up short.
old_reader() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 0
def string():
    global at
    if len(data) - at < 4:
        raise EOFError
    (n,) = struct.unpack_from("<I", data, at)
    if len(data) - at - 4 < n:
        raise EOFError
    s = data[at + 4:at + 4 + n].decode("cp1252")
    at += 4 + n
    return s
assert string() == "TRSave"
version = struct.unpack_from("<I", data, at)[0]
at += 4
records = []
try:
    while True:
        records.append([string() for _ in range(16)])
except EOFError:
    pass
for r in records:
    print("|".join(r))
PY
}

# copy_field KEY: the text of the field that Alt+KEY reaches, by the clipboard.
copy_field() {
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  keys "alt+$1" ctrl+a ctrl+c
  sleep 0.3
  xclip -selection clipboard -o 2>/dev/null
}

# add_event LETTER NOTE: "Aggiungi...", a type found by its first letter, a
# note, OK (after "Annulla", as GTK orders them). The day is today's, as a
# new event's is.
add_event() {
  keys alt+a
  local ev
  ev=$(wait_window "Nuovo evento del diario")
  focus "$ev"
  type_text "$1"
  keys alt+n
  type_text "$2"
  keys Tab Tab Return
  wait_gone "Nuovo evento del diario"
}

# open_page: the program on the catalogue, "Modifica..." on the second
# plant, then "Altri dati...": sets dlg and page.
open_page() {
  start_app "$cat"
  row_click 1
  main_click $BTN_MOD
  dlg=$(wait_window "Dettaglio Pianta")
  click "$dlg" $DLG_ALTRI
  page=$(wait_window "$PAGE")
  focus "$page"
}

open_page
type_text "FG-01"
keys alt+l
type_text "Serra nord"
keys alt+m
type_text M
add_event R "primo rinvaso"
add_event F "fiori bianchi"
focus "$page"
import -window root "$ARTIFACTS/${NAME}_page.png" 2>/dev/null || true
keys Escape
wait_gone "$PAGE"
# The repotting of today moved the repotting date on the first page.
import -window root "$ARTIFACTS/${NAME}_dialog.png" 2>/dev/null || true
click "$dlg" $DLG_OK
wait_gone "Dettaglio Pianta"
old=$(file_stamp "$cat")
file_menu 2
wait_for_file_change "$cat" "$old"
file_menu 4
wait_exit

# The new data is in the file: the child's, and the parent's identity.
LANG=C.UTF-8 "$DAT" check "$cat" >"$WORK/check.txt" || fail "check: $(cat "$WORK/check.txt")"
grep -qx "plants with extended data: 2" "$WORK/check.txt" || fail "check: $(cat "$WORK/check.txt")"
grep -qx "diary events: 2" "$WORK/check.txt" || fail "check: $(cat "$WORK/check.txt")"

# Opened again, the page shows it.
open_page
[ "$(copy_field c)" = "FG-01" ] || fail "the code came back as \"$(copy_field c)\""
[ "$(copy_field l)" = "Serra nord" ] || fail "the place came back as \"$(copy_field l)\""
import -window root "$ARTIFACTS/${NAME}_reopened.png" 2>/dev/null || true
keys Escape
wait_gone "$PAGE"
# Nothing was changed: the program is left as it is, and the file too.

# The old reader: the same three plants, the second with its new dates.
today=$(date +%d/%m/%y)
old_reader "$cat" >"$WORK/old.txt" || fail "the old reader failed"
IFS='|' read -r -a f <<<"$figlia"
f[8]=$today
f[9]=$today
expected=$(printf '%s\n%s\n%s' "$madre" "$(IFS='|'; echo "${f[*]}")" "$terza")
[ "$(cat "$WORK/old.txt")" = "$expected" ] || {
  diff <(echo "$expected") "$WORK/old.txt" >&2
  fail "the old reader does not read the same plants"
}
pass
