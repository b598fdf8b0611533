#!/usr/bin/env python3
"""Fails when folders of the C++ tree include each other in a cycle, or when a
layer of game/ includes a layer above it.

Every quoted include ("engine/...", "game/...") is an edge from the folder of
the including file to the folder of the included file. Folders are layers, so
the graph of folders must have no cycle. The top folders of game/ are the
game's layers, in the order game/CMakeLists.txt adds them (bottom first); a
file may include its own layer and those before it. Prints the folders by
depth, bottom first, or every cycle and upward include found, and exits 1 if
there is any.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def folder_graph(root, tops):
    edges = defaultdict(set)
    witnesses = {}
    folders = set()
    for top in tops:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                here = os.path.relpath(dirpath, root)
                folders.add(here)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    if target.split("/")[0] not in tops:
                        continue
                    there = os.path.dirname(target)
                    if there and there != here:
                        edges[here].add(there)
                        witnesses.setdefault((here, there), os.path.relpath(path, root) + " -> " + target)
    return folders, edges, witnesses


def strongly_connected(nodes, edges):
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]
    sys.setrecursionlimit(10000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            result.append(sorted(component))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return result


def layers(nodes, edges):
    depth = {}

    def level(v, seen=()):
        if v in depth:
            return depth[v]
        below = [level(w, seen + (v,)) for w in edges.get(v, ()) if w not in seen]
        depth[v] = 1 + max(below, default=-1)
        return depth[v]

    for v in nodes:
        level(v)
    by_level = defaultdict(list)
    for v, d in depth.items():
        by_level[d].append(v)
    return [sorted(by_level[d]) for d in sorted(by_level)]


def game_layers(root):
    order = []
    with open(os.path.join(root, "game", "CMakeLists.txt"), encoding="utf-8") as f:
        for name in re.findall(r"^add_subdirectory\((\w+)\)", f.read(), re.MULTILINE):
            order.append(name)
    return {name: rank for rank, name in enumerate(order)}


def upward_includes(edges, witnesses, ranks):
    found = []
    for here, targets in sorted(edges.items()):
        for there in sorted(targets):
            a, b = here.split("/"), there.split("/")
            if a[0] == b[0] == "game" and len(a) > 1 and len(b) > 1:
                if a[1] not in ranks or b[1] not in ranks:
                    found.append(f"{here} or {there} is not a layer listed in game/CMakeLists.txt")
                elif ranks[b[1]] > ranks[a[1]]:
                    found.append(f"layer {a[1]} includes the higher layer {b[1]}: {witnesses[(here, there)]}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    tops = ("engine", "game")
    folders, edges, witnesses = folder_graph(root, tops)
    nodes = folders | {t for targets in edges.values() for t in targets}
    cycles = [c for c in strongly_connected(nodes, edges) if len(c) > 1]
    upward = upward_includes(edges, witnesses, game_layers(root))
    for line in upward:
        print(line)
    if not cycles and not upward:
        print("include layers, bottom first:")
        for number, layer in enumerate(layers(nodes, edges)):
            print(f"  {number:2d}: {'  '.join(layer)}")
        print(f"no include cycle between the {len(nodes)} folders of {', '.join(tops)}, no layer of game/ includes a higher one")
        return 0
    for cycle in cycles:
        members = set(cycle)
        print(f"include cycle between {len(cycle)} folders: {' '.join(cycle)}")
        for here in cycle:
            for there in sorted(edges.get(here, ())):
                if there in members:
                    print(f"  {witnesses[(here, there)]}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
