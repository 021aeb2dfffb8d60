#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites every generated table listed in tools/generated-tables.txt with its
# generator, from the Debian font packages (console-setup-linux,
# hershey-fonts-data).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
while read -r table generator args; do
  [[ -z "$table" || "$table" == \#* ]] && continue
  # shellcheck disable=SC2086  # the arguments are words of the list
  python3 "$root/tools/$generator" $args > "$root/$table.new"
  mv "$root/$table.new" "$root/$table"
  echo "wrote $table"
done < "$root/tools/generated-tables.txt"
