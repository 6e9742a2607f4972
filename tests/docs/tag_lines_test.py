#!/usr/bin/env python3
"""tag_lines_test.py -- every source file of the tree opens with its tag line, and the tag line names the file
it is in: `// name.cpp -- what it holds`, `# name.sh -- ...`, `/* name.css -- ... */` or a docstring
`\"\"\"name.py -- ...`, after a `#!` line where there is one. The name may be followed by the program's
arguments (`# check_reproducible.sh GENERATOR SOURCE_DIR -- ...`); a CMakeLists.txt names its folder
(`# tools/level_check -- ...`), the tree's own names itself. A file moved or renamed without its tag line
fails here.

    tag_lines_test.py [--root DIR] [unittest options]
"""

import argparse
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# What a source file is: these endings, CMakeLists.txt, and any other file that starts with `#!`.
SOURCE_ENDINGS = (".c", ".cpp", ".h", ".js", ".mjs", ".py", ".sh", ".cmake", ".css", ".rc")
# Folders of data, not sources: the media, the fixtures and fuzzing seeds, the icons and templates.
DATA_FOLDERS = {"media", "res", "licenses", os.path.join("tests", "fixtures"), os.path.join("tests", "fuzz", "corpus"),
                os.path.join("tests", "replays")}
TAG = re.compile(r'^(?://|#|/\*|""")\s*(\S+)(?:\s+[^\s-][^\n]*?)?\s+--\s+\S')


def skipped_folder(path, name):
    """Folders that hold none of the tree's sources: git's, installed packages, builds, data."""
    relative = os.path.relpath(os.path.join(path, name), ROOT)
    return ((name.startswith(".") and name != ".ci") or name == "node_modules" or name == "fuzz-out"
            or os.path.exists(os.path.join(path, name, "CMakeCache.txt")) or relative in DATA_FOLDERS
            or (os.path.samefile(path, ROOT) and name.startswith("build")))


def first_line(path):
    """The line a tag line must be: the first, or the second after a `#!` line."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [f.readline().rstrip("\n"), f.readline().rstrip("\n")]
    return lines[1] if lines[0].startswith("#!") else lines[0]


def is_source(path):
    name = os.path.basename(path)
    if name.endswith(SOURCE_ENDINGS) or name == "CMakeLists.txt":
        return True
    if "." in name:
        return False
    with open(path, "rb") as f:
        return f.read(2) == b"#!"


def sources():
    """Every source file of the tree, relative to it."""
    found = []
    for folder, subfolders, files in os.walk(ROOT):
        subfolders[:] = sorted(name for name in subfolders if not skipped_folder(folder, name))
        found += [os.path.relpath(os.path.join(folder, name), ROOT) for name in sorted(files)
                  if is_source(os.path.join(folder, name))]
    return found


def names_for(relative):
    """The names a file's tag line may give it."""
    name = os.path.basename(relative)
    folder = os.path.dirname(relative)
    if name == "CMakeLists.txt" and folder:
        return {folder.replace(os.sep, "/")}
    return {name}


def tag_fault(relative, line):
    """What is wrong with a file's tag line, or None."""
    match = TAG.match(line)
    if not match:
        return f"{relative}: no tag line (`// name -- what it holds`): {line[:60]!r}"
    if match.group(1) not in names_for(relative):
        return f"{relative}: its tag line names {match.group(1)}"
    return None


class TagLines(unittest.TestCase):
    def test_every_source_file_opens_with_a_tag_line_that_names_it(self):
        faults = [fault for relative in sources()
                  if (fault := tag_fault(relative, first_line(os.path.join(ROOT, relative))))]
        self.assertEqual(faults, [], "\n" + "\n".join(faults))

    def test_the_sources_are_found(self):
        found = set(sources())
        for expected in ["src/shell/main_loop.cpp", "src/platform/kit.h", "tests/CMakeLists.txt", "test.sh",
                         "src/platform/web/page/make.js", "tests/docs/tag_lines_test.py", ".ci/run"]:
            self.assertIn(expected.replace("/", os.sep), found)
        self.assertFalse(any(path.startswith(("media", "build")) for path in found), sorted(found)[:5])


class Rule(unittest.TestCase):
    def test_a_tag_line_names_its_own_file(self):
        cases = [
            ("src/a/x11_clock.cpp", "// x11_clock.cpp -- the clock", None),
            ("src/a/linux_clock.cpp", "// x11_clock.cpp -- the clock", "names x11_clock.cpp"),
            ("tools/run.sh", "# run.sh -- runs", None),
            ("tools/serve.py", "\"\"\"serve.py DIR PORT -- serves DIR", None),
            ("tools/serve.py", "\"\"\"serve.py: serves", "no tag line"),
            ("page/page.css", "/* page.css -- the page's look */", None),
            ("tests/level_check/CMakeLists.txt", "# tests/level_check -- its tests", None),
            ("tests/level_check/CMakeLists.txt", "# CMakeLists.txt -- its tests", "names CMakeLists.txt"),
            ("CMakeLists.txt", "# CMakeLists.txt -- the build", None),
            ("src/x.h", "#pragma once", "no tag line"),
            ("src/x.h", "// x.h --", "no tag line"),
            ("src/x.h", "// x.h - what it holds", "no tag line"),
        ]
        for relative, line, fault in cases:
            with self.subTest(relative=relative, line=line):
                said = tag_fault(relative.replace("/", os.sep), line)
                if fault is None:
                    self.assertIsNone(said)
                else:
                    self.assertIn(fault, said or "")


def main():
    global ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=ROOT)
    args, rest = parser.parse_known_args()
    ROOT = os.path.abspath(args.root)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
