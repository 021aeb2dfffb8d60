#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds VELMORA's web pages with emscripten: the folder BUILD_DIR/site
# (default build-web/site) then holds index.html, velmora.js and velmora.wasm
# (the interactive program) and explore.html with its scripts and
# velmora-explore.wasm (the explorer, whose WebAssembly GMP, MPFR, FLINT and
# Arb tools/build-wasm-libraries.sh builds first when they are missing from
# its cache), to be served by any static web server, for example
#     python3 -m http.server -d build-web/site
# Usage: tools/build-web.sh [BUILD_DIR]; VELMORA_JOBS sets the parallel jobs
# (default: one a processor). Exit code 77 when emscripten is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-web}
if ! command -v emcmake >/dev/null || ! command -v em++ >/dev/null; then
  echo "build-web.sh: emscripten is not installed (Debian package emscripten)" >&2
  # No page of an earlier build is left to be tested as if it were this one.
  rm -rf "$build_dir/site"
  exit 77
fi
# Debian's emscripten runs its JavaScript optimiser under node, which finds
# Debian's acorn module only here.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
libraries=$(tools/build-wasm-libraries.sh --print-prefixes | paste -sd';')
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  "-DVELMORA_WASM_LIBRARIES=$libraries" >/dev/null
cmake --build "$build_dir" -j"${VELMORA_JOBS:-$(nproc)}"
echo "The page is in $build_dir/site/"
