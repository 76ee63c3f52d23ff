#!/usr/bin/env python3
"""The layering check against the project's own tree: it passes as the tree
is, and each wrong include put into a copy of it fails with its reason."""
import importlib.util
import pathlib
import shutil
import sys
import tempfile
import unittest

ROOT = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
loader_source = importlib.util.spec_from_file_location("check_layers", ROOT / "scripts" / "check-layers.py")
check_layers = importlib.util.module_from_spec(loader_source)
loader_source.loader.exec_module(check_layers)


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp())
        shutil.copytree(ROOT / "src", self.tmp / "src")
        shutil.copy(ROOT / "ARCHITECTURE.md", self.tmp / "ARCHITECTURE.md")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def problems(self):
        return check_layers.check(self.tmp / "src", self.tmp / "ARCHITECTURE.md")

    def add_line(self, relative, line):
        path = self.tmp / "src" / relative
        path.write_text(line + "\n" + path.read_text(encoding="utf-8"), encoding="utf-8")

    def test_tree_as_it_is(self):
        self.assertEqual(self.problems(), [])

    def test_wrong_includes(self):
        cases = [
            # A folder the table lets include only core, settings and labels.
            ("session/DocManager.cpp", '#include "render/SheetPainter.h"', "'session' may not include 'render'"),
            ("labels/PageGrid.cpp", '#include "cli/JsonWriter.h"', "'labels' may not include 'cli'"),
            ("render/SheetPainter.cpp", '#include "app/MainFrame.h"', "'render' may not include 'app'"),
            ("render/SheetPainter.cpp", "#include <QtWidgets>", "a core folder includes a widgets header"),
            ("output/OutputFile.cpp", "#include <QtPrintSupport/QPrinter>", "a core folder includes a widgets header"),
            ("settings/NumberText.cpp", "#include <QWidget>", "a core folder includes a widgets header"),
        ]
        for relative, line, reason in cases:
            with self.subTest(line=line, into=relative):
                path = self.tmp / "src" / relative
                before = path.read_text(encoding="utf-8")
                self.add_line(relative, line)
                found = self.problems()
                path.write_text(before, encoding="utf-8")
                self.assertTrue(any(reason in p for p in found), found)

    def test_table_is_the_rule(self):
        # Allowed once the table says so, as the table is the one place it is written.
        self.add_line("session/DocManager.cpp", '#include "render/SheetPainter.h"')
        architecture = self.tmp / "ARCHITECTURE.md"
        text = architecture.read_text(encoding="utf-8")
        row = next(l for l in text.splitlines() if l.startswith("| `src/session`"))
        architecture.write_text(text.replace(row, row.rstrip(" |") + ", render |"), encoding="utf-8")
        self.assertEqual(self.problems(), [])

    def test_folder_not_in_table(self):
        (self.tmp / "src" / "extras").mkdir()
        (self.tmp / "src" / "extras" / "Thing.cpp").write_text("int x;\n")
        self.assertTrue(any("'extras' is not in the folder table" in p for p in self.problems()))

    def test_loop(self):
        architecture = self.tmp / "ARCHITECTURE.md"
        text = architecture.read_text(encoding="utf-8")
        row = next(l for l in text.splitlines() if l.startswith("| `src/settings`"))
        architecture.write_text(text.replace(row, row.rstrip(" |") + ", labels |"), encoding="utf-8")
        self.add_line("settings/NumberText.cpp", '#include "labels/PageGrid.h"')
        self.assertTrue(any("include loop between folders" in p for p in self.problems()))


if __name__ == "__main__":
    unittest.main()
