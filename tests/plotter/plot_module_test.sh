#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora-plot's figure module, opened only when a command line needs it.
# velmora-plot links none of the libraries that study and draw the curve
# (FLINT, Arb, GMP, MPFR, Cairo, libpng); --help, -h, --version and a
# command line without arguments load neither them nor the module
# (LD_DEBUG), and say what the module says when the same answer comes from
# the whole command line (the help after an EQUATION, the version after
# --plain, the refusal of no EQUATION after --plain). A figure loads
# velmora-plot-figures.so beside the program. velmora-plot copied away from
# its module still answers --help, and says in one line that it cannot load
# the module for a figure, leaving no file behind.
# Usage: plot_module_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY.
set -uo pipefail

velmora=$(realpath "$1")
plot="$(dirname "$velmora")/velmora-plot"
module="$(dirname "$velmora")/velmora-plot-figures.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
libraries='flint|arb|gmp|mpfr|cairo|png|velmora-plot-figures'

[[ -f "$module" ]] || fail "no figure module beside $plot"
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

LD_DEBUG=files LD_DEBUG_OUTPUT="$work/figure.ld" "$plot" "y^2 = x^3 - x" --size 64x64 --pixels \
  -o figure.png || fail "velmora-plot cannot draw a figure"
loaded "$work"/figure.ld.* >figure.libs
grep -qx "$module" figure.libs || fail "the figure did not load $module: $(cat figure.libs)"
grep -q "libflint" figure.libs || fail "the figure did not load FLINT"
[[ -s figure.png ]] || fail "no figure written"
echo "ok: a figure loads $module and FLINT ($(wc -l <figure.libs) libraries)"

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
