#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora-plot's SVG figures drawn by headless Chromium, set against its PNG
# of the same figures (svg_in_browser_check.py says how). Usage:
# svg_in_browser_test.sh VELMORA_BINARY (velmora-plot is beside it). Exit 77
# (skipped) when Chromium, chromedriver or python3-selenium is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
plot="$(dirname "$(realpath "$1")")/velmora-plot"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's python3 has python3-selenium; another python3 first on PATH may not.
for python in python3 /usr/bin/python3; do
  if command -v "$python" >/dev/null && "$python" -c "import selenium" 2>/dev/null; then
    "$python" "$here/svg_in_browser_check.py" "$plot" "$work"
    exit
  fi
done
echo "SKIP: no python3 with selenium (Debian package python3-selenium)"
exit 77
