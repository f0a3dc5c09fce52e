#!/usr/bin/env bash
# "Pagina della collezione..." of a catalogue with the grower's records: in
# headless Chromium the page shows each plant's code in a column of its own,
# its place, its parents (one of the catalogue by its name) and its diary,
# names beyond Windows-1252 whole.
source "$(dirname "$0")/lib.sh"

cp "$(dirname "$0")/../data/catalogues/whole-names.dat" "$WORK/piante.dat"
stand_in_opener

start_app "$WORK/piante.dat"
file_menu 8
choose_file "Salva la pagina della collezione" "$WORK/collezione"
page="$WORK/collezione.html"
poll "$WAIT_LIMIT" test -s "$OPENED" || fail "nothing handed to the browser; written: $(ls "$WORK")"

chromium --headless --disable-gpu --no-sandbox --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$WORK/chromium" --dump-dom "file://$page" >"$WORK/dom.html" 2>"$WORK/chromium.log" ||
  fail "chromium: $(tail -n 5 "$WORK/chromium.log")"
chromium --headless --disable-gpu --no-sandbox --no-first-run --user-data-dir="$WORK/chromium" \
  --window-size=1400,700 --screenshot="$ARTIFACTS/$NAME-page.png" "file://$page" \
  >/dev/null 2>&1 || true
body=$(tr -d '\n' <"$WORK/dom.html" | grep -o '<table id="plants".*</table>' || true)
# The headings became buttons: the code sorts, the details do not.
grep -q '<th scope="col"><button type="button">Codice</button></th>' <<<"$body" ||
  fail "no sortable heading \"Codice\": $(grep -o '<thead.*</thead>' <<<"$body")"
grep -q '<th scope="col" data-nosort="">Dettagli</th>' <<<"$body" || fail "no heading \"Dettagli\""
for cell in "<td>SL-Ō1</td>" "<td>DC-7</td>" "<td>Sarracenia 'Ōkami'</td>" "<td>Drosera 'Ćwiek'</td>" \
  "<dt>Luogo</dt><dd>Serra nord</dd>" "<dt>Genitore da seme</dt><dd>Sarracenia 'Ōkami'</dd>" \
  "<dt>Genitore da polline</dt><dd>D. 'Ćma'</dd>" "<dt>Propagazione</dt><dd>Da seme</dd>" \
  '<time datetime="2024-03-01">01/03/24</time><span class="type">Semina</span>: semi da Ōkami'; do
  grep -qF "$cell" <<<"$body" || fail "not in the page: $cell"
done
focus "$MAIN"
keys ctrl+w
wait_exit
pass
