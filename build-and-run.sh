#!/usr/bin/env bash
# Installs what is missing, builds velmora and runs it; arguments go to velmora.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/velmora "$@"
