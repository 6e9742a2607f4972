#!/usr/bin/env python3
"""release_test.py -- tools/release.sh as a maintainer runs it, on this checkout's commit: made twice, in two
folders that differ in name and depth and at two different times, the release is the same byte for byte, file
by file (and where a file differs, the member inside it that does is named); and it holds each download as
players and packagers take it. A checkout with changes not committed is refused.

    release_test.py --work DIR [--from-build BUILD] [--jobs N] [unittest options]

The second release is always made afresh in a new clone in DIR, from nothing but the commit's source. The
first is made in BUILD (release.sh --from-build: this checkout's build, whose Windows and web legs have built
BUILD/windows and BUILD/web already, so that it costs little more than packing), or, without BUILD or when
the checkout has changes not committed, afresh in another clone. It tests the commit, not changes not
committed yet.
"""

import argparse
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import time
import unittest
import zipfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WORK = FROM_BUILD = JOBS = None


def git(*args, cwd=REPO):
    return subprocess.run(["git", *args], cwd=cwd, capture_output=True, text=True, check=True).stdout.strip()


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(zorb VERSION ([0-9.]+)", f.read()).group(1)


def clone(commit, folder):
    """A fresh clone of the commit at folder, sharing this repository's objects."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.dirname(folder), exist_ok=True)
    git("clone", "--quiet", "--shared", "--no-checkout", REPO, folder)
    git("checkout", "--quiet", "--detach", commit, cwd=folder)


def release(checkout, dist, *options):
    """Runs tools/release.sh in the checkout, the release going into dist: its folder and how long it took."""
    start = time.monotonic()
    done = subprocess.run(["tools/release.sh", "--jobs", str(JOBS), "--dist", dist, *options], cwd=checkout,
                          capture_output=True, text=True, timeout=3600)
    if done.returncode != 0:
        raise AssertionError(f"tools/release.sh failed in {checkout} ({done.returncode}):\n{done.stdout}{done.stderr}")
    return os.path.join(dist, f"zorb-{project_version()}"), time.monotonic() - start


def members(path):
    """What an archive holds, member by member: name -> (its metadata by name, its bytes)."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            return {i.filename: ({"time": i.date_time, "mode": oct(i.external_attr >> 16), "system": i.create_system,
                                  "extra": i.extra.hex()}, archive.read(i)) for i in archive.infolist()}
    if path.endswith(".deb"):
        inner = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], capture_output=True, check=True).stdout
        control = subprocess.run(["dpkg-deb", "--ctrl-tarfile", path], capture_output=True, check=True).stdout
        return {**tar_members(inner), **{"DEBIAN/" + k: v for k, v in tar_members(control).items()}}
    if path.endswith(".tar.gz"):
        with open(path, "rb") as f:
            return tar_members(f.read())
    return {}


def tar_members(data):
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return {m.name: ({"time": m.mtime, "mode": oct(m.mode), "owner": (m.uid, m.gid, m.uname, m.gname)},
                         archive.extractfile(m).read() if m.isfile() else b"") for m in archive.getmembers()}


