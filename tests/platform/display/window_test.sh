#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb: velmora opens "VELMORA", shows the credits box,
# takes keys typed into the window up to the options menu, ignores key
# combinations there that a PC delivers as other keys, ends with exit
# code 0 on Esc there, and ends cleanly with 0 on a close request (SIGTERM or
# SIGINT, which the window takes as its close button), ends on SIGTERM also
# while its X server does not answer, and ends when its X server goes away.
# Screens are compared with the ones the headless machine renders for the
# same keys.
# Usage: window_test.sh VELMORA_BINARY. Exit 77 (skipped) only when Xvfb
# cannot start.
set -uo pipefail

velmora=$(realpath "$1")
match="$(dirname "$velmora")/tools/velmora-xwd-match"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Libraries that SDL loads for X11 (dbus, GL drivers) keep allocations to the
# end of the process; they are not velmora's.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -s "$work/display" ]] || { echo "SKIP: Xvfb did not start: $(head -c 300 "$work/xvfb.log")"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

cd "$work" || exit 1
"$velmora" --headless --screenshot credits.png || fail "headless credits screenshot"
"$velmora" --headless --keys ' {Enter}{Enter}s' --screenshot menu.png || fail "headless menu screenshot"

# Waits until the X server answers (it may take a moment to accept
# connections after it has named its display, or after it was stopped).
wait_for_server() {
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the X server $DISPLAY does not answer: $(tail -c 300 "$work/xvfb.log")"
}

start_window() {
  wait_for_server
  "$velmora" </dev/null >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  # Under a heavy load xdotool has been seen to fail to open the display
  # right after the server answered; such a failure is tried again, while a
  # search that runs to its end without a window fails the test.
  window=""
  for _ in 1 2 3 4 5; do
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^VELMORA$' 2>>"$work/xdotool.err" |
      head -n1)
    [[ -n "$window" ]] && break
    grep -q "Can't open display" "$work/xdotool.err" || break
    : >"$work/xdotool.err"
    sleep 0.5
  done
  [[ -n "$window" ]] ||
    fail "no window titled VELMORA: $(cat "$work/app.err" "$work/xdotool.err" 2>/dev/null)"
}

# Waits until a capture of the window shows the screen of $1 (the first frame
# may come a moment after the window maps).
expect_screen() {
  for _ in $(seq 50); do
    xwd -id "$window" -silent -out "$work/capture.xwd" 2>/dev/null &&
      "$match" "$work/capture.xwd" "$1" >"$work/match.log" && return 0
    sleep 0.2
  done
  fail "window does not show $1: $(cat "$work/match.log")"
}

# Waits for velmora to end and checks its exit code.
expect_exit_zero() {
  local code
  wait "$app_pid"
  code=$?
  app_pid=""
  [[ $code -eq 0 ]] || fail "$1: exit code $code, stderr: $(cat "$work/app.err")"
}

# 1. Credits box, keys up to the options menu, Esc ends with 0.
start_window
expect_screen credits.png
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
xdotool key --delay 100 space Return Return s
expect_screen menu.png
# Combinations are not the plain key: Alt+1 and Ctrl+1 do not open the
# coefficient view, Alt+3 not the ranges dialog, Alt+6 and Alt+Esc do not end
# the program, Ctrl+Enter and Alt+Enter do not open the neighbourhood dialog.
xdotool key --delay 100 alt+1 ctrl+1 alt+3 alt+6 alt+Escape ctrl+Return alt+Return
sleep 0.5
expect_screen menu.png
kill -0 "$app_pid" 2>/dev/null || fail "a key combination ended the program"
xdotool key Escape
expect_exit_zero "Esc in the options menu"

# 2. A close request ends the program cleanly with 0.
start_window
expect_screen credits.png
kill -TERM "$app_pid"
expect_exit_zero "close request"

# 3. SIGINT is a close request as well (started with job control, so that
# the program in the background does not begin with SIGINT ignored).
set -m
start_window
set +m
expect_screen credits.png
kill -INT "$app_pid"
expect_exit_zero "SIGINT"

# 4. A close request while the X server does not answer (stopped): velmora
# cannot close its window, and ends anyway, by SIGALRM a moment later (or
# with 0 if it had closed first); the server goes on afterwards.
start_window
expect_screen credits.png
kill -STOP "$xvfb_pid"
kill -TERM "$app_pid"
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
still_running=no
kill -0 "$app_pid" 2>/dev/null && still_running=yes
kill -CONT "$xvfb_pid"
[[ $still_running == no ]] || { kill -KILL "$app_pid"; fail "velmora still runs 10 s after SIGTERM, its X server stopped"; }
wait "$app_pid"
code=$?
app_pid=""
[[ $code -eq 0 || $code -eq $((128 + $(kill -l ALRM))) ]] ||
  fail "SIGTERM with the X server stopped: exit status $code, stderr: $(cat "$work/app.err")"

# 5. The X server goes away under a waiting window: velmora ends (Xlib's
# report, a non-zero exit code) instead of spinning in its clean-up.
start_window
expect_screen credits.png
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
for _ in $(seq 600); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && { kill -KILL "$app_pid"; fail "velmora still runs 60 s after the X server ended"; }
wait "$app_pid"
code=$?
app_pid=""
[[ $code -ne 0 ]] || fail "velmora ended with 0 after losing its X server"

echo "PASS: window test"
