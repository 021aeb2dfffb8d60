#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The explorer page in a real browser: headless Chromium driven by
# python3-selenium types equations, turns the wheel and drags on the page
# that tools/build-web.sh built, and compares its canvas with velmora-plot's
# figure of the same view (explore_page_check.py says what it checks).
# Usage: explore_page_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY; velmora-plot
# is taken from beside velmora. The site is taken from VELMORA_WEB_SITE, by
# default build-web/site in the source tree. Exit 77 (skipped), with the
# reason, when the explorer is not built or Chromium, chromedriver or
# python3-selenium is missing. EXPLORE_MEASURE=1 adds the timing of 50
# redraws after a zoom.
set -uo pipefail

here=$(dirname "$(realpath "$0")")
site=${VELMORA_WEB_SITE:-$here/../../build-web/site}
for file in explore.html explore.js explore_worker.js velmora-explore.js velmora-explore.wasm; do
  if [[ ! -f $site/$file ]]; then
    echo "SKIP: the explorer page is not built in $site (tools/build-web.sh builds it; it needs emscripten)"
    exit 77
  fi
done
velmora_plot=$(dirname "$(realpath "$1")")/velmora-plot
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
measure=()
[[ ${EXPLORE_MEASURE:-0} == 1 ]] && measure=(--measure)
exec "$python" "$here/explore_page_check.py" --site "$site" --velmora-plot "$velmora_plot" \
  "${measure[@]}"
