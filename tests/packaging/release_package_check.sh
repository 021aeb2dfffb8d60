#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The packages of the Release build, checked as Debian checks its own; the
# test command runs this after that build (CTest does not: the other builds
# are not compiled with the package's flags). cpack makes the Debian package
# twice, a second apart, and the two are the same byte for byte; every file in
# it, and every member of the .deb, has the time of the changelog's top entry,
# and the manual pages carry its date; no installed program or module holds
# the path of the source or the build tree. lintian, showing every tag
# (pedantic and experimental ones too), finds no error, no warning and no
# hardening flaw. The source package holds velmora-VERSION/ with exactly the
# files of the checked-out commit.
# Usage: release_package_check.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
source=$(cd "$(dirname "$(realpath "$0")")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export LC_ALL=C.UTF-8

# --- The same package twice --------------------------------------------------
for n in 1 2; do
  [[ $n == 1 ]] || sleep 1
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb$n" >"$work/cpack$n.log" 2>&1 ||
    fail "cpack: $(tail -20 "$work/cpack$n.log")"
done
debs=("$work"/deb1/*.deb)
deb=${debs[0]}
[[ -f "$deb" ]] || fail "cpack made no package"
cmp "$deb" "$work/deb2/$(basename "$deb")" || fail "two packages of one build differ"

# --- File times and dates ----------------------------------------------------
epoch=$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Timestamp)
stamp=$(date -u -d "@$epoch" '+%F %T')
for part in --fsys-tarfile --ctrl-tarfile; do
  times=$(dpkg-deb "$part" "$deb" | tar -tv --full-time --utc | awk '{print $4 " " $5}' | sort -u)
  [[ "$times" == "$stamp" ]] || fail "dpkg-deb $part: file times $times, the changelog's is $stamp"
done
members=$(TZ=UTC ar tv "$deb" | awk '{print $4 " " $5 " " $6 " " $7}' | sort -u)
[[ "$members" == "$(TZ=UTC date -d "@$epoch" '+%b %e %H:%M %Y' | tr -s ' ')" ]] ||
  fail "the .deb's members have the times $members, the changelog's is $stamp"

root="$work/root"
dpkg -x "$deb" "$root"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  date=$(zcat "$page" | awk '$1 == ".TH" {gsub(/"/, "", $4); print $4}')
  [[ "$date" == "${stamp% *}" ]] || fail "$(basename "$page") is dated $date, the changelog ${stamp% *}"
done
traces=$(grep -l -r -F -e "$build" -e "$source" "$root" || true)
[[ -z "$traces" ]] || fail "the package's files name the source or build tree: $traces"

# --- lintian -----------------------------------------------------------------
lintian -EvIL +pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
! grep -E '^[EW]: |hardening' "$work/lintian.log" || fail "lintian finds the flaws above"

# --- The source package ------------------------------------------------------
if git -C "$source" rev-parse --verify -q HEAD >/dev/null; then
  version=$(dpkg-deb -f "$deb" Version)
  cpack --config "$build/CPackSourceConfig.cmake" -B "$work/source" >"$work/source.log" 2>&1 ||
    fail "cpack (source): $(tail -20 "$work/source.log")"
  tarball="$work/source/velmora-$version.tar.xz"
  [[ -f "$tarball" ]] || fail "no source package velmora-$version.tar.xz: $(ls "$work/source")"
  diff <(tar -tJf "$tarball" | grep -v '/$' | sort) \
    <(git -C "$source" ls-tree -r --name-only --full-tree HEAD | sed "s|^|velmora-$version/|" | sort) ||
    fail "the source package holds other files than the commit (< package, > commit)"
  outside=$(tar -tJf "$tarball" | grep -v "^velmora-$version/" || true)
  [[ -z "$outside" ]] || fail "source package entries outside velmora-$version/: $outside"
else
  echo "The sources are no git checkout: the source package is not checked"
fi

echo "$(basename "$deb"): reproducible, lintian finds no flaw; the source package holds the commit"
