#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds GMP, MPFR, FLINT and Arb as static WebAssembly libraries with
# Debian's emscripten, from Debian's own source packages of the versions this
# machine has installed (libgmp-dev, libmpfr-dev, libflint-dev,
# libflint-arb-dev), for the exact engine of the explorer page.
#
# Each library is built once into CACHE/<source package>-<version>-emscripten-<version>/
# (include/ and lib/), CACHE being $VELMORA_WASM_CACHE or
# /var/cache/velmora-wasm, and used again while those versions stay. Of
# FLINT and Arb only the files that velmora-plot's sources (src/plotter)
# reach are compiled (tools/wasm_library_subset.py), so their folders' names
# end in a digest of the libraries' names those sources use. The
# sources come from `apt-get source` through a private apt configuration
# whose deb-src entries are derived from the machine's own apt sources
# (/etc/apt/sources.list and /etc/apt/sources.list.d/*.sources), so no
# mirror is named here and the system's apt state is not touched.
#
# Usage: tools/build-wasm-libraries.sh [--print-prefixes]
# With --print-prefixes the four library folders are written to standard
# output, one a line, in link order reversed (GMP first). Needs dpkg-dev
# (dpkg-source), m4 (GMP's configure) and emscripten. Exit code 77 when
# emscripten is missing.
set -euo pipefail

print_prefixes=false
[[ ${1:-} == --print-prefixes ]] && print_prefixes=true
cache=${VELMORA_WASM_CACHE:-/var/cache/velmora-wasm}
jobs=${VELMORA_JOBS:-$(nproc)}

say() { echo "build-wasm-libraries.sh: $*" >&2; }

for tool in emcc llvm-ar llvm-ranlib dpkg-source m4 apt-get; do
  if ! command -v "$tool" >/dev/null; then
    say "$tool is missing (Debian packages emscripten, dpkg-dev, m4)"
    [[ $tool == emcc ]] && exit 77
    exit 1
  fi
done
# Debian's emscripten runs its JavaScript tools under node, which finds
# Debian's acorn module only here.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1
emscripten_version=$(emcc -dumpversion)

