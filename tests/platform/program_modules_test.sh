#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora's window module, opened only when a run needs it. velmora,
# velmora-view and velmora-plot do not link SDL2, velmora does not link
# FLINT, Arb or GMP; the
# headless default picture loads none of them (LD_DEBUG), nor does a window
# asked for with no display to open it on. A window on SDL's dummy video
# driver (asked for by name, so no X server is needed) loads SDL2 through
# velmora-window.so beside the program and draws the default picture as the
# headless run does; a picture whose lines need the exact roots (the node of
# the default curve at radius 1e-7) loads no library more than the default
# picture and draws the plot that velmora-plot draws of it. velmora copied
# away from its module says in one line that it cannot load it.
# Usage: program_modules_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY.
set -uo pipefail

velmora=$(realpath "$1")
view=$(realpath "$2")
plot="$(dirname "$velmora")/velmora-plot"
module="$(dirname "$velmora")/velmora-window.so"
support="$(dirname "$(realpath "$0")")/../support"
pixels="$support/png_pixels.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# Libraries that SDL loads keep allocations to the end of the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
picture_keys='{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S{shot:plot.png}1{Esc}'

[[ -f "$module" ]] || fail "no window module beside $velmora"
for program in "$velmora" "$view" "$plot"; do
  linked=$(ldd "$program" | grep -i sdl)
  [[ -z "$linked" ]] || fail "$(basename "$program") links SDL: $linked"
done
linked=$(ldd "$velmora" | grep -i -e flint -e arb -e gmp)
[[ -z "$linked" ]] || fail "velmora links $linked"
echo "ok: no program links SDL2, velmora links no FLINT, Arb or GMP"

# loaded LOG...: the libraries that LD_DEBUG=files put in the LOGs as loaded.
loaded() { sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' "$@"; }

mkdir headless
(cd headless && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/headless.ld" \
  "$velmora" --headless --keys "$picture_keys") || fail "the headless run failed"
loaded "$work"/headless.ld.* >headless.libs
[[ -s headless.libs ]] || fail "LD_DEBUG shows no library loaded"
! grep -i -e sdl -e velmora- -e flint -e arb headless.libs || fail "the headless run loads a module"
echo "ok: a headless run loads $(wc -l <headless.libs) libraries, no module, none of SDL or FLINT"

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

# The node of the default curve with this constant, at radius 1e-7.
node_constant=0.10761892890562 node_x=0.250505246465 node_y=0.972484787135 radius=0.0000001
zoom_keys="{Enter}{Enter}$node_constant{Enter}S2$node_x{Enter}$node_y{Enter}$radius{Enter}S4{shot:zoom.png}1{Esc}"
mkdir zoom
(cd zoom && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/zoom.ld" "$velmora" --headless --keys "$zoom_keys") ||
  fail "the zoom into the node failed"
loaded "$work"/zoom.ld.* >zoom.libs
more=$(sort zoom.libs | comm -23 - <(sort headless.libs))
[[ -z "$more" ]] || fail "the zoom loads more libraries than the default picture: $more"
"$plot" "x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + $node_constant" --screen vga --plain \
  --centre "$node_x,$node_y" --radius "$radius" -o zoom/plot.png || fail "velmora-plot cannot draw the zoom"
# The plot frame, right of the side menu (which velmora-plot leaves out).
python3 - "$support" zoom/zoom.png zoom/plot.png <<'PYTHON' || fail "the zoom differs from velmora-plot's"
import sys
sys.path.insert(0, sys.argv[1])
import png_pixels
(w, h, shot), (pw, ph, plot) = png_pixels.decode(sys.argv[2]), png_pixels.decode(sys.argv[3])
if (w, h) != (pw, ph):
    sys.exit(f"{w}x{h} and {pw}x{ph}")
differ = [(x, y) for y in range(h) for x in range(160, w) if shot[y][x] != plot[y][x]]
if differ:
    sys.exit(f"{len(differ)} pixels of the plot frame differ, the first at {differ[0]}")
PYTHON
echo "ok: the zoom into the node loads no more libraries, and draws velmora-plot's plot"

mkdir alone
cp "$velmora" alone/velmora
SDL_VIDEODRIVER=dummy alone/velmora </dev/null >/dev/null 2>alone.err
code=$?
[[ $code -eq 2 && $(wc -l <alone.err) -eq 1 ]] || fail "without its module: exit code $code: $(cat alone.err)"
grep -q "cannot load the window module: .*velmora-window.so" alone.err ||
  fail "without its module: $(cat alone.err)"
echo "ok: without its window module: $(cat alone.err)"
