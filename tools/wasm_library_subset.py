#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compiles the part of FLINT and Arb that a program needs, for
tools/build-wasm-libraries.sh: the libraries' top-level files and the file
that defines each function or table of the libraries whose name occurs in
the program's sources, then, round by round, the file that defines each
one still undefined among those compiled, until none is left that the two
libraries define. Every module that one of those files belongs to gets its
inlines.c too (the functions of its header, which the program may call).
The definitions are found in the sources' text: a name at the start of a
line followed by "(" (a function) or by "=" or "[" (a table), outside
static and extern declarations. A few files define their functions through
macros (token pasting, a FUNC_HEAD line, the fq templates): a name of
the program that no file defines in the open but that a module's header
declares brings the whole module, and so does a symbol still undefined
whose name (leading underscores aside) begins with a module's name. Any
other name is the C library's, GMP's or MPFR's, and is left to the link.

Usage: wasm_library_subset.py --compiler CC --jobs N --include DIR...
         --library NAME=SOURCE_DIR=ARCHIVE... --program-sources DIR
The archives are written with llvm-ar; the objects go beside them.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

FUNCTION = re.compile(r"^(?:[A-Za-z_][\w \t\*]*?[\s\*])?([A-Za-z_]\w*)\s*\(")
TABLE = re.compile(r"^(?:const\s+)?[A-Za-z_][\w \t\*]*?[\s\*]([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*=")
NOT_DEFINITIONS = ("static", "extern", "typedef", "#", "return", "if", "while", "for")


def definitions(path):
    names = set()
    with open(path, encoding="latin-1") as file:
        for line in file:
            if not line[:1].isalpha() and line[:1] != "_":
                continue
            if line.startswith(NOT_DEFINITIONS) or line.rstrip().endswith(";") and "(" in line:
                continue
            match = FUNCTION.match(line) or TABLE.match(line)
            if match:
                names.add(match.group(1))
    return names


class Library:
    def __init__(self, name, source, archive):
        self.name, self.source, self.archive = name, source, archive
        self.modules = sorted(d for d in os.listdir(source)
                              if os.path.isdir(os.path.join(source, d))
                              and os.path.isfile(os.path.join(source, d + ".h")))
        self.top_files = sorted(os.path.join(source, f) for f in os.listdir(source)
                                if f.endswith(".c") and not f.startswith(("test", "gettimeofday")))

    def declaring_module(self, name, declared):
        """The longest module whose name begins `name` (leading underscores
        aside) and, when `declared`, whose header declares it."""
        bare = name.lstrip("_")
        modules = [m for m in self.modules if bare.startswith(m + "_")]
        for module in sorted(modules, key=len, reverse=True):
            if not declared:
                return module
            with open(os.path.join(self.source, module + ".h"), encoding="latin-1") as header:
                if re.search(r"\b" + re.escape(name) + r"\s*\(", header.read()):
                    return module
        return None

    def module_files(self, module):
        folder = os.path.join(self.source, module)
        return sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".c"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--include", action="append", default=[])
    parser.add_argument("--library", action="append", required=True)
    parser.add_argument("--program-sources", required=True)
    args = parser.parse_args()
    libraries = [Library(*given.split("=", 2)) for given in args.library]

    index, module_of, library_of = {}, {}, {}
    for library in libraries:
        for module in library.modules:
            for path in library.module_files(module):
                module_of[path] = (library, module)
                for name in definitions(path):
                    index.setdefault(name, path)
        for path in library.top_files:
            library_of[path] = library
            for name in definitions(path):
                index.setdefault(name, path)

    wanted = set()

    def want(name, declared):
        if name in index:
            wanted.add(index[name])
            return
        for library in libraries:
            module = library.declaring_module(name, declared)
            if module:
                wanted.update(library.module_files(module))
                return

    for library in libraries:
        wanted.update(library.top_files)
    words = set()
    for folder, _, files in os.walk(args.program_sources):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as file:
                    words.update(re.findall(r"[A-Za-z_]\w*", file.read()))
    prefixes = tuple(m + "_" for library in libraries for m in library.modules)
    for word in words:
        if word in index or word.startswith(prefixes):
            want(word, declared=True)
    compiled, defined, undefined, tried = {}, set(), set(), set()
    flags = ["-O2", "-w"] + [f"-I{d}" for d in args.include]

    def compile_one(path):
        library = module_of[path][0] if path in module_of else library_of[path]
        relative = os.path.relpath(path, library.source).replace(os.sep, "_")
        folder = os.path.join(os.path.dirname(library.archive), library.name + "-objects")
        os.makedirs(folder, exist_ok=True)
        out = os.path.join(folder, relative[:-2] + ".o")
        subprocess.run([args.compiler, *flags, "-c", path, "-o", out], check=True)
        return path, out

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        while True:
            # Each module touched brings the functions of its header.
            for path in list(wanted):
                if path in module_of:
                    library, module = module_of[path]
                    inlines = os.path.join(library.source, module, "inlines.c")
                    if os.path.isfile(inlines):
                        wanted.add(inlines)
            new = sorted(wanted - compiled.keys())
            if not new:
                break
            for path, out in pool.map(compile_one, new):
                compiled[path] = out
                symbols = subprocess.run(["llvm-nm", out], check=True, capture_output=True,
                                         text=True).stdout
                for line in symbols.splitlines():
                    fields = line.split()
                    if len(fields) == 2 and fields[0] == "U":
                        undefined.add(fields[1])
                    elif len(fields) == 3 and fields[1] in "TDRBCVW":
                        defined.add(fields[2])
            for name in sorted(undefined - defined - tried):
                tried.add(name)
                want(name, declared=False)
    for library in libraries:
        objects = sorted(out for path, out in compiled.items()
                         if (module_of[path][0] if path in module_of else library_of[path])
                         is library)
        if os.path.exists(library.archive):
            os.remove(library.archive)
        subprocess.run(["llvm-ar", "rcs", library.archive, *objects], check=True)
        print(f"{library.name}: {len(objects)} of its files", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
