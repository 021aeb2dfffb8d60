#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing for one use, with apt-get as
# root, else through sudo, without Debian's recommended packages:
#   tools/install-packages.sh run    building and running velmora (tools/debian-packages.txt)
#   tools/install-packages.sh test   the test command as well (and tools/debian-packages-test.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case ${1:-} in
  run) lists=("$here/debian-packages.txt") ;;
  test) lists=("$here/debian-packages.txt" "$here/debian-packages-test.txt") ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < <(cat "${lists[@]}")
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing missing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