# The source package and version behind an installed binary package.
source_of() { dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1"; }

# The FLINT and Arb names in the engine's sources and the way the files they
# need are chosen, as a short digest.
tools_dir=$(cd "$(dirname "$0")" && pwd)
engine_sources=$(dirname "$tools_dir")/src/plotter
names_digest=$({
  grep -rhoE --include='*.cpp' --include='*.h' \
    '\b_*(fmpz|fmpq|arb|acb|arf|mag|flint|nmod|n|mpn|mpoly)_[A-Za-z0-9_]*' "$engine_sources" |
    sort -u
  # The way the files are chosen is part of what the folder holds.
  cat "$tools_dir/wasm_library_subset.py"
} | sha256sum | cut -c1-12)

declare -A package_of=([gmp]=libgmp-dev [mpfr]=libmpfr-dev [flint]=libflint-dev
  [arb]=libflint-arb-dev)
declare -A source_name source_version prefix
for lib in gmp mpfr flint arb; do
  read -r name version < <(source_of "${package_of[$lib]}") || {
    say "${package_of[$lib]} is not installed (tools/debian-packages.txt lists it)"
    exit 1
  }
  source_name[$lib]=$name
  source_version[$lib]=$version
  # The folder name leaves out the epoch (the "2:" of "2:6.2.1").
  prefix[$lib]=$cache/$name-${version#*:}-emscripten-$emscripten_version
  [[ $lib == flint || $lib == arb ]] && prefix[$lib]+=-$names_digest
done

# FLINT and Arb are compiled in one step (one choice of files for both).
missing=()
for lib in gmp mpfr; do
  [[ -f ${prefix[$lib]}/.complete ]] || missing+=("$lib")
done
[[ -f ${prefix[flint]}/.complete && -f ${prefix[arb]}/.complete ]] || missing+=(flint arb)

if ((${#missing[@]})); then
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/.work.XXXXXX")
  trap 'rm -rf "$work"' EXIT

  # A private apt: the deb-src twins of the machine's deb entries for its
  # own release, their lists kept in the work folder.
  . /etc/os-release
  apt_dir=$work/apt
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
  : >"$apt_dir/sources.list"
  if [[ -f /etc/apt/sources.list ]]; then
    awk -v release="$VERSION_CODENAME" \
      '$1 == "deb" { line = $0; sub(/^deb/, "deb-src", line);
                     for (i = 2; i <= NF; i++) if (index($i, release) == 1) { print line; break } }' \
      /etc/apt/sources.list >>"$apt_dir/sources.list"
  fi
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # deb822 stanzas: each with Types deb and a suite of this release gets
    # a deb-src stanza with its URIs, those suites, components and key.
    awk -v release="$VERSION_CODENAME" '
      function flush(  n, i, s, keep) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(suites, s, " "); keep = ""
          for (i = 1; i <= n; i++) if (index(s[i], release) == 1) keep = keep " " s[i]
          if (keep != "") {
            printf "Types: deb-src\nURIs: %s\nSuites:%s\nComponents: %s\n", uris, keep, comps
            if (signed != "") printf "Signed-By: %s\n", signed
            print ""
          }
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { field = $1; sub(/:$/, "", field); $1 = ""; sub(/^ /, ""); value = $0
        if (field == "Types") types = value; else if (field == "URIs") uris = value
        else if (field == "Suites") suites = value; else if (field == "Components") comps = value
        else if (field == "Signed-By") signed = value; else if (field == "Enabled") enabled = value }
      END { flush() }' "$file" >"$apt_dir/parts/${file##*/}"
  done
  apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list"
    -o "Dir::Etc::sourceparts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache::Archives=$apt_dir/archives" -o Dir::Cache::pkgcache=
    -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root -qq)
  say "fetching the sources of ${missing[*]}"
  apt-get "${apt_options[@]}" update
  sources=()
  for lib in "${missing[@]}"; do sources+=("${source_name[$lib]}=${source_version[$lib]}"); done
  (cd "$work" && apt-get "${apt_options[@]}" source --only-source "${sources[@]}" >/dev/null)

  # A compiler for the configure scripts and makefiles: a compilation goes
  # straight to emscripten's clang with emcc's own flags (emcc would spend
  # most of its time starting up, once a file), a link goes to emcc, and a
  # program named without a suffix is linked as plain WebAssembly (the
  # configure scripts look for byte patterns in it).
  cc=$work/emcc-direct
  cat >"$cc" <<EOF
#!/bin/sh
for argument; do
  case \$argument in -c|-E) exec /usr/bin/clang $(emcc --cflags) "\$@";; esac
done
output=
previous=
for argument; do
  [ "\$previous" = -o ] && output=\$argument
  previous=\$argument
done
case \${output##*/} in
  *.*|"") exec emcc "\$@";;
esac
emcc "\$@" -o "\$output.wasm" && mv "\$output.wasm" "\$output"
EOF
  chmod +x "$cc"
  # Configure's test programs are linked without optimisation (the later
  # -O0 wins at the link); the libraries are compiled with -O2.
  autotools=(CC="$cc" AR=llvm-ar RANLIB=llvm-ranlib CFLAGS=-O2 LDFLAGS=-O0)
  # FLINT's and Arb's own configure scripts, for a 32-bit machine: the
  # worker that runs the engine has no threads.
  flint_style=(--disable-shared --enable-static --disable-pthread --with-gmp="${prefix[gmp]}"
    --with-mpfr="${prefix[mpfr]}" ABI=32 CC="$cc" AR=llvm-ar CFLAGS=-O2)

  build_gmp() {
    # Debian's source leaves out GMP's manual; its makefile is all that
    # configure and make need of that folder.
    mkdir -p doc
    printf 'all install install-data install-exec uninstall clean distclean check:\n' \
      >doc/Makefile.in
    ./configure --host=none --disable-assembly --enable-static --disable-shared \
      --prefix="$1" "${autotools[@]}" || return
    make -j"$jobs" || return
    make install
  }
  build_mpfr() {
    ./configure --host=none --enable-static --disable-shared --with-gmp="${prefix[gmp]}" \
      --prefix="$1" "${autotools[@]}" || return
    make -j"$jobs" -C src || return
    make -C src install
  }
  # FLINT's and Arb's headers as they install them (FLINT's in flint/),
  # FLINT's configured for the machine; their libraries come with Arb's.
  build_flint() {
    ./configure "${flint_style[@]}" --disable-cxx --prefix="$1" || return
    # A table that FLINT's makefile generates for its sources.
    make build/CPimport.h || return
    mkdir -p "$1/include/flint" "$1/lib" && cp ./*.h "$1/include/flint/"
  }
  build_arb() {
    local flint_source=$work/flint-${source_version[flint]%-*}
    mkdir -p "$1/include" "$1/lib" && cp ./*.h "$1/include/" || return
    /usr/bin/python3 "$tools_dir/wasm_library_subset.py" --compiler "$cc" --jobs "$jobs" \
      --include "$flint_source" --include "$flint_source/build" --include . \
      --include "${prefix[flint]}.partial/include" --include "${prefix[gmp]}/include" \
      --include "${prefix[mpfr]}/include" \
      --library "flint=$flint_source=${prefix[flint]}.partial/lib/libflint.a" \
      --library "arb=$PWD=$1/lib/libarb.a" --program-sources "$engine_sources" || return
    rm -rf "${prefix[flint]}.partial/lib/flint-objects" "$1/lib/arb-objects"
  }

  for lib in "${missing[@]}"; do
    name=${source_name[$lib]}
    upstream=${source_version[$lib]#*:}
    upstream=${upstream%-*}
    source_dir=$work/$name-${upstream%+*}
    [[ -d $source_dir ]] || source_dir=$work/$name-$upstream
    target=${prefix[$lib]}
    log=$work/$lib.log
    say "building $lib ${source_version[$lib]} into $target"
    rm -rf "$target.partial"
    if ! (cd "$source_dir" && "build_$lib" "$target.partial") >"$log" 2>&1; then
      say "building $lib failed; the end of its log:"
      tail -n 30 "$log" >&2
      rm -rf "$target.partial"
      exit 1
    fi
    # FLINT's folder is complete with Arb's step, which writes its library.
    [[ $lib == flint ]] && continue
    for done_lib in "$lib" $([[ $lib == arb ]] && echo flint); do
      rm -rf "${prefix[$done_lib]}"
      mv "${prefix[$done_lib]}.partial" "${prefix[$done_lib]}"
      touch "${prefix[$done_lib]}/.complete"
    done
  done
fi

if $print_prefixes; then
  for lib in gmp mpfr flint arb; do echo "${prefix[$lib]}"; done
fi
