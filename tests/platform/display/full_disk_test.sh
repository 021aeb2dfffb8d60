#!/usr/bin/env bash
# A full disk: on a small tmpfs filled to the last block, each file the
# programs write fails with one line on standard error and the failure exit
# code, an old file under the name is left byte for byte as it was, a new
# name is not created (no empty or partial file), and no temporary file is
# left: velmora's --screenshot and --text-dump, a key script's {shot:} and
# {text:}, print screen's print-NNNN.png, velmora-view -o, velmora-plot -o.
# The tmpfs is mounted in a mount namespace of the test's own (unshare), so
# nothing outside sees it and it goes with the test.
# Usage: full_disk_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY. Exit 77
# (skipped) when the test cannot mount a tmpfs (it must run as root, with
# unshare allowed).
set -uo pipefail

if [[ ${VELMORA_IN_PRIVATE_MOUNTS:-} != 1 ]]; then
  [[ $(id -u) -eq 0 ]] || { echo "SKIP: mounting a tmpfs needs root"; exit 77; }
  command -v unshare >/dev/null || { echo "SKIP: unshare (util-linux) is not installed"; exit 77; }
  probe=$(unshare --mount --propagation private true 2>&1) ||
    { echo "SKIP: no mount namespace of our own: $probe"; exit 77; }
  VELMORA_IN_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

velmora=$(realpath "$1")
view=$(realpath "$2")
plot="$(dirname "$velmora")/tools/velmora-plot"
work=$(mktemp -d)
trap 'cd / && umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The MCGA emulation's default picture saved as 0.b25, for velmora-view.
save_keys='x{Enter}{Enter}S4122{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}'
(cd "$work" && "$velmora" --headless --keys "$save_keys") || fail "velmora cannot save"
[[ -f "$work/0.b25" ]] || fail "no picture saved: $(ls "$work")"

disk="$work/disk"
mkdir "$disk"
mounted=$(mount -t tmpfs -o size=256k,mode=0755 velmora-full "$disk" 2>&1) ||
  { echo "SKIP: cannot mount a tmpfs: $mounted"; exit 77; }
printf 'the old picture' >"$disk/old.png"
printf 'the old text' >"$disk/old.txt"
dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1
[[ $(df --output=avail "$disk" | tail -1) -eq 0 ]] || fail "the tmpfs did not fill: $(df "$disk")"
before=$(cd "$disk" && ls -A | sort | tr '\n' ' ')
cd "$disk" || exit 1

# refused WHAT EXIT_CODE FILE COMMAND...: runs the command, which writes
# FILE on the full disk, and checks how it fails and what it leaves.
refused() {
  local what=$1 code=$2 file=$3
  shift 3
  local old=""
  [[ -e "$file" ]] && old=$(cat "$file")
  "$@" >"$work/out.txt" 2>"$work/err.txt"
  local got=$?
  [[ $got -eq $code ]] || fail "$what: exit code $got, expected $code: $(cat "$work/err.txt")"
  [[ $(wc -l <"$work/err.txt") -eq 1 ]] || fail "$what: not one line: $(cat "$work/err.txt")"
  grep -q "No space left on device" "$work/err.txt" || fail "$what: says $(cat "$work/err.txt")"
  if [[ -n "$old" ]]; then
    [[ "$(cat "$file")" == "$old" ]] || fail "$what: $file changed"
  fi
  local after
  after=$(ls -A | sort | tr '\n' ' ')
  [[ "$after" == "$before" ]] || fail "$what: the directory held '$before', now '$after'"
  echo "ok: $what"
}

refused "velmora --screenshot over an old file" 2 old.png \
  "$velmora" --headless --keys '{Enter}' --screenshot old.png
refused "velmora --screenshot to a new name" 2 new.png \
  "$velmora" --headless --keys '{Enter}' --screenshot new.png
refused "velmora --text-dump over an old file" 2 old.txt \
  "$velmora" --headless --keys '{Enter}' --text-dump old.txt
refused "velmora --text-dump to a new name" 2 new.txt \
  "$velmora" --headless --keys '{Enter}' --text-dump new.txt
refused "a key script's {shot:}" 2 old.png "$velmora" --headless --keys '{shot:old.png}{Enter}'
refused "a key script's {text:}" 2 new.txt "$velmora" --headless --keys '{text:new.txt}{Enter}'
# Print screen in the plot menu (3), then back to the options menu and out.
refused "print screen" 0 print-0001.png \
  "$velmora" --headless --keys '{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S31{Esc}'
refused "velmora-view -o over an old file" 1 old.png "$view" "$work/0.b25" -o old.png
refused "velmora-view -o to a new name" 1 new.png "$view" "$work/0.b25" -o new.png
refused "velmora-plot -o over an old file" 1 old.png "$plot" "y^2 = x^3 - x" --size 64x64 -o old.png
