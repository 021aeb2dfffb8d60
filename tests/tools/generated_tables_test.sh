#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every generated table compiled into velmora (the list in
# tools/generated-tables.txt: the 8x16 text font, the code page 437 to Unicode
# table, the 8x8 and the stroked graphics fonts) is exactly what its generator
# builds from the Debian font packages (console-setup-linux,
# hershey-fonts-data): nobody edited a table by hand, and each one begins with
# "// clang-format off", so formatting never touches it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checked=0
while read -r table generator args; do
  [[ -z "$table" || "$table" == \#* ]] && continue
  # shellcheck disable=SC2086  # the arguments are words of the list
  python3 "$root/tools/$generator" $args > "$work/table.cpp"
  if ! diff -u "$root/$table" "$work/table.cpp" > "$work/diff"; then
    echo "$table differs from what tools/$generator $args builds:"
    head -40 "$work/diff"
    exit 1
  fi
  [[ "$(head -n1 "$root/$table")" == "// clang-format off" ]] ||
    { echo "$table does not begin with // clang-format off"; exit 1; }
  checked=$((checked + 1))
done < "$root/tools/generated-tables.txt"
[[ $checked -ge 4 ]] || { echo "only $checked tables listed in tools/generated-tables.txt"; exit 1; }
echo "$checked generated tables match their generators"
