#!/usr/bin/env bash
# Generates the locales named on the command line (e.g. en_US.UTF-8) that the
# system does not have yet: a new machine has only C and C.UTF-8, and the
# program speaks a language only when its locale exists.
set -euo pipefail
for loc in "$@"; do
  norm=$(printf %s "$loc" | sed 's/UTF-8$/utf8/')
  locale -a 2>/dev/null | grep -qx "$norm" && continue
  line="$loc ${loc##*.}"
  grep -qx "$line" /etc/locale.gen 2>/dev/null || echo "$line" >>/etc/locale.gen
  need=1
done
[ -n "${need:-}" ] && locale-gen >/dev/null
exit 0
