#!/usr/bin/env python3
"""debian_changelog_test.py -- the Debian changelog that cmake/debian_changelog.cmake makes from NEWS.md:
its releases newest first, in Debian's form, the unreleased part left out, Markdown's marks gone and
nothing else lost; and no changelog at all when NEWS.md's newest release is not the project's version.

    debian_changelog_test.py [--cmake PATH] [unittest options]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "cmake",
                      "debian_changelog.cmake")
CMAKE = "cmake"
MAINTAINER = "the zorb developers <zorb@users.noreply.example>"

NEWS = """# What changed

An introduction that is no release.

## Unreleased
- Not released yet.

## 0.2 (2027-02-28)
The second release.

### For players
- Levels in links (`#level=CODE`); see [the codes](docs/links.md) and [x]; nothing **lost**,
  over a continuation line that makes the item longer than one line of a changelog can hold.
- A second item.

## 0.1 (2026-12-15)
- The first release.
"""

CHANGELOG = f"""zorb (0.2) unstable; urgency=medium

  * The second release.

  For players:
  * Levels in links (#level=CODE); see the codes and [x]; nothing lost, over a
    continuation line that makes the item longer than one line of a changelog
    can hold.
  * A second item.

 -- {MAINTAINER}  Sun, 28 Feb 2027 00:00:00 +0000

zorb (0.1) unstable; urgency=medium

  * The first release.

 -- {MAINTAINER}  Tue, 15 Dec 2026 00:00:00 +0000
"""


class DebianChangelog(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zorb-changelog-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.out = os.path.join(self.folder, "changelog")

    def make(self, news, version, date):
        if os.path.exists(self.out):
            os.remove(self.out)  # from a case before
        path = os.path.join(self.folder, "NEWS.md")
        with open(path, "w", encoding="utf-8") as f:
            f.write(news)
        return subprocess.run([CMAKE, f"-DNEWS={path}", f"-DOUT={self.out}", f"-DVERSION={version}",
                               f"-DDATE={date}", f"-DMAINTAINER={MAINTAINER}", "-P", SCRIPT],
                              capture_output=True, text=True, timeout=60)

    def test_the_releases_become_entries_newest_first(self):
        done = self.make(NEWS, "0.2", "2027-02-28")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(self.out, encoding="utf-8") as f:
            self.assertEqual(f.read(), CHANGELOG)

    @unittest.skipUnless(shutil.which("dpkg-parsechangelog"), "no dpkg-parsechangelog (tools/install_deps.sh test)")
    def test_dpkg_reads_every_entry(self):
        self.assertEqual(self.make(NEWS, "0.2", "2027-02-28").returncode, 0)
        done = subprocess.run(["dpkg-parsechangelog", "-l", self.out, "--all", "--format", "rfc822"],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual([line for line in done.stdout.splitlines() if line.startswith("Version:")],
                         ["Version: 0.2", "Version: 0.1"])

    def test_a_news_file_that_disagrees_with_the_project_makes_no_changelog(self):
        cases = [
            ("a version the project has moved past", NEWS, "0.3", "2027-02-28", "newest release is 0.2"),
            ("another day", NEWS, "0.2", "2027-03-01", "0.2 of 2027-03-01"),
            ("nothing released", "# What changed\n\n## Unreleased\n- Soon.\n", "0.1", "2026-12-15", "no release"),
            ("a heading of no release", "## 0.2, soon\n- Soon.\n", "0.2", "2027-02-28", "## 0.2, soon"),
        ]
        for name, news, version, date, said in cases:
            with self.subTest(name):
                done = self.make(news, version, date)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(said, " ".join(done.stderr.split()))
                self.assertFalse(os.path.exists(self.out))


def main():
    global CMAKE
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    args, rest = parser.parse_known_args()
    CMAKE = args.cmake
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
