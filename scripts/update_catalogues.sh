#!/usr/bin/env bash
# Brings the catalogues up to date with the sources after new texts: the
# template, then the Italian catalogue. A text written in Italian (one that
# po/en.po gives in other words) is its own Italian entry; what is left, the
# texts written in English and any text without an English entry yet, is
# listed here to be translated by hand, and tests/i18n_check.sh fails until
# it is. po/en.po is only ever appended to (new entries at its end).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash scripts/update_pot.sh

# The entries of po/en.po whose English differs from their text, each made
# its own translation: the texts whose source is Italian.
msgattrib --no-wrap --no-obsolete --translated po/en.po | awk '
  function flush() {
    if (id != "\"\"" && id != "" && str0 != id) {
      print "msgid " id
      if (plural != "") { print "msgid_plural " plural; print "msgstr[0] " id; print "msgstr[1] " plural }
      else print "msgstr " id
      print ""
    }
    id = plural = str0 = ""; field = ""
  }
  /^msgid /        { flush(); field = "id"; id = substr($0, 7); next }
  /^msgid_plural / { field = "plural"; plural = substr($0, 14); next }
  /^msgstr(\[0\])? / { field = "str0"; sub(/^msgstr(\[0\])? /, ""); str0 = $0; next }
  /^msgstr\[/      { field = ""; next }
  /^"/ { if (field == "id") id = id "\n" $0; else if (field == "plural") plural = plural "\n" $0
         else if (field == "str0") str0 = str0 "\n" $0; next }
  END { flush() }
  BEGIN {
    print "msgid \"\""
    print "msgstr \"\""
    print "\"Content-Type: text/plain; charset=UTF-8\\n\""
    print "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\""
    print ""
  }
' > "$tmp/italian.po"
msgfmt --check-format -o /dev/null "$tmp/italian.po"

msgmerge --quiet --update --backup=none --no-fuzzy-matching --compendium="$tmp/italian.po" \
  po/it.po po/LunerbaFrmApp.pot
msgattrib --no-obsolete po/it.po -o po/it.po

left=$(msgattrib --untranslated --no-obsolete po/it.po | grep -c '^msgid ' || true)
missing=$(msgcmp po/en.po po/LunerbaFrmApp.pot 2>&1 | grep -c 'this message is used but not defined' || true)
if [ "$left" -gt 1 ]; then
  echo "po/it.po: $((left - 1)) text(s) to translate into Italian:"
  msgattrib --untranslated --no-obsolete --no-wrap po/it.po | grep -A1 '^msgid ' | grep -v '^--$' | tail -n +3
fi
[ "$missing" = 0 ] || echo "po/en.po lacks $missing text(s): append their English at its end"
