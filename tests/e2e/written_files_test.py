#!/usr/bin/env python3
"""written_files_test.py -- the real zorb in a real window (Xvfb with openbox) writing its files: a
recording or trace on a full disk is said once, at the first failed write, and the game plays on; a
recording of a game killed with SIGKILL holds the game up to then, and zorb-replay plays it that far; the
glyph cache is written as soon as the title is shown, shows the same title as the font itself without
loading the font renderer, and is never used once the font it was made from has changed.

    written_files_test.py [--zorb PATH] [unittest options]   (zorb-replay beside zorb)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

FULL_DISK = "zorb: cannot write /dev/full: No space left on device"


class WrittenFiles(harness.SessionTestCase):
    def start(self, *args):
        zorb = harness.Zorb(self.session, args=args)
        self.addCleanup(zorb.kill)
        return zorb

    def test_a_full_disk_is_said_once_and_the_game_plays_on(self):
        for option in ("--record", "--trace"):
            with self.subTest(option):
                zorb = self.start(option, "/dev/full")
                zorb.press("z")  # the title's answer changes: the recording writes; a frame: the trace does
                said = harness.wait_until(lambda: FULL_DISK in zorb.error_text(), timeout=5)
                self.assertTrue(said, zorb.error_text())
                self.assertIsNone(zorb.process.poll(), "the game plays on")
                zorb.press("Down")
                time.sleep(1.5)  # a second of play and more writes
                zorb.close_window()
                self.assertEqual(zorb.wait(5), 0, zorb.error_text())
                self.assertEqual(zorb.error_text().count("cannot write"), 1, zorb.error_text())

    def test_a_killed_games_recording_replays_up_to_the_kill(self):
        """The replay of what a game killed in play left behind is that game, frame by frame, up to at most a
        second before the kill."""
        with tempfile.TemporaryDirectory() as folder:
            recording = os.path.join(folder, "game.rec")
            zorb = harness.TracedZorb(self.session, args=("--record", recording))
            self.addCleanup(zorb.cleanup)
            zorb.press("z")
            self.assertIsNotNone(zorb.wait_for(scene=5))
            zorb.press("Down")  # 20 dots
            zorb.press("space")
            self.assertIsNotNone(zorb.wait_for(scene=1, timeout=6))
            zorb.press("Right", hold=0.5)  # a walk, then more than a second of standing: it is written too
            zorb.press("Down", hold=0.3, after=1.5)
            zorb.process.kill()
            zorb.process.wait()
            with open(zorb.trace_path) as f:
                played = [json.loads(line) for line in f.read().split("\n")[:-1]]  # a cut last line is left out
            trace = os.path.join(folder, "replay.trace")
            done = subprocess.run([harness.zorb_replay(), recording, "--trace", trace, "--media", harness.MEDIA],
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(trace) as f:
                replayed = [json.loads(line) for line in f]
            # The frame in which the recording runs out may differ; the clock is the real one, then a virtual one.
            without_clock = lambda states: [{k: v for k, v in s.items() if k != "ms"} for s in states]
            self.assertGreater(len(replayed), len(played) - 90, "more than a second of play lost")
            self.assertEqual(without_clock(replayed[:-1]), without_clock(played[:len(replayed) - 1]))
            self.assertEqual(replayed[-2]["scene"], 1, "the replay reaches the play the game was in")

    def test_the_glyph_cache_shows_the_same_title_without_the_renderer_and_a_stale_one_is_made_anew(self):
        with tempfile.TemporaryDirectory() as home:
            cache = os.path.join(home, "zorb", "glyphs")

            def stale():  # the font's witness as if the font had been rewritten since
                with open(cache) as f:
                    lines = f.read().splitlines(keepends=True)
                with open(cache, "w") as f:
                    for line in lines:
                        if line.startswith("witness ") and line.rstrip("\n").endswith(font):
                            size, rest = line[len("witness "):].split(" ", 1)
                            line = f"witness {int(size) + 1} {rest}"
                        f.write(line)

            def unwritable():  # the cache home is a file: the cache can be neither read nor written
                shutil.rmtree(os.path.dirname(cache))
                with open(os.path.dirname(cache), "w") as f:
                    f.write("no folder")

            shots = []
            runs = (("no cache yet", None, True), ("its cache", None, False), ("a stale cache", stale, True),
                    ("a cache that cannot be written", unwritable, True))
            for name, change, renderer_expected in runs:
                with self.subTest(name):
                    if change:
                        change()
                    before = os.path.getmtime(cache) if os.path.isfile(cache) else None
                    zorb = harness.Zorb(self.session, env={"XDG_CACHE_HOME": home})
                    self.addCleanup(zorb.kill)
                    self.assertTrue(harness.wait_until(lambda: harness.title_shown(zorb.screenshot())), name)
                    with open(f"/proc/{zorb.process.pid}/maps") as f:
                        self.assertEqual("libSDL2_ttf" in f.read(), renderer_expected)
                    shots.append(zorb.screenshot())
                    if name == "no cache yet":  # written at once, not only at the end: a killed game keeps it
                        self.assertTrue(harness.wait_until(lambda: os.path.isfile(cache), timeout=2))
                    zorb.close_window()
                    self.assertEqual(zorb.wait(5), 0, zorb.error_text())
                    self.assertNotIn("cache", zorb.error_text())
                    if name == "a cache that cannot be written":
                        self.assertFalse(os.path.isfile(cache))
                    else:
                        self.assertTrue(os.path.isfile(cache))
                        self.assertEqual(os.path.getmtime(cache) == before, name == "its cache", "written anew?")
                        with open(cache) as f:
                            font = next(line.split(" ", 1)[1].rstrip("\n") for line in f if line.startswith("font "))
            for name, shot in zip((r[0] for r in runs[1:]), shots[1:]):
                self.assertEqual(shot.same_as(shots[0]), 1.0, f"the title with {name} differs")


if __name__ == "__main__":
    harness.run_tests()
