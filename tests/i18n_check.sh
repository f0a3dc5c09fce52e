#!/usr/bin/env bash
# Every translatable text of the sources is in the template, and the English
# catalogue translates every entry of the template.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

msgids() { msgattrib --no-wrap --no-obsolete "$1" | msgexec -i - sh -c 'printf "%s\0" "$MSGEXEC_MSGID"' 2>/dev/null | tr '\0\n' '\n\r' | LC_ALL=C sort -u; }

bash "$root/scripts/update_pot.sh" "$tmp/fresh.pot"
msgids "$tmp/fresh.pot" > "$tmp/fresh.ids"
msgids "$root/po/LunerbaFrmApp.pot" > "$tmp/template.ids"
missing=$(LC_ALL=C comm -23 "$tmp/fresh.ids" "$tmp/template.ids" | grep -v '^$' || true)
if [ -n "$missing" ]; then
  echo "texts of the sources missing from po/LunerbaFrmApp.pot (run scripts/update_pot.sh):"
  printf '%s\n' "$missing"
  exit 1
fi

# msgcmp fails on any template entry that en.po lacks or leaves untranslated.
msgcmp "$root/po/en.po" "$root/po/LunerbaFrmApp.pot"
stats=$(msgfmt --check --statistics -o /dev/null "$root/po/en.po" 2>&1)
case "$stats" in
  *fuzzy*|*untranslated*) echo "po/en.po: $stats"; exit 1 ;;
esac
echo "catalogues complete: $stats"
