#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test command (CI runs it through .ci/run). Installs the Debian packages
# that are missing, then runs the steps below in order, warnings being errors
# in every build; the first step that fails ends the run with its exit code.
# VELMORA_JOBS sets the number of parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${VELMORA_JOBS:-$(nproc)}

# Each step's heading says how long the run has taken so far, so a slow step
# shows in the log of any run.
step() { printf '\n=== [%dm%02ds] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }

# Configures and builds DIR with the CMake options that follow it.
build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DVELMORA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# Every test of the build in DIR, headless and without standard input.
run_tests() {
  (cd "$1" && ctest --output-on-failure -j"$jobs" </dev/null)
}

step "Debian packages of tools/debian-packages.txt and tools/debian-packages-test.txt"
tools/install-packages.sh test

step "Formatting of the hand-written sources (.clang-format)"
tools/check-format.sh

step "The folder graph of src/ from its includes, without a cycle"
/usr/bin/python3 tools/check-folder-graph.py

step "The web page: build-web/site (skipped without emscripten; its test then reports skipped)"
tools/build-web.sh build-web || [[ $? -eq 77 ]]

step "GCC with AddressSanitizer and UndefinedBehaviorSanitizer: build-test/"
build build-test -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
run_tests build-test

step "Clang, optimised: build-test-clang/"
build build-test-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
run_tests build-test-clang

step "The Release build that is packaged: build-release/, its Debian and source packages"
build build-release -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
VELMORA_BUILD_DIR="$PWD/build-release" tests/packaging/package_test.sh \
  build-release/velmora build-release/velmora-view </dev/null
tests/packaging/release_package_check.sh build-release </dev/null
tests/packaging/fresh_debian_check.sh build-release </dev/null || [[ $? -eq 77 ]]

step "Fuzz harnesses, clang with libFuzzer: build-fuzz/, each 5 seconds on its seed corpus"
cmake -S . -B build-fuzz -DVELMORA_WERROR=ON -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz
tools/run-fuzzers.sh build-fuzz 5

step "Every step passed"
