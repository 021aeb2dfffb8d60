#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files written whole while the program is ended by a signal: velmora-plot's
# PNG, velmora's --screenshot and velmora-view's PNG, each ended with SIGTERM
# at a random moment of its run (a fixed seed, 30 trials each). Afterwards
# the target is either the old file or the whole new one, and no temporary
# file is left beside it. Then a writer killed outright (SIGKILL) may leave
# its temporary file, and the next write beside it removes it.
# Usage: signal_writes_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY
set -uo pipefail

velmora=$(realpath "$1")
view=$(realpath "$2")
plot="$(dirname "$velmora")/velmora-plot"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

RANDOM=20261225
trials=30

# The picture velmora-view reads: the MCGA emulation's default picture.
mkdir source
(cd source && exec "$velmora" --headless --keys 'x{Enter}{Enter}S4122{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}') ||
  fail "velmora cannot save a picture"
picture="$work/source/0.b25"
[[ -f "$picture" ]] || fail "no picture saved"

plot_run() { exec "$plot" "y^2 = x^3 - x" --pixels --size 4000x4000 -o "$1"; }
shot_run() { exec "$velmora" --headless --keys '{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S' --screenshot "$1"; }
view_run() { exec "$view" "$picture" -o "$1"; }
# Each run is started as "(RUN FILE) &": the subshell becomes the program
# (exec), so that the signal reaches the program itself.

# trials WHAT RUN MAX_DELAY_MS: the whole new file from an uninterrupted run,
# then TRIALS runs ended with SIGTERM after a random delay of up to
# MAX_DELAY_MS milliseconds, each over the old file.
trials() {
  local what=$1 run=$2 max_ms=$3
  mkdir "$what" && cd "$what" || exit 1
  ("$run" new.png) || fail "$what: the uninterrupted run failed"
  mv new.png ../"$what-whole.png"
  local whole="../$what-whole.png" old=0 new=0 i delay pid
  for ((i = 1; i <= trials; i++)); do
    printf 'the old file %d' "$i" >target.png
    ("$run" target.png) >/dev/null 2>&1 &
    pid=$!
    delay=$((RANDOM % max_ms))
    sleep "$(printf '0.%03d' "$delay")"
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if cmp -s target.png "$whole"; then
      new=$((new + 1))
    elif [[ "$(cat target.png)" == "the old file $i" ]]; then
      old=$((old + 1))
    else
      fail "$what: trial $i (${delay} ms) left a target that is neither the old nor the new file"
    fi
    [[ "$(ls -A)" == "target.png" ]] || fail "$what: trial $i (${delay} ms) left $(ls -A | tr '\n' ' ')"
  done
  echo "ok: $what, $trials trials ended by SIGTERM: $old old files, $new new ones, no temporary file"
  cd .. || exit 1
}

trials plot plot_run 150
trials screenshot shot_run 20
trials view view_run 20

# SIGKILL leaves the temporary file of a write in flight; the next write
# beside it removes it, as its writer is gone.
mkdir killed && cd killed || exit 1
left=0
for ((i = 1; i <= 10; i++)); do
  (plot_run target.png) >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' $((RANDOM % 150)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
left=$(ls -A | grep -c '^\.velmora-')
(view_run target.png) || fail "the write after the killed ones failed"
[[ "$(ls -A)" == "target.png" ]] || fail "after SIGKILL the next write left $(ls -A | tr '\n' ' ')"
echo "ok: $left temporary files of killed writers, removed by the next write"
echo "PASS: signal writes test"
