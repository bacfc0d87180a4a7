#!/usr/bin/env bash
# The floors of the house: each room of src/ includes headers of the rooms
# below it only (the table below, which docs/layout.md explains), and no
# two parts of the code use each other, not even through others in a
# circle. A part is a header with its source (glyphs.h and glyphs.cpp).
# The programs, tools, tests and fuzz targets stand above every room.
#
#   scripts/check-layers.sh [SOURCE_DIR]
#
# Prints every include against the floors and every circle; exit code 1
# when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

python3 - <<'EOF'
import os
import re
import sys

# Each room and the rooms it may use.
ROOMS = {
    "platform": [],
    "picture": [],
    "figure": [],
    "console": ["platform"],
    "classroom": ["platform"],
    "screen": ["platform", "console"],
    "diskerr": ["platform", "console", "screen"],
    "testengine": ["platform", "console", "classroom", "screen", "diskerr", "figure"],
    "paper": ["platform", "console", "classroom", "screen", "diskerr", "figure", "testengine"],
    "help": ["platform", "console", "classroom", "screen", "diskerr", "figure", "testengine"],
    "shell": ["platform", "console", "classroom", "screen", "diskerr", "figure", "testengine",
              "help"],
    "teacher": ["platform", "console", "classroom", "screen", "diskerr", "figure", "testengine",
                "paper"],
    "hosts/headless": ["platform", "console", "screen", "picture"],
    "hosts/common": ["platform"],
    "hosts/sdl": ["platform", "console", "screen", "hosts/common"],
    "hosts/win32": ["platform", "console", "screen", "hosts/common", "hosts/web"],
    "hosts/web": ["platform", "console", "classroom", "screen", "diskerr", "figure", "testengine",
                  "paper", "teacher", "hosts/headless"],
}
TOP = ["apps", "tools", "tests", "fuzz"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def room_of(path):
    """The room of a file under src/ (hosts/X for a host), or None."""
    parts = path.split("/")
    if parts[0] != "src" or len(parts) < 3:
        return None
    return "/".join(parts[1:3]) if parts[1] == "hosts" else parts[1]


def sources():
    for top in ["src"] + TOP:
        for root, _, files in os.walk(top):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(root, name)


problems = []
parts = {}  # part -> the parts it includes
for path in sources():
    with open(path, encoding="utf-8", errors="replace") as f:
        includes = INCLUDE.findall(f.read())
    here = room_of(path)
    part = os.path.splitext(path)[0]
    uses = parts.setdefault(part, set())
    if here is not None and here not in ROOMS:
        problems.append(f"{path}: the room {here} is not in the table of rooms of "
                        "scripts/check-layers.sh (and docs/layout.md): give it its line")
    for inc in includes:
        # A name with a folder is found from src/; a bare name beside the file.
        target = os.path.normpath(os.path.join("src", inc) if "/" in inc and not inc.startswith(".")
                                  else os.path.join(os.path.dirname(path), inc))
        if not os.path.exists(target):
            continue  # a system or generated header
        there = room_of(target)
        if here is not None:
            if there is None:
                problems.append(f"{path}: includes {inc}, which is no room of src/")
            elif there != here and there not in ROOMS.get(here, []):
                problems.append(f"{path}: the room {here} includes {inc} of the room {there}, "
                                f"which stands above it or beside it")
        other = os.path.splitext(target)[0]
        if other != part:
            uses.add(other)

# Circles: the strongly connected parts of more than one (Tarjan).
index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
sys.setrecursionlimit(100000)


def visit(v):
    index[v] = low[v] = counter[0]
    counter[0] += 1
    stack.append(v)
    on_stack.add(v)
    for w in sorted(parts.get(v, ())):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        circle = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            circle.append(w)
            if w == v:
                break
        if len(circle) > 1:
            problems.append("these use each other in a circle: " + ", ".join(sorted(circle)))


for v in sorted(parts):
    if v not in index:
        visit(v)

for p in problems:
    print(p)
if problems:
    print(f"check-layers: {len(problems)} against the floors of the house")
    sys.exit(1)
print(f"check-layers: {len(parts)} parts, every include runs downwards, no circle")
EOF
