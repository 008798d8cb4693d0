#!/usr/bin/env python3
"""Finds circles among the project's files: a file foo.h and its foo.cpp count as one unit, and
a unit depends on every unit whose header it includes. A circle (A includes B, whose source
includes A back, directly or through others) is printed and fails the check.

    include_cycles.py [source-root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SKIPPED = {".git", "node_modules"}


def units(root):
    """Maps each unit (its path without the extension) to the headers its files include."""
    includes = {}
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if d not in SKIPPED and not d.startswith("build")]
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            unit = os.path.relpath(path, root).rsplit(".", 1)[0]
            with open(path, encoding="utf-8", errors="replace") as f:
                found = INCLUDE.findall(f.read())
            includes.setdefault(unit, set()).update(found)
    graph = {}
    for unit, headers in includes.items():
        graph[unit] = sorted(
            {h.rsplit(".", 1)[0] for h in headers if h.endswith(".h") and os.path.isfile(os.path.join(root, h))}
            - {unit})
    return graph


def circles(graph):
    """The strongly connected parts of more than one unit (Tarjan's algorithm, without recursion)."""
    index, low, onStack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(graph[start]))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        onStack.add(start)
        while work:
            unit, edges = work[-1]
            advanced = False
            for to in edges:
                if to not in graph:
                    continue
                if to not in index:
                    index[to] = low[to] = counter
                    counter += 1
                    stack.append(to)
                    onStack.add(to)
                    work.append((to, iter(graph[to])))
                    advanced = True
                    break
                if to in onStack:
                    low[unit] = min(low[unit], index[to])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                part = []
                while True:
                    member = stack.pop()
                    onStack.discard(member)
                    part.append(member)
                    if member == unit:
                        break
                if len(part) > 1:
                    found.append(sorted(part))
    return found


def path_within(graph, part):
    """One circle through the part, as a readable chain of units."""
    members = set(part)
    start = part[0]
    previous = {start: None}
    queue = [start]
    while queue:
        unit = queue.pop(0)
        for to in graph[unit]:
            if to == start:
                chain = [unit]
                while previous[chain[-1]] is not None:
                    chain.append(previous[chain[-1]])
                return list(reversed(chain)) + [start]
            if to in members and to not in previous:
                previous[to] = unit
                queue.append(to)
    return part


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    graph = units(os.path.abspath(root))
    found = circles(graph)
    for part in found:
        print("circle: " + " -> ".join(path_within(graph, part)) + "   (all of: " + ", ".join(part) + ")")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
