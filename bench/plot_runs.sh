#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole runs of velmora-plot, timed from outside: --help, the 1024x1024 and
# 8192x8192 pixel figures (--pixels) of the start-up cubic, the 8192x8192
# folium, and the 4096x4096 figures of the start-up cubic and of two near-degenerate curves
# (next to a triple line; all ten coefficients at 1e+-50). Each is run N
# times (default 3) after one warm-up run; prints the median wall and
# processor times in milliseconds and the resident size in MiB of the
# warm-up (/usr/bin/time). The
# PNGs go to a fresh directory under TMPDIR (default /tmp).
# Usage: bench/plot_runs.sh BUILD_DIR [N] [NAME...]   (NAME: the cases to
# run, default all: help default_1024 default_8192 folium_8192 default_4096
# near_triple_line_4096 far_apart_4096)
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [N] [NAME...]}" && pwd)
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
plot="$build/velmora-plot"
[ -x "$plot" ] || { echo "$0: $plot is not built" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

default='x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076'
folium='x^3 + y^3 - 3xy'
near_triple_line='(y-x)^3 + 1e-30x'
far_apart='1e-50x^3 + 1e50y^3 + 1e-50x^2y + 1e50xy^2 + 1e-50x^2 + 1e50xy + 1e-50y^2 + 1e50x + 1e-50y + 1e50'

# The pixel figure: --pixels where --size alone draws the traced figure
# (builds before the traced figures draw pixels with --size alone).
pixels=
if "$plot" --help | grep -q -- '--pixels'; then pixels='--pixels '; fi

# The arguments of each case.
declare -A cases=(
  [help]="--help"
  [default_1024]="--size 1024x1024 $pixels-o $work/out.png -- \"\$default\""
  [default_8192]="--size 8192x8192 $pixels-o $work/out.png -- \"\$default\""
  [folium_8192]="--size 8192x8192 $pixels-o $work/out.png -- \"\$folium\""
  [default_4096]="--size 4096x4096 $pixels-o $work/out.png -- \"\$default\""
  [near_triple_line_4096]="--size 4096x4096 $pixels-o $work/out.png -- \"\$near_triple_line\""
  [far_apart_4096]="--size 4096x4096 $pixels-o $work/out.png -- \"\$far_apart\""
)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(help default_1024 default_8192 folium_8192 default_4096
  near_triple_line_4096 far_apart_4096)

TIMEFORMAT='%3R %3U %3S'
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for name in "${names[@]}"; do
  [ -n "${cases[$name]+set}" ] || { echo "$0: no case $name" >&2; exit 2; }
  eval "args=(${cases[$name]})"
  # The warm-up run gives the resident size; bash's own clock the wall and
  # processor times of the others, to the millisecond (the processor time,
  # user and system of all threads, is the steadier on a busy machine).
  /usr/bin/time -f '%M' -o "$work/kib" "$plot" "${args[@]}" >/dev/null
  : >"$work/times"
  i=0
  while [ "$i" -lt "$runs" ]; do
    { time "$plot" "${args[@]}" >/dev/null 2>&1; } 2>>"$work/times"
    i=$((i + 1))
  done
  wall=$(cut -d' ' -f1 "$work/times" | median)
  cpu=$(awk '{ print $2 + $3 }' "$work/times" | median)
  awk -v n="$name" -v w="$wall" -v c="$cpu" -v k="$(cat "$work/kib")" -v r="$runs" \
    'BEGIN { printf "%-24s %9.1f ms wall %9.1f ms cpu %7.1f MiB  (medians of %d)\n", n, w * 1e3, c * 1e3, k / 1024, r }'
done
