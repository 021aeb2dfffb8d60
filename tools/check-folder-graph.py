#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints which folder of src/ includes which, and fails on a cycle.

Every include of src/ is named from src/ ("program/plot/plot_frame.h"), so
the first part of its name is the product it comes from and, inside a
product with folders of its own, the second part is the folder. The graph is
read from the #include lines of every .cpp and .h file at two levels:

  - the products: src/numeric, src/platform, src/program, ...;
  - the folders inside each product named with --inner (program and plotter
    unless told otherwise): src/program/shell, src/program/plot, ... The files
    at the top of such a product (its main.cpp) are a node of their own,
    shown as "src/program (top)".

For each node it prints the folders it includes: the folders of its own
product first, then the other products. A cycle at either level is printed
as a path and makes the exit code 1; an unreadable tree makes it 2.

    /usr/bin/python3 tools/check-folder-graph.py [--inner PRODUCT ...] [SRC_DIR]

SRC_DIR defaults to the src/ folder beside tools/. Python 3 standard library
only.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".cpp", ".h")
TOP = "(top)"


def read_includes(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return INCLUDE.findall(source.read())


def node_of(parts, inner):
    """The product and the inner node of a path split into its parts.

    A file directly in a product with inner folders is that product's TOP;
    in a product without them the inner node is None.
    """
    product = parts[0]
    if product not in inner:
        return product, None
    return product, parts[1] if len(parts) > 2 else TOP


def build_graphs(src, inner):
    """Returns (products, product_edges, inner_edges).

    product_edges maps a product to the set of products it includes;
    inner_edges maps (product, node) to the set of nodes of the same product
    and of the other products it includes (the latter as "@product").
    """
    products = sorted(
        name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name))
    )
    product_edges = {name: set() for name in products}
    inner_edges = {}
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            parts = os.path.relpath(path, src).split(os.sep)
            if len(parts) < 2:
                continue  # a file directly in src/ belongs to no product
            product, node = node_of(parts, inner)
            if node is not None:
                inner_edges.setdefault((product, node), set())
            for included in read_includes(path):
                target = included.split("/")
                if len(target) < 2 or target[0] not in product_edges:
                    continue  # a header beside the file or outside src/
                if target[0] != product:
                    product_edges[product].add(target[0])
                    if node is not None:
                        inner_edges[(product, node)].add("@" + target[0])
                elif node is not None:
                    _, target_node = node_of(target, inner)
                    if target_node != node:
                        inner_edges[(product, node)].add(target_node)
                        inner_edges.setdefault((product, target_node), set())
    return products, product_edges, inner_edges


def find_cycle(edges):
    """A cycle of the graph {node: set of nodes} as a list of nodes that
    starts and ends with the same node, or None."""
    state = {}  # absent: not seen; 1: on the current path; 2: done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for successor in sorted(edges.get(node, ())):
            if state.get(successor) == 1:
                return path[path.index(successor):] + [successor]
            if successor not in state:
                cycle = visit(successor)
                if cycle:
                    return cycle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def label(product, node):
    return "src/" + product + (" " + TOP if node == TOP else "/" + node)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", nargs="?", default=os.path.join(here, "..", "src"))
    parser.add_argument("--inner", action="append", metavar="PRODUCT",
                        help="a product whose folders form a graph of their own")
    args = parser.parse_args()
    inner = set(args.inner or ["program", "plotter"])
    if not os.path.isdir(args.src):
        print(f"{args.src}: not a folder", file=sys.stderr)
        return 2

    products, product_edges, inner_edges = build_graphs(args.src, inner)
    failed = False

    print("products:")
    for product in products:
        included = ", ".join(sorted(product_edges[product])) or "nothing"
        print(f"  src/{product}: {included}")
    cycle = find_cycle(product_edges)
    if cycle:
        print("cycle between products: " + " -> ".join(cycle))
        failed = True

    for product in sorted(inner & set(products)):
        nodes = {node: targets for (p, node), targets in inner_edges.items() if p == product}
        print(f"inside src/{product}:")
        for node in sorted(nodes, key=lambda n: (n == TOP, n)):
            own = sorted(t for t in nodes[node] if not t.startswith("@"))
            other = sorted(t[1:] for t in nodes[node] if t.startswith("@"))
            included = ", ".join(own + other) or "nothing"
            print(f"  {label(product, node)}: {included}")
        own_edges = {
            node: {t for t in targets if not t.startswith("@")} for node, targets in nodes.items()
        }
        cycle = find_cycle(own_edges)
        if cycle:
            print(f"cycle inside src/{product}: " + " -> ".join(cycle))
            failed = True

    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
