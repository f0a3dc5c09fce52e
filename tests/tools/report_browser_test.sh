#!/usr/bin/env bash
# The catalogue page in headless Chromium (Debian's package), in Italian and,
# with that locale generated, in English. playwright-core comes from the npm
# registry into the build folder, once.
set -euo pipefail
tool=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

command -v chromium >/dev/null || bash "$root/scripts/deps.sh" chromium
command -v node >/dev/null && command -v npm >/dev/null || bash "$root/scripts/deps.sh" nodejs npm
npmdir="$build/playwright"
if [ ! -d "$npmdir/node_modules/playwright-core" ]; then
  mkdir -p "$npmdir"
  npm install --prefix "$npmdir" --no-audit --no-fund --loglevel=error playwright-core@1.66.0
fi

bash "$root/scripts/locales.sh" en_US.UTF-8

node "$here/report_browser_test.cjs" "$tool" "$npmdir" "$build/report-screenshot.png"
node "$here/report_browser_test.cjs" "$tool" "$npmdir" "$build/report-screenshot-en.png" en
