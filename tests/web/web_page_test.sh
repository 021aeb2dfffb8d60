#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page in a real browser: headless Chromium driven by python3-selenium
# types whole sessions into the page that tools/build-web.sh built and
# compares its canvas, its kept files and its downloads with the headless
# program after the same keys (web_page_check.py says what it checks).
# Usage: web_page_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY. The page is
# taken from VELMORA_WEB_SITE, by default build-web/site in the source tree.
# Exit 77 (skipped), with the reason, when the page is not built or Chromium,
# chromedriver or python3-selenium is missing.
set -uo pipefail

here=$(dirname "$(realpath "$0")")
site=${VELMORA_WEB_SITE:-$here/../../build-web/site}
if [[ ! -f $site/index.html || ! -f $site/velmora.js || ! -f $site/velmora.wasm ]]; then
  echo "SKIP: the web page is not built in $site (tools/build-web.sh builds it; it needs emscripten)"
  exit 77
fi
# Debian's python3 has python3-selenium; another python3 first on PATH may not.
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import selenium' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [[ -z $python ]]; then
  echo "SKIP: no python3 with selenium (Debian package python3-selenium)"
  exit 77
fi
exec "$python" "$here/web_page_check.py" --site "$site" --velmora "$(realpath "$1")" \
  --velmora-view "$(realpath "$2")"
