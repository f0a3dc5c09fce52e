#!/usr/bin/env bash
# Every text a user reads goes through the message catalogue, and every
# catalogue translates all of it:
# - every translatable text of the sources (window, tool, libraries) is in
#   the template;
# - every catalogue in po/ (Italian, English) has a translation, with its
#   plural forms, for every entry of the template: nothing missing, fuzzy or
#   untranslated, formats that match its msgid;
# - no text of the sources that reads as words (two words with a space)
#   reaches the user without the catalogue: each such literal that is not
#   marked for translation must be named in tests/untranslated.txt, which
#   says why it stays as it is. A new English text written without _()
#   fails here; one marked but given only an English entry fails the
#   Italian catalogue.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# One line per text; a line break inside a text is written \n.
texts() { msgexec -i - sh -c '[ -z "$MSGEXEC_MSGID" ] || { cat; printf "\0"; }' 2>/dev/null | tr '\0\n' '\n\r' | sed 's/\r/\\n/g' | LC_ALL=C sort -u; }
# The msgids of a catalogue, and the plural forms of its template's entries.
msgids() { msgattrib --no-wrap --no-obsolete "$1" 2>/dev/null | msgen - 2>/dev/null | texts; }

bash "$root/scripts/update_pot.sh" "$tmp/fresh.pot"
msgids "$tmp/fresh.pot" > "$tmp/fresh.ids"
msgids "$root/po/LunerbaFrmApp.pot" > "$tmp/template.ids"
missing=$(LC_ALL=C comm -23 "$tmp/fresh.ids" "$tmp/template.ids" | grep -v '^$' || true)
if [ -n "$missing" ]; then
  echo "texts of the sources missing from po/LunerbaFrmApp.pot (run scripts/update_pot.sh):"
  printf '%s\n' "$missing"
  status=1
fi

for po in "$root"/po/*.po; do
  name=po/$(basename "$po")
  grep -q '^"Plural-Forms: nplurals=' "$po" || { echo "$name: no Plural-Forms header"; status=1; }
  # msgcmp fails on any template entry that the catalogue lacks or leaves
  # untranslated; msgfmt --check on formats and plural forms that do not fit.
  msgcmp "$po" "$root/po/LunerbaFrmApp.pot" || { echo "$name: does not cover the template"; status=1; }
  if ! stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1); then
    echo "$name: $stats"
    status=1
  fi
  case "$stats" in
    *fuzzy*|*untranslated*) echo "$name: $stats"; status=1 ;;
  esac
done
for lang in it en; do
  [ -e "$root/po/$lang.po" ] || { echo "po/$lang.po is missing"; status=1; }
done

# Literals of the sources that read as words and are not marked.
(cd "$root" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) > "$tmp/files"
(cd "$root" && xgettext --language=C++ --from-code=UTF-8 --extract-all \
  --files-from="$tmp/files" -o "$tmp/all.pot" 2>/dev/null)
msgids "$tmp/all.pot" > "$tmp/all.ids"
LC_ALL=C comm -23 "$tmp/all.ids" "$tmp/fresh.ids" |
  grep -E '[[:alpha:]]{2,}[,.:;!?]? +[[:alpha:]]{2,}' > "$tmp/words.ids" || true
grep -v -e '^#' -e '^$' "$root/tests/untranslated.txt" > "$tmp/allowed"
bare=$(grep -v -x -E -f "$tmp/allowed" "$tmp/words.ids" || true)
if [ -n "$bare" ]; then
  echo "texts that reach the user without the catalogue (mark them with _() and translate"
  echo "them, or say in tests/untranslated.txt why they stay):"
  printf '%s\n' "$bare"
  status=1
fi
[ "$status" = 0 ] || exit 1
echo "catalogues complete: $(for po in "$root"/po/*.po; do printf '%s: ' "$(basename "$po")"; msgfmt --statistics -o /dev/null "$po" 2>&1; done | tr '\n' ' ')"
