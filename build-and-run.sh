#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of tools/debian-packages.txt that are missing,
# builds velmora (Release, without the tests) and runs it; arguments go to
# velmora.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/velmora "$@"
