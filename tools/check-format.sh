#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every hand-written C++ source of the repository is formatted by
# the repository's .clang-format (clang-format --dry-run --Werror). The
# generated tables of tools/generated-tables.txt are left out: their
# generators decide their layout. Lists the files to reformat with
# clang-format -i and exits 1 when there are any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
generated=$(grep -v -e '^#' -e '^[[:space:]]*$' tools/generated-tables.txt | awk '{print $1}')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort)
else
  mapfile -t sources < <(find src tests bench tools -name '*.cpp' -o -name '*.h' | sort)
fi
hand_written=()
for file in "${sources[@]}"; do
  [[ -f "$file" ]] || continue
  grep -qxF -- "$file" <<<"$generated" || hand_written+=("$file")
done
clang-format --dry-run --Werror "${hand_written[@]}" 2>/dev/null && {
  echo "${#hand_written[@]} sources formatted by .clang-format"
  exit 0
}
unformatted=()
for file in "${hand_written[@]}"; do
  clang-format --dry-run --Werror "$file" 2>/dev/null || unformatted+=("$file")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
  echo "Not formatted by .clang-format for $(clang-format --version) (run clang-format -i):"
  printf '  %s\n' "${unformatted[@]}"
else
  echo "clang-format --dry-run failed"
fi
exit 1
