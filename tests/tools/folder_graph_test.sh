#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/check-folder-graph.py on made-up source trees: it reads the folder
# graph from the #include lines (not from commented-out ones, nor from
# <system> headers) at the level of the products and of the folders inside
# one, prints it, and fails with the path of a cycle at either level. Last,
# the project's own src/ has no cycle.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/tools/check-folder-graph.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A product "app" with the folders x and y and a main file, on a product
# "base" without folders.
src="$work/src"
mkdir -p "$src/base" "$src/app/x" "$src/app/y"
printf '#pragma once\n#include <vector>\n' > "$src/base/a.h"
printf '#include "app/x/one.h"\n#include "app/y/two.h"\n#include "base/a.h"\n' > "$src/app/x/one.cpp"
printf '#pragma once\n' > "$src/app/x/one.h"
printf '#pragma once\n  #  include "base/a.h"\n// #include "app/x/one.h"\n' > "$src/app/y/two.h"
printf '#include "app/x/one.h"\nint main() {}\n' > "$src/app/main.cpp"
printf 'x/one.h must not count\n' > "$src/app/y/notes.txt"
printf '#include "app/x/one.h"\n' >> "$src/app/y/notes.txt"

expected='products:
  src/app: base
  src/base: nothing
inside src/app:
  src/app/x: y, base
  src/app/y: base
  src/app (top): x'
if ! actual=$(/usr/bin/python3 "$check" --inner app "$src"); then
  echo "a tree without a cycle was refused:"; echo "$actual"; exit 1
fi
if [[ "$actual" != "$expected" ]]; then
  echo "the graph of the tree without a cycle is wrong:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

# Expects the checker to fail on $src with exit code 1 and a line $1.
expect_cycle() {
  local status=0 output
  output=$(/usr/bin/python3 "$check" --inner app "$src") || status=$?
  if [[ $status -ne 1 ]] || ! grep -qxF -- "$1" <<<"$output"; then
    echo "expected exit code 1 and \"$1\", got $status:"; echo "$output"; exit 1
  fi
}

# y includes x, which includes y: a cycle inside the product.
printf '#include "app/x/one.h"\n' >> "$src/app/y/two.h"
expect_cycle "cycle inside src/app: x -> y -> x"

# The main file is a node of its own: x including it closes x -> top -> x.
printf '#pragma once\n  #  include "base/a.h"\n' > "$src/app/y/two.h"
printf '#pragma once\n' > "$src/app/app.h"
printf '#include "app/app.h"\n' >> "$src/app/x/one.h"
printf '#include "app/x/one.h"\n' >> "$src/app/app.h"
expect_cycle "cycle inside src/app: (top) -> x -> (top)"

# base includes app, which includes base: a cycle between the products.
printf '#pragma once\n' > "$src/app/app.h"
printf '#include "app/y/two.h"\n' >> "$src/base/a.h"
expect_cycle "cycle between products: app -> base -> app"

# A folder that is not there is refused with exit code 2.
status=0
/usr/bin/python3 "$check" "$work/missing" 2>/dev/null || status=$?
[[ $status -eq 2 ]] || { echo "a missing folder gave exit code $status"; exit 1; }

/usr/bin/python3 "$check" "$root/src" > "$work/graph" ||
  { echo "src/ has a cycle:"; cat "$work/graph"; exit 1; }
echo "the folder graph checker finds every cycle it was given; src/ has none"
