#!/usr/bin/env bash
# Installs what is missing, builds velmora and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test headless; then runs each
# fuzz harness for a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)" </dev/null
cd ..

# Fuzz harnesses: a clang build with libFuzzer (-DVELMORA_FUZZ=ON); each runs
# a few seconds on its seed corpus in fuzz/corpus (README: running them longer).
cmake -S . -B build-fuzz -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz
tools/run-fuzzers.sh build-fuzz 5
