#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# velmora on a fresh Debian 12, in two throw-away chroots of a minimal
# (debootstrap --variant=minbase) system. In the first, ./build-and-run.sh of
# the committed files installs the packages of tools/install-packages.sh run
# and nothing else (the installed packages are the minimal system's plus
# what apt-get install --no-install-recommends of that list brings), builds
# velmora and draws the default picture headless into a PNG. In the second,
# apt installs the Release build's Debian package, every program of it
# answers --version with the package's version, and apt-get purge leaves no
# file of the package behind. The test command runs this after the Release
# package checks; CTest does not (it needs root and the network).
#
# The mirror is the one of this machine's apt sources that serves the suite.
# The minimal system is kept as a tarball, and apt's downloaded packages in a
# folder, in VELMORA_TEST_CACHE (default /var/cache/velmora-test), so that
# later runs only unpack. VELMORA_JOBS sets the build's parallel jobs.
# Exit code 77 (skipped) when the archive cannot be reached.
# Usage: fresh_debian_check.sh BUILD_DIR (the Release build, e.g. build-release)
set -euo pipefail

build=$(realpath "$1")
source=$(cd "$(dirname "$(realpath "$0")")/../.." && pwd)
jobs=${VELMORA_JOBS:-$(nproc)}
suite=bookworm
arch=$(dpkg --print-architecture)
cache=${VELMORA_TEST_CACHE:-/var/cache/velmora-test}
base_tar="$cache/debian-12-minbase-$arch.tar"
archives="$cache/debian-12-$arch-archives"
keys='{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S{shot:plot.png}1{Esc}'
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*"
  exit 1
}
[[ $(id -u) -eq 0 ]] || fail "debootstrap and chroot need root"

