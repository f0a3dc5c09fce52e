#!/usr/bin/env bash
# Extracts every translatable text of the sources into the catalogue
# template, po/LunerbaFrmApp.pot (or into the file named as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-po/LunerbaFrmApp.pot}
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > /tmp/tarsenio-pot-files.$$
xgettext --language=C++ --from-code=UTF-8 --add-location=file --sort-output \
  --package-name=Tarsenio --package-version=0.5.0 --msgid-bugs-address=tarsenio@example.org \
  --keyword=_ --keyword=_U8 --keyword=_U8N:1,2 --keyword=wxTRANSLATE --keyword=wxGetTranslation:1 \
  --keyword=wxPLURAL:1,2 --keyword=wxGETTEXT_IN_CONTEXT:1c,2 \
  --keyword=wxTRANSLATE_IN_CONTEXT:1c,2 --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3 \
  --files-from=/tmp/tarsenio-pot-files.$$ -o "$out"
rm -f /tmp/tarsenio-pot-files.$$
