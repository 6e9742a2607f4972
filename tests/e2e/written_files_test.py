#!/usr/bin/env python3
"""written_files_test.py -- the real zorb in a real window (Xvfb with openbox) writing its files: a
recording or trace on a full disk is said once, at the first failed write, and the game plays on; a
recording of a game killed with SIGKILL holds the game up to then, and zorb-replay plays it that far; a
game started with stderr closed keeps its messages out of its window's connection and its files; a game
with no fonts on the machine shows its texts all the same, loads no font library and writes nothing
it was not asked to.

    written_files_test.py [--zorb PATH] [unittest options]   (zorb-replay beside zorb)
"""

import json
import os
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
            # A walk of more than a second (written in parts as it goes), a turn, then more than a second of
            # standing: it is written too.
            zorb.press("Right", hold=1.5)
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

    def test_a_closed_stderr_neither_holds_the_game_nor_lands_in_a_file(self):
        """Started with stderr closed on a machine without a sound device: the "no audio device" line must go
        neither into the X connection (which froze the game at its first key) nor into the recording."""
        with tempfile.TemporaryDirectory() as folder:
            for record in (False, True):
                with self.subTest(record=record):
                    recording = os.path.join(folder, f"game-{int(record)}.rec")
                    zorb = harness.Zorb(self.session, args=("--record", recording) if record else (),
                                        env={"ZORB_AUDIO_DEVICE": "no-such-device"}, close_stderr=True)
                    self.addCleanup(zorb.kill)
                    self.assertTrue(harness.wait_until(lambda: harness.title_shown(zorb.screenshot())))
                    time.sleep(0.5)  # the sound device is looked for after the first frame, and found missing
                    zorb.press("z")
                    self.assertTrue(harness.wait_until(lambda: not harness.title_shown(zorb.screenshot())),
                                    "the game did not take Z")
                    zorb.process.terminate()
                    self.assertEqual(zorb.wait(5), 0, "SIGTERM did not end the game")
                    if not record:
                        continue
                    with open(recording) as f:
                        self.assertNotIn("zorb:", f.read())
                    done = subprocess.run([harness.zorb_replay(), recording, "--media", harness.MEDIA],
                                          capture_output=True, text=True, timeout=60)
                    self.assertEqual(done.returncode, 0, done.stderr)

    def test_the_game_writes_nothing_unasked_and_draws_its_texts_without_a_font(self):
        # A home of its own, with no fonts: the texts come from the game itself, and a whole game leaves the
        # home as it found it.
        with tempfile.TemporaryDirectory() as home:
            config = os.path.join(home, "fonts.conf")
            with open(config, "w") as f:
                f.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n")
            before = sorted(os.listdir(home))
            zorb = harness.Zorb(self.session, env={"HOME": home, "XDG_CACHE_HOME": os.path.join(home, "cache"),
                                                   "XDG_CONFIG_HOME": os.path.join(home, "config"),
                                                   "FONTCONFIG_FILE": config})
            self.addCleanup(zorb.kill)
            self.assertTrue(harness.wait_until(lambda: harness.title_shown(zorb.screenshot())), zorb.error_text())
            with open(f"/proc/{zorb.process.pid}/maps") as f:
                mapped = f.read()
            for library in ("libSDL2_ttf", "libfreetype", "libfontconfig"):
                self.assertNotIn(library, mapped)
            zorb.press("z")
            zorb.press("space", after=2.0)  # the dot-count screen, then play
            zorb.close_window()
            self.assertEqual(zorb.wait(5), 0, zorb.error_text())
            self.assertEqual(zorb.error_text(), "")
            self.assertEqual(sorted(os.listdir(home)), before)


if __name__ == "__main__":
    harness.run_tests()
