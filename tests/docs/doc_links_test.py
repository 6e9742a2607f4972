#!/usr/bin/env python3
"""doc_links_test.py -- the documents lead where they say: every relative link of every *.md file of the
tree names a file or folder that is there (and a #fragment, a heading of the document it names); every path
of the tree a document quotes as code (`tools/measure.py`, `tests/replays/*.script`) is there; and every
document outside tests/ can be reached from README.md by its links. A file moved or renamed without its
documents fails here.

    doc_links_test.py [--root DIR] [unittest options]
"""

import argparse
import glob
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

FENCE = re.compile(r"^\s*(```|~~~)")
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s*\[[^\]]+\]:\s*(\S+)")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")


def skipped_folder(path, name):
    """Folders that hold no documents of the tree: hidden ones, installed packages and builds."""
    return (name.startswith(".") or name == "node_modules" or name == "fuzz-out"
            or os.path.exists(os.path.join(path, name, "CMakeCache.txt"))
            or (os.path.samefile(path, ROOT) and name.startswith("build")))


def documents():
    """Every *.md file of the tree, relative to it."""
    found = []
    for folder, subfolders, files in os.walk(ROOT):
        subfolders[:] = sorted(name for name in subfolders if not skipped_folder(folder, name))
        found += [os.path.relpath(os.path.join(folder, name), ROOT) for name in sorted(files) if name.endswith(".md")]
    return found


def read_lines(document):
    with open(os.path.join(ROOT, document), encoding="utf-8") as f:
        return f.read().split("\n")


def slug(heading):
    """The fragment a heading gets, as GitHub makes it: its text without Markdown's marks, lower case,
    without punctuation, spaces as hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").replace("*", "")
    text = re.sub(r"[^\w\- ]", "", text.lower())
    return text.replace(" ", "-")


def fragments(document):
    """The fragments of a document's headings (a repeated heading's get -1, -2, ...)."""
    seen = {}
    result = set()
    in_fence = False
    for line in read_lines(document):
        if FENCE.match(line):
            in_fence = not in_fence
            continue
        match = None if in_fence else HEADING.match(line)
        if match:
            base = slug(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            result.add(base if count == 0 else f"{base}-{count}")
    return result


def scan(document):
    """(line number, link target) for each link, and (line number, word) for each word of code."""
    links, code_words = [], []
    in_fence = False
    for number, line in enumerate(read_lines(document), start=1):
        if FENCE.match(line):
            in_fence = not in_fence
            continue
        if in_fence:
            code_words += [(number, word) for word in line.split()]
            continue
        prose = line
        for match in CODE_SPAN.finditer(line):
            code_words += [(number, word) for word in match.group(2).split()]
            prose = prose.replace(match.group(0), " ")
        links += [(number, target) for target in LINK.findall(prose)]
        match = REFERENCE.match(prose)
        if match:
            links.append((number, match.group(1)))
    return links, code_words


def is_external(target):
    return re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) is not None


def link_faults(document):
    """What is wrong with a document's links, one line each."""
    faults = []
    folder = os.path.dirname(document)
    links, _ = scan(document)
    for number, target in links:
        if is_external(target):
            continue
        path, _, fragment = target.partition("#")
        named = os.path.normpath(os.path.join(folder, path)) if path else document
        where = f"{document}:{number}: {target}"
        if named.startswith(".."):
            faults.append(f"{where}: outside the tree")
        elif not os.path.exists(os.path.join(ROOT, named)):
            faults.append(f"{where}: no such file")
        elif fragment and named.endswith(".md") and fragment not in fragments(named):
            faults.append(f"{where}: {named} has no heading #{fragment}")
    return faults


def top_folders():
    return {name for name in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, name))
            and not skipped_folder(ROOT, name)}


def code_path_faults(document):
    """Paths of the tree that a document quotes as code and that are not there: words that begin with one of
    the tree's top folders (`src/...`, `tools/...`), a pattern matching at least one file."""
    faults = []
    folders = top_folders()
    _, words = scan(document)
    for number, word in words:
        word = word.strip(",.;:'\"()")
        head = word.split("/", 1)[0]
        if "/" not in word or head not in folders:
            continue
        if not glob.glob(os.path.join(ROOT, word)):
            faults.append(f"{document}:{number}: `{word}`: no such file")
    return faults


def unreachable(start="README.md"):
    """The documents outside tests/ that no chain of links from README.md reaches."""
    reached, waiting = set(), [start]
    while waiting:
        document = waiting.pop()
        if document in reached:
            continue
        reached.add(document)
        for _, target in scan(document)[0]:
            path = target.partition("#")[0]
            if not path or is_external(target):
                continue
            named = os.path.normpath(os.path.join(os.path.dirname(document), path))
            if os.path.isdir(os.path.join(ROOT, named)):
                # A link to a folder reaches the folder's README, as a repository's page shows it.
                named = os.path.join(named, "README.md")
            if named.endswith(".md") and os.path.isfile(os.path.join(ROOT, named)):
                waiting.append(named)
    return [d for d in documents() if d not in reached and not d.startswith("tests" + os.sep)]


class DocumentLinks(unittest.TestCase):
    def test_every_relative_link_names_a_file_and_heading_that_are_there(self):
        faults = [fault for document in documents() for fault in link_faults(document)]
        self.assertEqual(faults, [], "\n" + "\n".join(faults))

    def test_every_path_of_the_tree_quoted_as_code_is_there(self):
        faults = [fault for document in documents() for fault in code_path_faults(document)]
        self.assertEqual(faults, [], "\n" + "\n".join(faults))

    def test_every_document_can_be_reached_from_the_readme(self):
        self.assertEqual(unreachable(), [], "link each of these from README.md or a document it links")


class Slugs(unittest.TestCase):
    def test_headings_become_the_fragments_github_gives_them(self):
        cases = [
            ("Recordings, scripts and traces", "recordings-scripts-and-traces"),
            ("0.1 (2026-12-15)", "01-2026-12-15"),
            ("The `--update` workflow", "the---update-workflow"),
            ("zorb on Linux, inside", "zorb-on-linux-inside"),
            ("What `kit.h` keeps, and why", "what-kith-keeps-and-why"),
        ]
        for heading, fragment in cases:
            with self.subTest(heading=heading):
                self.assertEqual(slug(heading), fragment)


def main():
    global ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=ROOT)
    args, rest = parser.parse_known_args()
    ROOT = os.path.abspath(args.root)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
