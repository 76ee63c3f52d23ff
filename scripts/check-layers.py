#!/usr/bin/env python3
"""Checks that src/'s folders keep to their libraries.

Each folder belongs to one library and each library compiles only its
own folders; core folders include neither a widgets
header nor a widgets folder, and no two folders include each other (directly
or round a longer loop). Run by the build, so a wrong include fails it.
Usage: check-layers.py SRC_DIR [STAMP_FILE]
"""
import pathlib
import re
import sys

CORE = {"core", "settings", "labels", "output", "barcode", "render", "session", "cli"}
UI = {"dialogs", "app"}
WIDGET_HEADER = re.compile(r'#include\s*<(?:QtWidgets/|QtPrintSupport/)?(Q(?:Widget|Dialog|MainWindow|Application|'
                           r'Menu|MenuBar|Action|ToolBar|ToolButton|PushButton|LineEdit|Label|MessageBox|FileDialog|'
                           r'Printer|PrintDialog|PrintPreview\w*|Mdi\w+|Abstract\w*Area|Scroll\w+|StatusBar|Style\b|'
                           r'StyleOption\w*|GroupBox|CheckBox|ComboBox|ListWidget)\w*)>|#include\s*<Qt(?:Widgets|PrintSupport)/')
LOCAL = re.compile(r'#include\s*"([a-z]+)/[^"]+"')


def main():
    src = pathlib.Path(sys.argv[1])
    problems = []
    edges = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == src:
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in CORE | UI:
            problems.append(f"{path}: folder '{folder}' belongs to no library (add it to check-layers.py)")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            local = LOCAL.match(line.strip())
            if local and local.group(1) != folder:
                edges.setdefault(folder, {}).setdefault(local.group(1), f"{path}:{number}")
                if folder in CORE and local.group(1) in UI:
                    problems.append(f"{path}:{number}: a core folder includes the widgets folder '{local.group(1)}'")
            if folder in CORE and WIDGET_HEADER.match(line.strip()):
                problems.append(f"{path}:{number}: a core folder includes a widgets header: {line.strip()}")

    # Every source a library compiles lies in one of its own folders.
    cmake = (src / "CMakeLists.txt").read_text(encoding="utf-8")
    for library, folders in (("etikor_core", CORE), ("etikor_ui", UI)):
        block = re.search(r"add_library\(" + library + r"\b(.*?)\)", cmake, re.S)
        if not block:
            problems.append(f"{src}/CMakeLists.txt: no add_library({library} ...)")
            continue
        for source in re.findall(r"^\s*([a-z]+)/\S+\.cpp", block.group(1), re.M):
            if source not in folders:
                problems.append(f"{src}/CMakeLists.txt: {library} compiles a file from '{source}/', "
                                f"a folder of the other library")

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

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    if len(sys.argv) > 2:
        pathlib.Path(sys.argv[2]).write_text("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
