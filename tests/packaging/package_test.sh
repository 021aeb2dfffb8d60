#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it. cpack builds velmora_VERSION_ARCH.deb
# from this build, with its dependencies and nothing outside /usr; lintian
# finds no errors in it. Unpacked with dpkg -x into a temporary root, its
# velmora says the package's version and draws the default picture headless
# exactly as the built velmora does, and so in a window on SDL's dummy video
# driver through the package's window module (it links no SDL and finds the
# module relative to itself), and so a picture whose lines need the exact
# roots; its velmora-plot draws a figure through the package's figure module
# as the built one does, and a traced SVG figure through the package's
# vector module as the built one does; its velmora-view
# turns a picture that velmora saved into the same pixels as the built
# velmora-view, man -l renders
# a page of every program, without warnings, naming every option of its
# --help, the desktop entry starts an installed program with an installed
# icon, desktop-file-validate accepts the desktop entry, and appstreamcli
# accepts the metainfo, pedantically, with the desktop entry and icons it
# names. (The Release build's package is also checked for reproducibility and
# by lintian's every tag: release_package_check.sh.)
# Usage: package_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY, with
# VELMORA_BUILD_DIR naming the build directory (the test command sets it).
set -euo pipefail

velmora=$(realpath "$1")
view=$(realpath "$2")
build=${VELMORA_BUILD_DIR:?VELMORA_BUILD_DIR names the build directory}
pixels="$(dirname "$(realpath "$0")")/../support/png_pixels.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The keys to the completed default picture, and to saving the default
# picture in the MCGA emulation (640x480, 0.b25 in the current directory).
draw_keys='{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S4'
save_keys='x{Enter}{Enter}S4122{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}'

