#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files that cannot be written, through the real programs: velmora's
# --screenshot and --text-dump, a key script's {shot:} and {text:}, print
# screen's print-NNNN.png, velmora-view -o and velmora-plot -o. Each failure
# is one line on standard error with the reason, and the failure exit code.
#  - A device in the place of the file (a private device node that refuses
#    every byte, as /dev/full does): the node is still there, the same device.
#  - A full disk (a small tmpfs filled to the last block): an old file under
#    the name is left byte for byte as it was, a new name is not created (no
#    empty or partial file), and no temporary file is left.
# The test re-runs itself in a mount namespace of its own (unshare), where
# the tmpfs is mounted, so nothing outside sees it and it goes with the test.
# Usage: written_files_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY. Exit 77
# (skipped), with the reason, when it does not run as root (only root may
# make a device node and mount a tmpfs), or after the device part when no
# tmpfs can be mounted.
set -uo pipefail

[[ $(id -u) -eq 0 ]] || { echo "SKIP: making a device node and mounting a tmpfs need root"; exit 77; }
if [[ -z ${VELMORA_PRIVATE_MOUNTS:-} ]]; then
  if probe=$(unshare --mount --propagation private true 2>&1); then
    VELMORA_PRIVATE_MOUNTS=yes exec unshare --mount --propagation private bash "$0" "$@"
  fi
  export VELMORA_PRIVATE_MOUNTS="no mount namespace of our own: $probe"
fi

velmora=$(realpath "$1")
view=$(realpath "$2")
plot="$(dirname "$velmora")/velmora-plot"
work=$(mktemp -d)
trap 'cd / && umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The MCGA emulation's default picture saved as 0.b25, for velmora-view.
save_keys='x{Enter}{Enter}S4122{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}'
(cd "$work" && "$velmora" --headless --keys "$save_keys") || fail "velmora cannot save"
[[ -f "$work/0.b25" ]] || fail "no picture saved: $(ls "$work")"
picture="$work/0.b25"

# refused WHAT EXIT_CODE REASON COMMAND...: runs the command and checks
# that it fails with one line that gives REASON, and that the directory it
# runs in holds the same names as before.
refused() {
  local what=$1 code=$2 reason=$3
  shift 3
  local before after got
  before=$(ls -A | sort | tr '\n' ' ')
  "$@" >"$work/out.txt" 2>"$work/err.txt"
  got=$?
  [[ $got -eq $code ]] || fail "$what: exit code $got, expected $code: $(cat "$work/err.txt")"
  [[ $(wc -l <"$work/err.txt") -eq 1 ]] || fail "$what: not one line: $(cat "$work/err.txt")"
  grep -qF "$reason" "$work/err.txt" || fail "$what: says $(cat "$work/err.txt")"
  after=$(ls -A | sort | tr '\n' ' ')
  [[ "$after" == "$before" ]] || fail "$what: the directory held '$before', now '$after'"
}

# --- A device node in the place of the file ---------------------------------
mkdir "$work/devices"
cd "$work/devices" || exit 1
mknod full c 1 7 2>"$work/mknod.err" || fail "root cannot make a device node: $(cat "$work/mknod.err")"
device="$work/devices/full"
on_device() {
  refused "$@"
  [[ -c "$device" && "$(stat -c '%t %T' "$device")" == "1 7" ]] ||
    fail "$1: the device node is gone or changed: $(ls -l "$work/devices")"
  echo "ok: $1, to a device node"
}
no_room="$device: No space left on device"
on_device "velmora --screenshot" 2 "$no_room" \
  "$velmora" --headless --keys '{Enter}' --screenshot "$device"
on_device "velmora --text-dump" 2 "$no_room" "$velmora" --headless --keys '{Enter}' --text-dump "$device"
on_device "a key script's {shot:}" 2 "$no_room" "$velmora" --headless --keys "{shot:$device}{Enter}"
on_device "a key script's {text:}" 2 "$no_room" "$velmora" --headless --keys "{text:$device}{Enter}"
on_device "velmora-view -o" 1 "$no_room" "$view" "$picture" -o "$device"
on_device "velmora-plot -o" 1 "$no_room" "$plot" "y^2 = x^3 - x" --pixels --size 64x64 -o "$device"

# --- A full disk -------------------------------------------------------------
[[ $VELMORA_PRIVATE_MOUNTS == yes ]] || { echo "SKIP: the full disk: $VELMORA_PRIVATE_MOUNTS"; exit 77; }
disk="$work/disk"
mkdir "$disk"
mounted=$(mount -t tmpfs -o size=256k,mode=0755 velmora-full "$disk" 2>&1) ||
  { echo "SKIP: the full disk: cannot mount a tmpfs: $mounted"; exit 77; }
cd "$disk" || exit 1
printf 'the old picture' >old.png
printf 'the old text' >old.txt
dd if=/dev/zero of=filler bs=4k >/dev/null 2>&1
[[ $(df --output=avail . | tail -1) -eq 0 ]] || fail "the tmpfs did not fill: $(df .)"
# on_full_disk WHAT EXIT_CODE FILE COMMAND...: FILE is what the command writes.
on_full_disk() {
  local what=$1 code=$2 file=$3
  shift 3
  local old=""
  [[ -e "$file" ]] && old=$(cat "$file")
  refused "$what" "$code" "No space left on device" "$@"
  [[ -z "$old" || "$(cat "$file")" == "$old" ]] || fail "$what: $file changed"
  echo "ok: $what, on a full disk"
}
on_full_disk "velmora --screenshot over an old file" 2 old.png \
  "$velmora" --headless --keys '{Enter}' --screenshot old.png
on_full_disk "velmora --screenshot to a new name" 2 new.png \
  "$velmora" --headless --keys '{Enter}' --screenshot new.png
on_full_disk "velmora --text-dump over an old file" 2 old.txt \
  "$velmora" --headless --keys '{Enter}' --text-dump old.txt
on_full_disk "velmora --text-dump to a new name" 2 new.txt \
  "$velmora" --headless --keys '{Enter}' --text-dump new.txt
on_full_disk "a key script's {shot:}" 2 old.png "$velmora" --headless --keys '{shot:old.png}{Enter}'
on_full_disk "a key script's {text:}" 2 new.txt "$velmora" --headless --keys '{text:new.txt}{Enter}'
# Print screen in the plot menu (3), then back to the options menu and out;
# the program goes on after a failed print.
on_full_disk "print screen" 0 print-0001.png \
  "$velmora" --headless --keys '{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S31{Esc}'
on_full_disk "velmora-view -o over an old file" 1 old.png "$view" "$picture" -o old.png
on_full_disk "velmora-view -o to a new name" 1 new.png "$view" "$picture" -o new.png
on_full_disk "velmora-plot -o over an old file" 1 old.png \
  "$plot" "y^2 = x^3 - x" --pixels --size 64x64 -o old.png