def differences(first, second):
    """Where two files of the same name differ, in words: the members of an archive that differ, else the
    first byte."""
    ours, theirs = members(first), members(second)
    if ours or theirs:
        said = [f"{name}: only in one" for name in sorted(set(ours) ^ set(theirs))]
        for name in sorted(set(ours) & set(theirs)):
            (meta, data), (other_meta, other_data) = ours[name], theirs[name]
            said += [f"{name}: {key} {meta[key]} against {other_meta[key]}"
                     for key in meta if meta[key] != other_meta[key]]
            if data != other_data:
                said.append(f"{name}: its bytes differ")
        if said:
            return said
    with open(first, "rb") as a, open(second, "rb") as b:
        one, other = a.read(), b.read()
    at = next((i for i, (x, y) in enumerate(zip(one, other)) if x != y), min(len(one), len(other)))
    return [f"from byte {at} ({len(one)} and {len(other)} bytes)"]


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.commit = git("rev-parse", "HEAD")
        changed = git("status", "--porcelain")
        if changed:
            print(f"release_test.py: the checkout has changes not committed; this tests {cls.commit[:12]} without them",
                  file=sys.stderr)
        cls.version = project_version()
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        # Two folders unlike in name and depth, the second made a while after the first.
        if FROM_BUILD and not changed:
            first = release(REPO, os.path.join(WORK, "dist-first"), "--from-build", FROM_BUILD)
            how = f"in {FROM_BUILD}"
        else:
            first_clone = os.path.join(WORK, "first")
            clone(cls.commit, first_clone)
            first, how = release(first_clone, os.path.join(WORK, "dist-first")), "afresh in a clone"
        cls.clone = os.path.join(WORK, "and-the-second", "clone-of-another-name")
        clone(cls.commit, cls.clone)
        second = release(cls.clone, os.path.join(WORK, "dist-second"))
        print(f"release_test.py: tools/release.sh --jobs {JOBS} took {first[1]:.0f} s {how}, then {second[1]:.0f} s "
              "afresh", file=sys.stderr)
        cls.dists = [first[0], second[0]]
        cls.dist = first[0]

    def path(self, name):
        return os.path.join(self.dist, name)

    def test_the_same_commit_makes_the_same_bytes_in_two_folders(self):
        first, second = (sorted(os.listdir(dist)) for dist in self.dists)
        self.assertEqual(first, second)
        differ = {}
        for name in first:
            a, b = (os.path.join(dist, name) for dist in self.dists)
            with open(a, "rb") as one, open(b, "rb") as other:
                if one.read() != other.read():
                    differ[name] = differences(a, b)
        if differ:
            self.fail("the two releases differ:\n" + "\n".join(f"{name}: {'; '.join(said[:8])}"
                                                                for name, said in differ.items()))

    def test_each_download_is_there_with_its_checksum(self):
        v = self.version
        downloads = [f"zorb-{v}-notes.md", f"zorb-{v}-page.zip", f"zorb-{v}-windows.zip", f"zorb-{v}.tar.gz",
                     f"zorb_{v}_amd64.deb"]
        self.assertEqual(sorted(os.listdir(self.dist)), sorted(downloads + ["SHA256SUMS"]))
        sums = {}
        with open(self.path("SHA256SUMS"), encoding="utf-8") as f:
            for line in f:
                digest, name = line.rstrip("\n").split("  ", 1)
                sums[name] = digest
        self.assertEqual(sorted(sums), sorted(downloads))
        for name in downloads:
            with open(self.path(name), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), sums[name], name)

    def test_the_package_is_this_version_and_says_its_commit(self):
        package = self.path(f"zorb_{self.version}_amd64.deb")
        fields = subprocess.run(["dpkg-deb", "-f", package, "Package", "Version"], capture_output=True, text=True,
                                check=True).stdout
        self.assertEqual(fields, f"Package: zorb\nVersion: {self.version}\n")
        root = os.path.join(WORK, "unpacked")
        shutil.rmtree(root, ignore_errors=True)
        subprocess.run(["dpkg-deb", "-x", package, root], check=True)
        said = subprocess.run([os.path.join(root, "usr", "games", "zorb"), "--version"], capture_output=True,
                              text=True, check=True).stdout
        self.assertEqual(said, f"zorb {self.version} (git {git('rev-parse', '--short', self.commit)})\n")

    def test_the_zips_hold_the_game_and_the_page_at_the_commits_time(self):
        # In a zip's two-second steps.
        commit_time = time.gmtime(int(git("log", "-1", "--format=%ct", self.commit)) // 2 * 2)[:6]
        for name, wanted in ((f"zorb-{self.version}-windows.zip", ["zorb/zorb.exe", "zorb/media/map1.txt",
                                                                   "zorb/README.txt", "zorb/LICENSE.txt"]),
                             (f"zorb-{self.version}-page.zip", ["index.html", "sw.js", "zorb.js", "zorb.wasm",
                                                                "zorb.data", "manifest.webmanifest", "LICENSE.txt"])):
            with self.subTest(name), zipfile.ZipFile(self.path(name)) as archive:
                names = archive.namelist()
                self.assertEqual(names, sorted(names))
                self.assertEqual([n for n in wanted if n not in names], [])
                self.assertEqual({i.date_time for i in archive.infolist()}, {commit_time})
        with zipfile.ZipFile(self.path(f"zorb-{self.version}-page.zip")) as page:
            help_text = page.read("index.html").decode("utf-8")
        self.assertIn(f"zorb {self.version} (git {git('rev-parse', '--short', self.commit)})", help_text)

    def test_the_source_archive_is_the_commit_and_names_it(self):
        prefix = f"zorb-{self.version}/"
        with tarfile.open(self.path(f"zorb-{self.version}.tar.gz")) as archive:
            files = sorted(m.name[len(prefix):] for m in archive.getmembers() if m.isfile())
            self.assertEqual([m.name for m in archive.getmembers() if not (m.name + "/").startswith(prefix)], [])
            named = archive.extractfile(prefix + "cmake/source_commit.txt").read().decode()
        self.assertEqual(files, sorted(git("ls-tree", "-r", "--name-only", self.commit).splitlines()))
        short = git("rev-parse", "--short", self.commit)
        self.assertEqual(named, f"{short} {git('log', '-1', '--format=%ct', self.commit)}\n")

    def test_the_notes_are_the_versions_news(self):
        with open(os.path.join(REPO, "NEWS.md"), encoding="utf-8") as f:
            news = f.read()
        section = re.search(rf"^## {re.escape(self.version)} (\(.*?\))\n(.*?)(?=^## |\Z)", news, re.S | re.M)
        with open(self.path(f"zorb-{self.version}-notes.md"), encoding="utf-8") as f:
            notes = f.read()
        self.assertEqual(notes, f"# zorb {self.version} {section.group(1)}\n" + section.group(2).rstrip("\n") + "\n")

    def test_a_checkout_with_changes_is_refused(self):
        changed = os.path.join(self.clone, "NEWS.md")
        with open(changed, "a", encoding="utf-8") as f:
            f.write("- a change not committed\n")
        try:
            done = subprocess.run(["tools/release.sh"], cwd=self.clone, capture_output=True, text=True, timeout=60)
        finally:
            git("checkout", "--", "NEWS.md", cwd=self.clone)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("changes that are not committed", done.stderr)
        self.assertTrue(os.path.isdir(self.dists[1]), "the release made before is left as it was")


def main():
    global WORK, FROM_BUILD, JOBS
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--from-build")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args, rest = parser.parse_known_args()
    WORK, JOBS = os.path.abspath(args.work), args.jobs
    FROM_BUILD = args.from_build and os.path.abspath(args.from_build)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
