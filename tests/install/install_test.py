#!/usr/bin/env python3
"""install_test.py -- zorb as a player gets it: installed with `cmake --install` into a prefix that is
then moved elsewhere, or packed with `cpack -G DEB` and unpacked into a temporary root. Each time the
installed game, started from an empty working directory under Xvfb, shows its title; the package also
passes lintian, and with its file type a recording opens as a file manager opens it: replayed by zorb.

    install_test.py --build-dir DIR [--cmake PATH] [--cpack PATH] [unittest options, e.g. Install or Package]
"""

import argparse
import glob
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import harness  # noqa: E402
from harness import title_shown, wait_until  # noqa: E402

BUILD_DIR = None
TOOLS = {"cmake": "cmake", "cpack": "cpack"}
APP_ID = "io.github.zorbgame.zorb"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
RECORDING_TYPE = "application/x-zorb-recording"


def run(*args, cwd=None, timeout=300, env=None):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=timeout, env=env)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(args)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done


class Installed(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zorb-install-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def assert_layout(self, prefix, bindir):
        """Every file an install puts in place, relative to the prefix."""
        expected = [f"{bindir}/zorb", f"{bindir}/zorb-level",
                    f"share/applications/{APP_ID}.desktop", f"share/metainfo/{APP_ID}.metainfo.xml",
                    f"share/mime/packages/{APP_ID}.xml",
                    "share/man/man6/zorb.6.gz", "share/man/man6/zorb-level.6.gz",
                    "share/doc/zorb/copyright", "share/doc/zorb/changelog.gz"]
        expected += [f"share/icons/hicolor/{n}x{n}/apps/zorb.png" for n in ICON_SIZES]
        expected += [f"share/zorb/media/{name}" for name in os.listdir(harness.MEDIA)]
        missing = [path for path in expected if not os.path.isfile(os.path.join(prefix, path))]
        self.assertEqual(missing, [])
        for program in ("zorb", "zorb-level"):
            self.assertTrue(os.access(os.path.join(prefix, bindir, program), os.X_OK), program)
        # The licences of what the game holds: the glyph atlas, derived from IPAGothic, among them.
        with open(os.path.join(prefix, "share/doc/zorb/copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        for licence in ("License: Expat", "License: public-domain", "License: IPA-1", "IPA Font License Agreement v1.0"):
            self.assertIn(licence, copyright_text)

    def assert_plays(self, program):
        """Started from an empty folder, the installed game finds its media and shows the title, then
        closes with its window."""
        empty = os.path.join(self.folder, "empty")
        os.makedirs(empty, exist_ok=True)
        session = harness.XSession()
        self.addCleanup(session.close)
        game = harness.Zorb(session, cwd=empty, binary=program)
        self.addCleanup(game.stderr.close)
        self.addCleanup(game.kill)
        self.assertTrue(wait_until(lambda: title_shown(game.screenshot())), game.error_text())
        game.close_window()
        self.assertEqual(game.wait(5), 0, game.error_text())
        self.assertEqual(game.error_text(), "")
        self.assertEqual(os.listdir(empty), [], "the game wrote into its working directory")

    def assert_recordings_open_with_zorb(self, prefix, bindir):
        """As a file manager sees what was installed, with the databases that the system's triggers make: a
        recording is a file type of its own by its first line, whatever its name, and a level file is text;
        the desktop entry opens that type, and its command replays the recording, which then ends by itself
        (a level would stay on the title)."""
        share = os.path.join(prefix, "share")
        run("update-mime-database", os.path.join(share, "mime"))
        run("update-desktop-database", os.path.join(share, "applications"))
        home = os.path.join(self.folder, "home")
        os.makedirs(home, exist_ok=True)
        # No desktop's variables: xdg-mime asks the shared MIME database itself.
        env = {"PATH": os.path.join(prefix, bindir) + os.pathsep + os.environ["PATH"], "HOME": home,
               "XDG_DATA_HOME": home, "XDG_CONFIG_HOME": home, "XDG_DATA_DIRS": share + ":/usr/share"}

        script = os.path.join(self.folder, "quit.script")
        with open(script, "w") as f:
            f.write("seed 3\n300 esc\n400\n600 space\n700\n")  # Esc on the title, then a key closes
        recording = os.path.join(self.folder, "quit.rec")
        run(os.path.join(BUILD_DIR, "zorb-replay"), script, "--media", harness.MEDIA, "--record", recording)
        named_as_text = os.path.join(self.folder, "game.txt")
        shutil.copy(recording, named_as_text)
        for path, expected in ((recording, RECORDING_TYPE), (named_as_text, RECORDING_TYPE),
                               (os.path.join(harness.MEDIA, "map1.txt"), "text/plain")):
            with self.subTest(path=os.path.basename(path)):
                self.assertEqual(run("xdg-mime", "query", "filetype", path, env=env).stdout.strip(), expected)
        desktop = run("xdg-mime", "query", "default", RECORDING_TYPE, env=env).stdout.strip()
        self.assertEqual(desktop, f"{APP_ID}.desktop")

        with open(os.path.join(share, "applications", desktop), encoding="utf-8") as f:
            command = next(line[len("Exec="):] for line in f.read().splitlines() if line.startswith("Exec="))
        argv = [recording if word == "%f" else word for word in shlex.split(command)]
        self.assertIn(recording, argv, f"the desktop entry's command {command!r} takes no file")
        argv[0] = shutil.which(argv[0], path=env["PATH"])
        session = harness.XSession()
        self.addCleanup(session.close)
        opened_from = os.path.join(self.folder, "opened-from")
        os.makedirs(opened_from, exist_ok=True)
        game = harness.Zorb(session, args=argv[1:], cwd=opened_from, binary=argv[0], wait_for_window=False)
        self.addCleanup(game.stderr.close)
        self.addCleanup(game.kill)
        self.assertEqual(game.wait(20), 0, game.error_text())
        self.assertEqual(game.error_text(), "")


class Install(Installed):
    def test_a_moved_install_plays_from_an_empty_folder(self):
        first = os.path.join(self.folder, "first")
        run(TOOLS["cmake"], "--install", BUILD_DIR, "--prefix", first)
        # Moved after installing: the game must find its data from where it is, not where it was put.
        moved = os.path.join(self.folder, "moved")
        os.rename(first, moved)
        self.assert_layout(moved, "bin")
        self.assert_plays(os.path.join(moved, "bin", "zorb"))

    @unittest.skipUnless(shutil.which("appstreamcli"), "appstreamcli is not installed (tools/install_deps.sh test)")
    def test_the_desktop_entry_metainfo_and_icons_validate(self):
        prefix = os.path.join(self.folder, "prefix")
        run(TOOLS["cmake"], "--install", BUILD_DIR, "--prefix", prefix)
        run("appstreamcli", "validate-tree", "--no-net", prefix)


class Package(Installed):
    def test_the_debian_package_unpacked_plays_and_passes_lintian(self):
        run(TOOLS["cpack"], "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"), "-B", self.folder)
        packages = glob.glob(os.path.join(self.folder, "zorb_*.deb"))
        self.assertEqual(len(packages), 1, packages)
        package = packages[0]

        fields = run("dpkg-deb", "-f", package, "Section", "Depends").stdout
        self.assertIn("Section: games", fields)
        depends = fields.split("Depends:", 1)[1]
        # Xlib as linked, and what the game loads at run time, which no linker names: the sound and the
        # controllers, the monitors. No font, font renderer or fontconfig: the texts' glyphs are built into the game.
        for needed in ("libasound2", "libmpg123-0", "libx11-6", "libxext6", "libsdl2-2.0-0", "libxrandr2",
                       "libxinerama1"):
            self.assertIn(needed, depends)
        for unneeded in ("libsdl2-ttf", "libfontconfig", "fonts-ipafont", "libfreetype"):
            self.assertNotIn(unneeded, depends)

        root = os.path.join(self.folder, "root")
        run("dpkg-deb", "-x", package, root)
        self.assert_layout(os.path.join(root, "usr"), "games")
        self.assert_plays(os.path.join(root, "usr", "games", "zorb"))
        self.assert_recordings_open_with_zorb(os.path.join(root, "usr"), "games")

        # Errors fail; warnings and notes are shown for whoever reads the log.
        lintian = subprocess.run(["lintian", "--fail-on", "error", package], capture_output=True, text=True,
                                 timeout=600)
        print(lintian.stdout, end="")
        self.assertEqual(lintian.returncode, 0, lintian.stdout + lintian.stderr)


def main():
    global BUILD_DIR
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    args, rest = parser.parse_known_args()
    BUILD_DIR = os.path.abspath(args.build_dir)
    TOOLS.update(cmake=args.cmake, cpack=args.cpack)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