# --- The package -------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -20 "$work/cpack.log")"
debs=("$work"/cpack/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[[ "$(basename "$deb")" == "velmora_${version}_${arch}.deb" ]] ||
  fail "package file $(basename "$deb"), expected velmora_${version}_${arch}.deb"
[[ "$arch" == "$(dpkg --print-architecture)" ]] || fail "architecture $arch"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 zlib1g libflint-arb2 libgmp10 libcairo2; do
  [[ ",$depends" =~ ,\ ?"$library"\  ]] || fail "Depends lacks $library: $depends"
done
[[ -n "$(dpkg-deb -f "$deb" Description | tail -n +2)" ]] || fail "no long description"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"

# --- The unpacked programs ---------------------------------------------------
root="$work/root"
dpkg -x "$deb" "$root"
usr="$root/usr"
for program in velmora velmora-view velmora-plot; do
  said=$("$usr/bin/$program" --version)
  said=${said%%$'\n'*}
  [[ "$said" == "$program (velmora) $version" ]] ||
    fail "unpacked $program --version says '$said', the package $version"
done

# draws_as_built NAME KEYS: the unpacked velmora draws headless, in
# $work/NAME-unpacked/plot.png, what the built one draws in $work/NAME-built.
draws_as_built() {
  local name=$1 keys=$2 program
  for program in built unpacked; do
    local binary=$velmora
    [[ $program == unpacked ]] && binary="$usr/bin/velmora"
    mkdir "$work/$name-$program"
    (cd "$work/$name-$program" && "$binary" --headless --keys "$keys" --screenshot plot.png) ||
      fail "$program velmora cannot draw the $name picture"
  done
  python3 "$pixels" same "$work/$name-built/plot.png" "$work/$name-unpacked/plot.png" ||
    fail "unpacked velmora draws another $name picture"
}
draws_as_built draw "$draw_keys"

modules=$(find "$root" -name velmora-window.so)
[[ $(wc -w <<<"$modules") -eq 1 ]] || fail "the package holds the window module ${modules:-nowhere}"
! ldd "$usr/bin/velmora" | grep -i -e sdl -e flint || fail "unpacked velmora links SDL or FLINT"
mkdir "$work/window-unpacked"
(cd "$work/window-unpacked" && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy LD_DEBUG=files \
  LD_DEBUG_OUTPUT="$work/window.ld" timeout 120 "$usr/bin/velmora" \
  --keys "$draw_keys{shot:plot.png}1{Esc}" </dev/null) || fail "unpacked velmora cannot draw in a window"
grep -q "file=$modules .*generating link map" "$work"/window.ld.* ||
  fail "unpacked velmora did not load its own window module $modules"
python3 "$pixels" same "$work/draw-built/plot.png" "$work/window-unpacked/plot.png" ||
  fail "unpacked velmora draws another default picture in a window"

# The node of the default curve at radius 1e-7, whose lines need the exact roots.
zoom_keys='{Enter}{Enter}0.10761892890562{Enter}S20.250505246465{Enter}0.972484787135{Enter}0.0000001{Enter}S4'
draws_as_built zoom "$zoom_keys"

# velmora-plot opens its figure module from the package, and draws as built.
plot_module=$(find "$root" -name velmora-plot-figures.so)
[[ $(wc -w <<<"$plot_module") -eq 1 ]] || fail "the package holds the figure module ${plot_module:-nowhere}"
plot_args=("y^2 = x^3 - x" --size 64x64 --pixels)
"$(dirname "$velmora")/velmora-plot" "${plot_args[@]}" -o "$work/plot-built.png" || fail "built velmora-plot"
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/plot.ld" "$usr/bin/velmora-plot" "${plot_args[@]}" \
  -o "$work/plot-unpacked.png" || fail "unpacked velmora-plot cannot draw a figure"
grep -q "file=$plot_module .*generating link map" "$work"/plot.ld.* ||
  fail "unpacked velmora-plot did not load its own figure module $plot_module"
! grep -q "file=[^ ]*\(libcairo\|velmora-plot-vector\)" "$work"/plot.ld.* ||
  fail "unpacked velmora-plot loads Cairo or the vector module for a pixel figure"
python3 "$pixels" same "$work/plot-built.png" "$work/plot-unpacked.png" ||
  fail "unpacked velmora-plot draws another figure"
vector_module=$(find "$root" -name velmora-plot-vector.so)
[[ $(wc -w <<<"$vector_module") -eq 1 ]] || fail "the package holds the vector module ${vector_module:-nowhere}"
[[ $(dirname "$vector_module") == $(dirname "$plot_module") ]] || fail "the vector module is not beside the figure module"
traced_args=("y^2 = x^3 - x" --size 200x150)
"$(dirname "$velmora")/velmora-plot" "${traced_args[@]}" -o "$work/traced-built.svg" || fail "built traced figure"
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/traced.ld" "$usr/bin/velmora-plot" "${traced_args[@]}" \
  -o "$work/traced-unpacked.svg" || fail "unpacked velmora-plot cannot draw a traced figure"
grep -q "file=$vector_module .*generating link map" "$work"/traced.ld.* ||
  fail "unpacked velmora-plot did not load its own vector module $vector_module"
cmp -s "$work/traced-built.svg" "$work/traced-unpacked.svg" ||
  fail "unpacked velmora-plot traces another figure"

mkdir "$work/save"
(cd "$work/save" && "$usr/bin/velmora" --headless --keys "$save_keys") || fail "unpacked velmora cannot save"
[[ -f "$work/save/0.b25" ]] || fail "no picture saved: $(ls "$work/save")"
"$view" "$work/save/0.b25" -o "$work/save/built.png" || fail "built velmora-view"
"$usr/bin/velmora-view" "$work/save/0.b25" -o "$work/save/unpacked.png" || fail "unpacked velmora-view"
[[ "$(python3 "$pixels" size "$work/save/unpacked.png")" == 640x480 ]] || fail "picture size"
python3 "$pixels" same "$work/save/built.png" "$work/save/unpacked.png" ||
  fail "unpacked velmora-view shows the picture otherwise"

# --- Manual pages ------------------------------------------------------------
export LC_ALL=C.UTF-8 MANWIDTH=80
for program in "$usr"/bin/*; do
  name=$(basename "$program")
  page="$usr/share/man/man1/$name.1.gz"
  [[ -f "$page" ]] || fail "no manual page for $name"
  man --warnings -E UTF-8 -l "$page" >"$work/page.txt" 2>"$work/page.err" || fail "man -l $page"
  [[ ! -s "$work/page.err" ]] || fail "man warns about $name.1: $(cat "$work/page.err")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$section\$" "$work/page.txt" || fail "$name.1 has no $section section"
  done
  options=$("$program" --help | grep -o -E -- '(^|[ [])--?[a-z][a-z-]*' | grep -o -E -- '--?[a-z-]+' | sort -u)
  [[ -n "$options" ]] || fail "$name --help names no options"
  for option in $options; do
    grep -q -- "$option" "$work/page.txt" || fail "$name.1 does not name $option of --help"
  done
done

# --- Desktop entry and metainfo ----------------------------------------------
desktop="$usr/share/applications/velmora.desktop"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/desktop.log")"
[[ ! -s "$work/desktop.log" ]] || fail "desktop-file-validate warns: $(cat "$work/desktop.log")"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "desktop entry categories"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x "$usr/bin/$exec_name" ]] || fail "desktop entry starts '$exec_name', not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
icons=("$usr"/share/icons/hicolor/*/apps/"$icon".png)
[[ -f "${icons[0]}" ]] || fail "no icon $icon in hicolor"
for file in "${icons[@]}"; do
  size=$(basename "$(dirname "$(dirname "$file")")")
  [[ "$(python3 "$pixels" size "$file")" == "$size" ]] || fail "$file is not $size"
done
metainfo=("$usr"/share/metainfo/*.metainfo.xml)
appstreamcli validate-tree --pedantic --no-net "$root" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "${metainfo[@]}" || fail "metainfo has no release $version"

echo "velmora_${version}_${arch}.deb: installs and runs"
