#!/usr/bin/env bash
# The window lives in a module of its own: velmora, velmora-view and
# velmora-plot do not link SDL2; a headless run loads no SDL library, nor
# does a window asked for with no display to open it on; a window on SDL's
# dummy video driver (asked for by name, so no X server is needed) loads
# SDL2 through velmora-window.so beside the program and draws the default
# picture as the headless run does; and velmora copied away from its module
# says in one line that it cannot load it.
# Usage: window_module_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY.
set -uo pipefail

velmora=$(realpath "$1")
view=$(realpath "$2")
plot="$(dirname "$velmora")/tools/velmora-plot"
module="$(dirname "$velmora")/velmora-window.so"
pixels="$(dirname "$(realpath "$0")")/../../support/png_pixels.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# Libraries that SDL loads keep allocations to the end of the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
picture_keys='{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S{shot:plot.png}1{Esc}'

[[ -f "$module" ]] || fail "no module $module"
for program in "$velmora" "$view" "$plot"; do
  linked=$(ldd "$program" | grep -i sdl)
  [[ -z "$linked" ]] || fail "$(basename "$program") links SDL: $linked"
done
echo "ok: no program links SDL2"

# loaded LOG...: the libraries that LD_DEBUG=files put in the LOGs as loaded.
loaded() { sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' "$@"; }

mkdir headless
(cd headless && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/headless.ld" \
  "$velmora" --headless --keys "$picture_keys") || fail "the headless run failed"
loaded "$work"/headless.ld.* >headless.libs
[[ -s headless.libs ]] || fail "LD_DEBUG shows no library loaded"
! grep -i -e sdl -e velmora-window headless.libs || fail "a headless run loads the window"
echo "ok: a headless run loads $(wc -l <headless.libs) libraries, none of SDL"

LD_DEBUG=files LD_DEBUG_OUTPUT="$work/nodisplay.ld" "$velmora" >/dev/null 2>nodisplay.err </dev/null
code=$?
[[ $code -eq 2 && $(wc -l <nodisplay.err) -eq 1 ]] ||
  fail "without a display: exit code $code: $(cat nodisplay.err)"
grep -q "no display to open a window on" nodisplay.err || fail "without a display: $(cat nodisplay.err)"
! loaded "$work"/nodisplay.ld.* | grep -i -e sdl -e velmora-window ||
  fail "a window without a display loads the window module"
echo "ok: without a display the window module is not loaded"

mkdir window
(cd window && SDL_VIDEODRIVER=dummy LD_DEBUG=files LD_DEBUG_OUTPUT="$work/window.ld" \
  timeout 120 "$velmora" --keys "$picture_keys" </dev/null) 2>window.err ||
  fail "the window run on the dummy driver failed: $(tail -5 window.err)"
loaded "$work"/window.ld.* >window.libs
grep -qx "$module" window.libs || fail "the window run did not load $module: $(cat window.libs)"
grep -q "libSDL2" window.libs || fail "the window run did not load SDL2"
python3 "$pixels" same window/plot.png headless/plot.png ||
  fail "the window run drew another picture than the headless run"
echo "ok: a window loads $module and SDL2 ($(wc -l <window.libs) libraries) and draws the same picture"

mkdir alone
cp "$velmora" alone/velmora
SDL_VIDEODRIVER=dummy alone/velmora </dev/null >/dev/null 2>alone.err
code=$?
[[ $code -eq 2 && $(wc -l <alone.err) -eq 1 ]] || fail "without its module: exit code $code: $(cat alone.err)"
grep -q "cannot load the window module: .*velmora-window.so" alone.err ||
  fail "without its module: $(cat alone.err)"
echo "ok: without its module: $(cat alone.err)"
