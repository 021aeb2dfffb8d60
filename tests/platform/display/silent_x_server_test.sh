#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An X server that takes the connection and never answers (a socket that
# listens and reads nothing back): velmora ends by itself with the
# no-display line and exit code 2 within the 10 s that `timeout` allows, and
# SIGTERM or SIGINT ends it at once while it waits (it dies of the signal,
# before its own bounded wait is over). A headless run ends on SIGTERM too.
# Usage: silent_x_server_test.sh VELMORA_BINARY. Exit 77 (skipped) when no
# listening socket can be made.
set -uo pipefail
# Job control, so that a program started in the background keeps SIGINT.
set -m

velmora=$(realpath "$1")
work=$(mktemp -d)
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# The silent server listens on the abstract socket of a display number of
# its own, and notes each connection it takes in the file "taken".
number=$((4000 + $$ % 1000))
/usr/bin/python3 - "$number" "$work/taken" >"$work/server.log" 2>&1 <<'PYTHON' &
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
server.listen(16)
open(sys.argv[2] + ".ready", "w").close()
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    with open(sys.argv[2], "a") as taken:
        taken.write("taken\n")
PYTHON
server_pid=$!
for _ in $(seq 100); do
  [[ -e "$work/taken.ready" ]] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -e "$work/taken.ready" ]] || { echo "SKIP: no listening socket: $(cat "$work/server.log")"; exit 77; }
export DISPLAY=":$number"

# By itself: the no-display line and exit code 2, well within 10 s.
timeout 10 "$velmora" </dev/null >out.txt 2>err.txt
code=$?
[[ $code -eq 2 ]] || fail "exit code $code (124: still waiting after 10 s): $(cat err.txt)"
[[ $(wc -l <err.txt) -eq 1 ]] || fail "not one line: $(cat err.txt)"
grep -qF "DISPLAY=$DISPLAY" err.txt || fail "the line does not name the display: $(cat err.txt)"
echo "ok: a silent X server: $(cat err.txt)"

# ends_on SIGNAL: velmora waits on the silent server (the server has taken
# its connection) and dies of SIGNAL as soon as it gets it.
ends_on() {
  local signal=$1 before pid code
  before=$(wc -l <"$work/taken")
  # Left alone, velmora would end by itself after its bounded wait.
  "$velmora" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    [[ $(wc -l <"$work/taken") -gt $before ]] && break
    sleep 0.05
  done
  kill -s "$signal" "$pid" 2>/dev/null
  wait "$pid"
  code=$?
  [[ $code -eq $((128 + $(kill -l "$signal"))) ]] ||
    fail "SIG$signal: exit status $code, not death by the signal"
  echo "ok: SIG$signal ends velmora while it waits for the X server"
}
ends_on TERM
ends_on INT

# A headless run, long enough to be caught at work: the default plot drawn
# and left again thousands of times.
{
  printf '{Enter}{Enter}{Enter}S'
  for _ in $(seq 8000); do printf '2{Enter}{Enter}{Enter}S1'; done
} >keys.txt
"$velmora" --headless --keys-file keys.txt >/dev/null 2>&1 &
pid=$!
sleep 0.5
kill -TERM "$pid" 2>/dev/null
wait "$pid"
code=$?
[[ $code -eq 143 ]] || fail "headless SIGTERM: exit status $code, not death by the signal"
echo "ok: SIGTERM ends a headless run at work"
echo "PASS: silent X server test"
