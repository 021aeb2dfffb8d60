#!/usr/bin/env bash
# The font tables compiled into the graphics library are exactly what their
# generators build from the Debian font packages (console-setup-linux,
# hershey-fonts-data): nobody edited a table by hand.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() {
  local generator=$1 table=$2
  python3 "$root/tools/$generator" > "$work/table.cpp"
  if ! diff -u "$root/src/platform/graph/$table" "$work/table.cpp" > "$work/diff"; then
    echo "src/platform/graph/$table differs from what tools/$generator builds:"
    head -40 "$work/diff"
    exit 1
  fi
}
check gen_bitmap_font.py graph_font_8x8.cpp
check gen_triplex_font.py graph_font_triplex.cpp
echo "font tables match their generators"
