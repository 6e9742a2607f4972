#!/usr/bin/env python3
"""desktop_test.py -- the real zorb on the desktops players have: its window destroyed by another client,
with and without a window manager; displays of every true-colour depth; screens smaller than the picture.

    desktop_test.py [--zorb PATH] [unittest options]
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def start(test, session, **kwargs):
    """The game in the session, killed (if it still runs) after the test."""
    zorb = harness.Zorb(session, binary=harness.ZORB, **kwargs)
    test.addCleanup(zorb.stderr.close)
    test.addCleanup(zorb.kill)
    return zorb


class DestroyedWindow(unittest.TestCase):
    def test_a_window_destroyed_by_another_client_ends_the_game_as_a_close_does(self):
        for window_manager in (True, False):
            with self.subTest(window_manager=window_manager), tempfile.TemporaryDirectory() as folder:
                session = harness.XSession(window_manager=window_manager)
                self.addCleanup(session.close)
                recording = os.path.join(folder, "game.rec")
                zorb = start(self, session, args=("--record", recording))
                zorb.press("z")
                session.xdotool("windowclose", zorb.window)
                status = zorb.wait(5)
                self.assertIsNotNone(status, "zorb still runs 5 s after its window was destroyed")
                self.assertEqual((status, zorb.error_text()), (0, ""))
                done = subprocess.run([harness.zorb_replay(), recording], capture_output=True, text=True,
                                      timeout=60)
                self.assertEqual(done.returncode, 0, "the recording was finished: " + done.stderr)



def close_to(shot, picture, left, top, width, height, tolerance=8):
    """The share of the rectangle's pixels within tolerance of the picture's in every channel: a display of
    fewer bits a channel drops the low bits."""
    near = 0
    for y in range(top, top + height, 2):
        for x in range(left, left + width, 2):
            near += all(abs(a - b) <= tolerance for a, b in zip(shot.pixel(x, y), picture.pixel(x, y)))
    return near / (((width + 1) // 2) * ((height + 1) // 2))


def window_geometry(session, window):
    info = harness.run("xwininfo", "-id", window, env=session.env).stdout
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


class Displays(unittest.TestCase):
    def test_every_true_colour_depth_shows_the_title_in_its_colours(self):
        title = harness.Picture.from_bmp(os.path.join(harness.MEDIA, "taitoru.bmp"))
        for depth in (15, 16, 24, 30):
            with self.subTest(depth=depth):
                session = harness.XSession(f"1024x768x{depth}", window_manager=False)
                self.addCleanup(session.close)
                zorb = start(self, session)
                shown = harness.wait_until(lambda: close_to(zorb.screenshot(), title, 0, 0, 640, 280) > 0.99,
                                           timeout=10)
                self.assertTrue(shown, f"the title is not shown at depth {depth}: {zorb.error_text()}")
                zorb.process.terminate()
                self.assertEqual((zorb.wait(5), zorb.error_text()), (0, ""))

    def test_a_screen_smaller_than_the_picture_holds_the_whole_window(self):
        for width, height in ((800, 480), (320, 240)):
            with self.subTest(screen=f"{width}x{height}"):
                session = harness.XSession(f"{width}x{height}x24")
                self.addCleanup(session.close)
                zorb = start(self, session)
                x, y, w, h = window_geometry(session, zorb.window)
                self.assertLess((w, h), (640, 480))
                self.assertEqual(w * 3, h * 4, "the picture's proportions")
                self.assertGreater(y, 0, "the title bar above the picture is on the screen")
                self.assertTrue(x >= 0 and x + w <= width and y + h <= height, (x, y, w, h))
                self.assertTrue(harness.wait_until(lambda: zorb.screenshot().count(harness.RED) > 100),
                                "the title's red labels are drawn")


if __name__ == "__main__":
    harness.run_tests()
