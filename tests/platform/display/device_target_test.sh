#!/usr/bin/env bash
# A device in the place of a file: each file the programs write (velmora's
# --screenshot and --text-dump, a key script's {shot:} and {text:},
# velmora-view -o and velmora-plot -o), given a private device node that
# refuses every byte as /dev/full does, fails with one line on standard error
# that names the path and the reason and the program's failure exit code,
# and the device node is still there, the same device.
# Usage: device_target_test.sh VELMORA_BINARY VELMORA_VIEW_BINARY. Exit 77
# (skipped) when no device node can be made here (only root may make one).
set -uo pipefail

velmora=$(realpath "$1")
view=$(realpath "$2")
plot="$(dirname "$velmora")/tools/velmora-plot"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# The MCGA emulation's default picture saved as 0.b25, for velmora-view.
save_keys='x{Enter}{Enter}S4122{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}'
"$velmora" --headless --keys "$save_keys" || fail "velmora cannot save the picture for velmora-view"
[[ -f 0.b25 ]] || fail "no picture saved: $(ls)"

mknod full c 1 7 2>mknod.err || { echo "SKIP: cannot make a device node: $(cat mknod.err)"; exit 77; }
device="$work/full"

# refused WHAT EXIT_CODE COMMAND...: runs the command, which writes to the
# device node, and checks how it fails and that the node is left as it was.
refused() {
  local what=$1 code=$2
  shift 2
  "$@" >out.txt 2>err.txt
  local got=$?
  [[ $got -eq $code ]] || fail "$what: exit code $got, expected $code: $(cat err.txt)"
  [[ $(wc -l <err.txt) -eq 1 ]] || fail "$what: not one line on standard error: $(cat err.txt)"
  grep -qF "$device: No space left on device" err.txt || fail "$what: says $(cat err.txt)"
  [[ -c "$device" && "$(stat -c '%t %T' "$device")" == "1 7" ]] ||
    fail "$what: the device node is gone or changed: $(ls -l "$work")"
  echo "ok: $what"
}

refused "velmora --screenshot" 2 "$velmora" --headless --keys '{Enter}' --screenshot "$device"
refused "velmora --text-dump" 2 "$velmora" --headless --keys '{Enter}' --text-dump "$device"
refused "a key script's {shot:}" 2 "$velmora" --headless --keys "{shot:$device}{Enter}"
refused "a key script's {text:}" 2 "$velmora" --headless --keys "{text:$device}{Enter}"
refused "velmora-view -o" 1 "$view" 0.b25 -o "$device"
refused "velmora-plot -o" 1 "$plot" "y^2 = x^3 - x" --size 64x64 -o "$device"
