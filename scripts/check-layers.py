#!/usr/bin/env python3
"""Checks that src/'s folders keep to the map in ARCHITECTURE.md.

The map's folder table says, once, which library each folder belongs to and
which other folders it may include ("core folders" is every folder of the
core library). A folder including one it may not, a core folder including a
widgets header or module, a library compiling another's folder, a folder the
map does not name, or an include loop between folders fails the check. Run
by the build, so a wrong include fails it.
Usage: check-layers.py SRC_DIR [STAMP_FILE] [ARCHITECTURE_MD]
"""
import pathlib
import re
import sys

LIBRARIES = {"core": "etikor_core", "ui": "etikor_ui"}
WIDGET_HEADER = re.compile(r'#include\s*<(?:QtWidgets/|QtPrintSupport/)?(Q(?:Widget|Dialog|MainWindow|Application|'
                           r'Menu|MenuBar|Action|ToolBar|ToolButton|PushButton|LineEdit|Label|MessageBox|FileDialog|'
                           r'Printer|PrintDialog|PrintPreview\w*|Mdi\w+|Abstract\w*Area|Scroll\w+|StatusBar|Style\b|'
                           r'StyleOption\w*|GroupBox|CheckBox|ComboBox|ListWidget)\w*)>'
                           r'|#include\s*<Qt(?:Widgets|PrintSupport)(?:/|>)')
LOCAL = re.compile(r'#include\s*"([a-z]+)/[^"]+"')
ROW = re.compile(r'^\|\s*`src/([a-z]+)`\s*\|\s*([a-z]+)\s*\|.*\|\s*([^|]*?)\s*\|\s*$')


def read_map(architecture):
    """Folder -> (library, folders it may include), from the map's folder table."""
    rows = {}
    for line in architecture.read_text(encoding="utf-8").splitlines():
        row = ROW.match(line)
        if row:
            rows[row.group(1)] = (row.group(2), row.group(3))
    core = {folder for folder, (library, _) in rows.items() if library == "core"}
    layers = {}
    for folder, (library, allowed) in rows.items():
        may = set()
        for word in (w.strip() for w in allowed.split(",")):
            if word == "core folders":
                may |= core
            elif word and word not in ("—", "-"):
                may.add(word)
        layers[folder] = (library, may - {folder})
    return layers


def check(src, architecture):
    problems = []
    layers = read_map(architecture)
    if not layers:
        return [f"{architecture}: no folder table (| `src/...` | library | ... | may include |)"]
    for folder, (library, may) in layers.items():
        if library not in LIBRARIES:
            problems.append(f"{architecture}: `src/{folder}` belongs to an unknown library '{library}'")
        for other in sorted(may - set(layers)):
            problems.append(f"{architecture}: `src/{folder}` may include '{other}', which the table does not name")
    edges = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == src:
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in layers:
            problems.append(f"{path}: folder '{folder}' is not in the folder table of {architecture.name}")
            continue
        library, may = layers[folder]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            local = LOCAL.match(line.strip())
            if local and local.group(1) != folder:
                other = local.group(1)
                edges.setdefault(folder, {}).setdefault(other, f"{path}:{number}")
                if other not in may:
                    problems.append(f"{path}:{number}: '{folder}' may not include '{other}' "
                                    f"(see the folder table in {architecture.name})")
            if library == "core" and WIDGET_HEADER.match(line.strip()):
                problems.append(f"{path}:{number}: a core folder includes a widgets header: {line.strip()}")

    # Every source a library compiles lies in one of its own folders.
    cmake = (src / "CMakeLists.txt").read_text(encoding="utf-8")
    for library, target in LIBRARIES.items():
        folders = {folder for folder, (owner, _) in layers.items() if owner == library}
        block = re.search(r"add_library\(" + target + r"\b(.*?)\)", cmake, re.S)
        if not block:
            problems.append(f"{src}/CMakeLists.txt: no add_library({target} ...)")
            continue
        for source in re.findall(r"^\s*([a-z]+)/\S+\.cpp", block.group(1), re.M):
            if source not in folders:
                problems.append(f"{src}/CMakeLists.txt: {target} compiles a file from '{source}/', "
                                f"a folder of another library")

    # A loop between folders: depth-first search from every folder.
    def loop_from(start):
        stack = [(start, [start])]
        while stack:
            node, trail = stack.pop()
            for nxt in edges.get(node, {}):
                if nxt == start:
                    return trail + [start]
                if nxt not in trail:
                    stack.append((nxt, trail + [nxt]))
        return None

    reported = set()
    for folder in sorted(edges):
        loop = loop_from(folder)
        if loop and frozenset(loop) not in reported:
            reported.add(frozenset(loop))
            where = "; ".join(edges[a][b] for a, b in zip(loop, loop[1:]))
            problems.append(f"include loop between folders {' -> '.join(loop)} ({where})")
    return problems


def main():
    src = pathlib.Path(sys.argv[1])
    architecture = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else src.parent / "ARCHITECTURE.md"
    problems = check(src, architecture)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    if len(sys.argv) > 2 and sys.argv[2]:
        pathlib.Path(sys.argv[2]).write_text("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
