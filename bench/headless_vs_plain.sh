#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole headless run that draws and completes the start-up picture and
# writes its screenshot, against plain_sweep (the same picture in plain
# double C with libpng), each run N times (default 50, in turn, after one
# warm-up run each); prints both medians of the wall time in milliseconds
# and velmora's median over plain_sweep's. Both write their PNG in a fresh
# directory under TMPDIR (default /tmp): velmora writes it through a
# temporary file, fsync and rename, plain_sweep with fopen alone, so a
# TMPDIR on tmpfs (/dev/shm) leaves the cost of the disk out.
# Usage: bench/headless_vs_plain.sh BUILD_DIR [N]   (BUILD_DIR configured
# with -DVELMORA_BENCH=ON, e.g. build)
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [N]}" && pwd)
runs=${2:-50}
velmora="$build/velmora"
plain="$build/bench/plain_sweep"
for program in "$velmora" "$plain"; do
  [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
done
keys='{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S4{shot:plot.png}1{Esc}'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run_velmora() { "$velmora" --headless --keys "$keys" >/dev/null; }
run_plain() { "$plain" plain.png; }

# Wall time of one run in microseconds, from bash's own clock (no process
# of its own to time).
time_one() {
  local start=${EPOCHREALTIME/[.,]/} end
  "$1"
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}

run_velmora
run_plain
: >velmora.times
: >plain.times
i=0
while [ "$i" -lt "$runs" ]; do
  time_one run_velmora >>velmora.times
  time_one run_plain >>plain.times
  i=$((i + 1))
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
velmora_us=$(median velmora.times)
plain_us=$(median plain.times)
awk -v v="$velmora_us" -v p="$plain_us" -v n="$runs" 'BEGIN {
  printf "runs %d: velmora headless %.2f ms, plain_sweep %.2f ms (medians), ratio %.2f\n", n, v / 1e3, p / 1e3, v / p
}'
