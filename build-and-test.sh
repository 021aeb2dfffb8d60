#!/usr/bin/env bash
# Installs what is missing, builds velmora and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
# The web page, for its test in headless Chromium (tests/web); without
# emscripten (exit code 77) that test reports itself skipped.
tools/build-web.sh build-web || [[ $? -eq 77 ]]
cd build-test
ctest --output-on-failure -j"$(nproc)" </dev/null
