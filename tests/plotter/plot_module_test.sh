#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora-plot's figure module, opened only when a command line needs it.
# velmora-plot links none of the libraries that study and draw the curve
# (FLINT, Arb, GMP, MPFR, Cairo, libpng); --help, -h, --version and a
# command line without arguments load neither them nor the module
# (LD_DEBUG), and say what the module says when the same answer comes from
# the whole command line (the help after an EQUATION, the version after
# --plain, the refusal of no EQUATION after --plain). A figure loads
# velmora-plot-figures.so beside the program. The pixel figure, velmora's
# screen, the report and the description load no Cairo, none of the
# libraries it brings and not the vector module, which the traced SVG, PDF
# and PNG figures alone load, with Cairo. velmora-plot copied away from its
# module still answers --help, and says in one line that it cannot load the
# module for a figure, leaving no file behind; with the figure module but
# not the vector module it draws the pixel figure and refuses a traced one
# in one line, leaving no file behind.
# Usage: plot_module_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY.
set -uo pipefail

velmora=$(realpath "$1")
plot="$(dirname "$velmora")/velmora-plot"
module="$(dirname "$velmora")/velmora-plot-figures.so"
vector_module="$(dirname "$velmora")/velmora-plot-vector.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
libraries='flint|arb|gmp|mpfr|cairo|png|velmora-plot-figures'

[[ -f "$module" ]] || fail "no figure module beside $plot"
[[ -f "$vector_module" ]] || fail "no vector module beside $plot"
linked=$(ldd "$plot" | grep -E -i "$libraries")
[[ -z "$linked" ]] || fail "velmora-plot links $linked"
echo "ok: velmora-plot links none of FLINT, Arb, GMP, MPFR, Cairo or libpng"