# Every mount point made below, innermost last, so that the exit trap can
# unmount them in reverse order whatever failed. The work folder is removed
# only when nothing is mounted inside it any more.
mounts=()
work=$(mktemp -d "${TMPDIR:-/var/tmp}/velmora-fresh.XXXXXX")
cleanup() {
  local i busy=0
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "${mounts[i]}"; then
      umount "${mounts[i]}" || umount -l "${mounts[i]}" || busy=1
    fi
  done
  if [[ $busy -eq 0 ]]; then
    rm -rf --one-file-system "$work"
  else
    echo "could not unmount everything under $work; left in place" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The first URI of the host's apt sources (one-line or deb822) that lists the
# suite itself (not -updates or -security).
mirror=$(
  {
    cat /etc/apt/sources.list 2>/dev/null || true
    cat /etc/apt/sources.list.d/*.list 2>/dev/null || true
  } | awk -v suite="$suite" '
    $1 == "deb" {
      i = 2
      if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      if ($(i + 1) == suite) { print $i; exit }
    }'
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    awk -v suite="$suite" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && uris != "") {
          split(uris, u, " "); print u[1]
        }
        types = suites = uris = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" { $1 = ""; types = $0 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      tolower($1) == "uris:" { $1 = ""; uris = $0 }
      END { flush() }' "$file"
  done
)
mirror=$(head -n 1 <<<"$mirror")
[[ -n "$mirror" ]] || fail "no apt source of this machine serves $suite"
mirror=${mirror%/}

if ! /usr/lib/apt/apt-helper download-file "$mirror/dists/$suite/InRelease" "$work/InRelease" \
  >"$work/reach.log" 2>&1; then
  echo "SKIP: the Debian archive $mirror cannot be reached: $(tail -1 "$work/reach.log")"
  exit 77
fi

# --- The minimal system, made once -------------------------------------------
mkdir -p "$cache" "$archives/partial"
if [[ ! -f "$base_tar" ]]; then
  if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap \
      </dev/null >"$work/debootstrap-install.log" 2>&1 ||
      fail "installing debootstrap: $(tail -5 "$work/debootstrap-install.log")"
  fi
  echo "Making the minimal Debian 12 ($arch) from $mirror"
  mkdir "$work/base"
  debootstrap --variant=minbase --arch="$arch" --cache-dir="$archives" "$suite" "$work/base" \
    "$mirror" >"$work/debootstrap.log" 2>&1 ||
    fail "debootstrap: $(tail -20 "$work/debootstrap.log")"
  # apt's lists are fetched fresh by every run: the mirror moves on.
  rm -rf "$work/base/var/lib/apt/lists/"* "$work/base/var/cache/apt/archives/"*.deb
  tar -C "$work/base" --numeric-owner -cf "$base_tar.tmp" .
  mv "$base_tar.tmp" "$base_tar"
  rm -rf --one-file-system "$work/base"
fi

# Unpacks a fresh copy of the minimal system into $work/NAME, mounts /proc,
# /dev and the package cache in it, and gives it name resolution and a
# policy-rc.d that starts no service.
fresh_root() {
  local root="$work/$1"
  mkdir "$root"
  tar -C "$root" --numeric-owner -xf "$base_tar"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  mounts+=("$root/proc")
  mount -t proc proc "$root/proc"
  mounts+=("$root/dev")
  mount --bind /dev "$root/dev"
  mounts+=("$root/var/cache/apt/archives")
  mount --bind "$archives" "$root/var/cache/apt/archives"
}

# Runs the shell command $2 as root inside the chroot $work/$1, with a clean
# environment and no standard input. nproc there says VELMORA_JOBS.
in_root() {
  chroot "$work/$1" /usr/bin/env -i HOME=/root LC_ALL=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive OMP_NUM_THREADS="$jobs" /bin/bash -c "$2" </dev/null
}

installed() { in_root "$1" "dpkg-query -W -f='\${db:Status-Abbrev} \${Package}\n'" | awk '$1 == "ii" {print $2}' | sort; }

# --- Building and drawing on a fresh system ----------------------------------
start=$SECONDS
fresh_root build
mkdir "$work/build/root/velmora"
git -C "$source" archive HEAD | tar -x -C "$work/build/root/velmora"
installed build >"$work/minbase.txt"
# What the run list brings, as apt would install it there: its own
# simulation on the same lists, before build-and-run.sh runs.
in_root build 'apt-get update -qq' >"$work/update.log" 2>&1 || fail "apt-get update: $(cat "$work/update.log")"
run_list=$(grep -v -e '^#' -e '^$' "$source/tools/debian-packages.txt" | tr '\n' ' ')
in_root build "apt-get install -s --no-install-recommends $run_list" >"$work/simulate.log" 2>&1 ||
  fail "apt-get install -s of the run list: $(tail -20 "$work/simulate.log")"
{
  cat "$work/minbase.txt"
  awk '$1 == "Inst" {print $2}' "$work/simulate.log"
} | sort -u >"$work/expected.txt"
in_root build "cd /root/velmora && ./build-and-run.sh --headless --keys '$keys' --screenshot /tmp/x.png" \
  >"$work/build-and-run.log" 2>&1 || fail "./build-and-run.sh: $(tail -30 "$work/build-and-run.log")"
for png in "$work/build/tmp/x.png" "$work/build/root/velmora/plot.png"; do
  [[ "$(head -c 8 "$png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] ||
    fail "build-and-run.sh wrote no PNG ${png#"$work/build"}"
done
installed build >"$work/installed.txt"
extra=$(comm -13 "$work/expected.txt" "$work/installed.txt" | tr '\n' ' ')
missing=$(comm -23 "$work/expected.txt" "$work/installed.txt" | tr '\n' ' ')
[[ -z "$extra" ]] || fail "build-and-run.sh installed packages beyond the run list's: $extra"
[[ -z "$missing" ]] || fail "packages the run list brings were not installed: $missing"
echo "build-and-run.sh on a fresh Debian 12 drew the default picture with" \
  "$(comm -13 "$work/minbase.txt" "$work/installed.txt" | wc -l) packages added to" \
  "$(wc -l <"$work/minbase.txt") of minbase, those of the run list ($((SECONDS - start)) s)"

# --- The Debian package installed, run and purged ----------------------------
start=$SECONDS
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -20 "$work/cpack.log")"
debs=("$work"/cpack/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
version=$(dpkg-deb -f "${debs[0]}" Version)
fresh_root package
cp "${debs[0]}" "$work/package/tmp/"
in_root package "apt-get update -qq && apt-get install -y -q --no-install-recommends /tmp/$(basename "${debs[0]}")" \
  >"$work/install.log" 2>&1 || fail "apt-get install of the package: $(tail -20 "$work/install.log")"
in_root package 'dpkg -L velmora' >"$work/files.txt"
programs=$(grep '^/usr/bin/.' "$work/files.txt" || true)
[[ -n "$programs" ]] || fail "the package installs no program"
# Every program of the package answers --version with its version.
for program in $programs; do
  answer=$(in_root package "$program --version" 2>&1) || fail "$program --version: $answer"
  [[ "$answer" == *"$version"* ]] || fail "$program --version says '$answer', the package is $version"
done
in_root package 'apt-get purge -y -q velmora' >"$work/purge.log" 2>&1 ||
  fail "apt-get purge velmora: $(tail -20 "$work/purge.log")"
# Gone: dpkg knows no velmora, or knows it only as not installed.
status=$(in_root package "dpkg-query -W -f='\${db:Status-Abbrev}' velmora" 2>/dev/null || true)
[[ -z "$status" || "${status:1:1}" == n ]] ||
  fail "dpkg -l velmora after the purge: $(in_root package 'dpkg -l velmora' 2>&1 | tail -1)"
# Folders the package shares with others stay; its files and its own
# (now empty, unowned) folders must not.
left=()
while read -r path; do
  [[ -e "$work/package$path" || -L "$work/package$path" ]] || continue
  if [[ -d "$work/package$path" && ! -L "$work/package$path" ]]; then
    [[ -z "$(ls -A "$work/package$path")" ]] || continue
    in_root package "dpkg -S '$path'" >/dev/null 2>&1 && continue
  fi
  left+=("$path")
done <"$work/files.txt"
[[ ${#left[@]} -eq 0 ]] || fail "apt-get purge velmora left behind: ${left[*]}"
echo "$(basename "${debs[0]}") installs with apt on a fresh Debian 12, its programs" \
  "($(tr '\n' ' ' <<<"$programs" | sed 's| $||')) say $version, and the purge leaves nothing" \
  "($((SECONDS - start)) s)"
