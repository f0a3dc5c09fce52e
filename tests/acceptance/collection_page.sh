#!/usr/bin/env bash
# "Pagina della collezione..." with a name typed without its ending, in a
# folder with a space: the page is handed to the default browser, and the address
# it gets opens in headless Chromium with one table row a plant.
source "$(dirname "$0")/lib.sh"

rec() { echo "$1|$2|capensis||||Buona|15/04/09|15/04/09|15/04/09|||||||"; }
write_catalogue "$WORK/piante.dat" "$(rec "Drosera già divisa" Drosera)" "$(rec Nepenthes Nepenthes)" \
  "$(rec "Sarracenia & co" Sarracenia)"
mkdir -p "$WORK/le pagine"
stand_in_opener

start_app "$WORK/piante.dat"
file_menu 8
choose_file "Salva la pagina della collezione" "$WORK/le pagine/collezione"
page="$WORK/le pagine/collezione.html"
poll "$WAIT_LIMIT" test -s "$OPENED" || fail "nothing handed to the browser; written: $(ls "$WORK/le pagine")"
[ -f "$page" ] || fail "no page written: $(ls "$WORK/le pagine")"
[ "$(wc -l <"$OPENED")" = 1 ] || fail "xdg-open was given: $(cat "$OPENED" 2>/dev/null)"
address=$(cat "$OPENED")
# GIO hands a local page's address on as its path.
case "$address" in file://*) ;; "$page") ;; *) fail "the browser got $address" ;; esac

# The page as the browser built it, scripts run.
chromium --headless --disable-gpu --no-sandbox --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$WORK/chromium" --dump-dom "$address" >"$WORK/dom.html" 2>"$WORK/chromium.log" ||
  fail "chromium: $(tail -n 5 "$WORK/chromium.log")"
body=$(tr -d '\n' <"$WORK/dom.html" | grep -o '<table id="plants".*</table>' | grep -o '<tbody.*</tbody>' || true)
rows=$(grep -o '<tr[ >]' <<<"$body" | wc -l)
[ "$rows" = 3 ] || fail "$rows rows in the page's table"
for name in "Drosera già divisa" Nepenthes "Sarracenia &amp; co"; do
  grep -q "<td[^>]*>$name</td>" <<<"$body" || fail "no cell \"$name\" in the page"
done
focus "$MAIN"
keys ctrl+w
wait_exit
pass
