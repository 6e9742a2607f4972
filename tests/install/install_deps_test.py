#!/usr/bin/env python3
"""install_deps_test.py -- every script that installs what it needs first (test.sh, play.sh, the tools'
scripts) asks tools/install_deps.sh for a set of packages the script has: one that asks for none, or for
another, stops before it builds anything.

    install_deps_test.py [unittest options]
"""

import glob
import os
import re
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
INSTALL_DEPS = os.path.join(REPO, "tools", "install_deps.sh")


def offered_sets():
    """The sets install_deps.sh takes: the labels of its case on the first argument, but the catch-all."""
    with open(INSTALL_DEPS, encoding="utf-8") as f:
        text = f.read()
    cases = text[text.index('case "${1:-}" in'):text.index("esac")]
    return {label for label in re.findall(r"^\s*([a-z]+)\)", cases, re.MULTILINE)}


def calls():
    """(script, the words after install_deps.sh) for each call in the repository's shell scripts."""
    scripts = [os.path.join(REPO, name) for name in ("test.sh", "play.sh", os.path.join(".ci", "run"))]
    scripts += glob.glob(os.path.join(REPO, "tools", "**", "*.sh"), recursive=True)
    found = []
    for script in scripts:
        if not os.path.exists(script) or os.path.samefile(script, INSTALL_DEPS):
            continue
        with open(script, encoding="utf-8") as f:
            for line in f:
                if line.lstrip().startswith("#"):
                    continue
                for words in re.findall(r"tools/install_deps\.sh([^;&|\n]*)", line):
                    found.append((os.path.relpath(script, REPO), words.split()))
    return found


class InstallDeps(unittest.TestCase):
    def test_every_script_asks_for_a_set_that_install_deps_has(self):
        sets = offered_sets()
        self.assertGreaterEqual(sets, {"play", "test"})
        found = calls()
        self.assertIn("tools/bench.sh", [script for script, _ in found])
        for script, words in found:
            with self.subTest(script=script):
                self.assertEqual(len(words), 1, f"{script} asks install_deps.sh for {words or 'nothing'}")
                self.assertIn(words[0], sets)


if __name__ == "__main__":
    unittest.main(verbosity=2)