# loaded LOG...: the libraries that LD_DEBUG=files put in the LOGs as loaded.
loaded() { sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' "$@"; }

# early NAME EXPECTED_CODE ARGS...: velmora-plot ARGS, answered without the
# module, exits EXPECTED_CODE; its output in NAME.out and NAME.err.
early() {
  local name=$1 expected=$2
  shift 2
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name.ld" "$plot" "$@" >"$name.out" 2>"$name.err"
  local code=$?
  [[ $code -eq $expected ]] || fail "velmora-plot $*: exit code $code: $(cat "$name.err")"
  ! loaded "$work/$name".ld.* | grep -E -i "$libraries" || fail "velmora-plot $* loads the above"
}
early help 0 --help
early short_help 0 -h
early version 0 --version
early nothing 2
cmp -s help.out short_help.out || fail "-h and --help say different things"
grep -q -- "--pixels" help.out || fail "--help names no --pixels: $(head -3 help.out)"
grep -q "^velmora-plot (velmora) " version.out || fail "--version says $(head -1 version.out)"
echo "ok: --help, -h, --version and no arguments load neither the module nor its libraries"

"$plot" "y = x" --help >full_help.out || fail "velmora-plot 'y = x' --help failed"
cmp -s help.out full_help.out || fail "the help after an EQUATION is another text"
"$plot" --plain --version >full_version.out || fail "velmora-plot --plain --version failed"
cmp -s version.out full_version.out || fail "the version after --plain is another text"
"$plot" --plain >/dev/null 2>full_nothing.err
code=$?
[[ $code -eq 2 ]] || fail "velmora-plot --plain: exit code $code"
cmp -s nothing.err full_nothing.err ||
  fail "no EQUATION after --plain is refused otherwise: $(cat full_nothing.err) / $(cat nothing.err)"
echo "ok: the module answers the same when the whole command line is read"

# drawn NAME ARGS...: velmora-plot ARGS succeeds; its output in NAME.out and
# NAME.err, the libraries it loaded in NAME.libs.
drawn() {
  local name=$1
  shift
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$name.ld" "$plot" "$@" >"$name.out" 2>"$name.err" ||
    fail "velmora-plot $*: $(cat "$name.err")"
  loaded "$work/$name".ld.* >"$name.libs"
}

drawn figure "y^2 = x^3 - x" --size 64x64 --pixels -o figure.png
grep -qx "$module" figure.libs || fail "the figure did not load $module: $(cat figure.libs)"
grep -q "libflint" figure.libs || fail "the figure did not load FLINT"
[[ -s figure.png ]] || fail "no figure written"
echo "ok: a figure loads $module and FLINT ($(wc -l <figure.libs) libraries)"

# Cairo, the libraries that only Cairo brings, and the vector module.
cairo_libraries='cairo|pixman|fontconfig|freetype|png|xcb|X11|Xrender|Xext|expat|brotli|velmora-plot-vector'
# cairo_free NAME ARGS...: velmora-plot ARGS succeeds without loading any of them.
cairo_free() {
  local name=$1
  drawn "$@"
  shift
  grep -qx "$module" "$name.libs" || fail "velmora-plot $* did not load $module"
  ! grep -E "$cairo_libraries" "$name.libs" || fail "velmora-plot $* loads the above"
}
cp figure.libs pixels.libs
! grep -E "$cairo_libraries" pixels.libs || fail "the pixel figure loads the above"
cairo_free screen "y^2 = x^3 - x" --screen ega -o screen.png
cairo_free report "y^2 = x^3 - x" --report
cairo_free describe "y^2 = x^3 - x" --describe
[[ -s screen.png && -s report.out && -s describe.out ]] || fail "the screen, report or description is empty"
echo "ok: the pixel figure, the screen, the report and the description load no Cairo"

# traced NAME ARGS...: velmora-plot ARGS writes a traced figure, loading the
# vector module beside the program and Cairo.
traced() {
  local name=$1
  drawn "$@"
  shift
  grep -qx "$vector_module" "$name.libs" || fail "velmora-plot $* did not load $vector_module"
  grep -q "libcairo" "$name.libs" || fail "velmora-plot $* did not load Cairo"
}
traced svg "y^2 = x^3 - x" --size 200x150 -o traced.svg
grep -q "<svg" traced.svg && grep -q "<path" traced.svg || fail "the SVG holds no curve: $(head -c 200 traced.svg)"
traced png "y^2 = x^3 - x" --size 200x150 -o traced.png
[[ $(head -c 8 traced.png | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "traced.png is no PNG"
traced pdf "y^2 = x^3 - x" --size 200x150 -o traced.pdf --report
[[ $(head -c 5 traced.pdf) == %PDF- ]] || fail "traced.pdf is no PDF"
cmp -s pdf.out report.out || fail "the report after a traced figure is another text"
echo "ok: the traced SVG, PNG and PDF figures load $vector_module and Cairo"

mkdir alone
cp "$plot" alone/velmora-plot
alone/velmora-plot --help >alone_help.out || fail "velmora-plot without its module cannot say --help"
cmp -s help.out alone_help.out || fail "velmora-plot without its module says another --help"
(cd alone && ./velmora-plot "y = x" --size 64x64 --pixels -o figure.png) >/dev/null 2>alone.err
code=$?
[[ $code -eq 1 && $(wc -l <alone.err) -eq 1 ]] || fail "without its module: exit code $code: $(cat alone.err)"
grep -q "^velmora-plot: cannot load the figure module: .*velmora-plot-figures.so" alone.err ||
  fail "without its module: $(cat alone.err)"
[[ ! -e alone/figure.png ]] || fail "without its module a figure was written"
echo "ok: without its figure module: $(cat alone.err)"

mkdir partial
cp "$plot" "$module" partial/
(cd partial && ./velmora-plot "y = x" --size 64x64 --pixels -o figure.png) ||
  fail "without the vector module velmora-plot cannot draw the pixel figure"
[[ -s partial/figure.png ]] || fail "without the vector module no pixel figure written"
(cd partial && ./velmora-plot "y = x" --size 64x64 -o figure.svg) >/dev/null 2>partial.err
code=$?
[[ $code -eq 1 && $(wc -l <partial.err) -eq 1 ]] ||
  fail "without the vector module: exit code $code: $(cat partial.err)"
grep -q "^velmora-plot: cannot load the vector module: .*velmora-plot-vector.so" partial.err ||
  fail "without the vector module: $(cat partial.err)"
[[ ! -e partial/figure.svg ]] || fail "without the vector module a traced figure was written"
echo "ok: without its vector module: the pixel figure, and $(cat partial.err)"
