#!/usr/bin/env python3
"""desktop_test.py -- the real zorb on the desktops players have: its window destroyed by another client,
with and without a window manager.

    desktop_test.py [--zorb PATH] [unittest options]
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


class DestroyedWindow(unittest.TestCase):
    def test_a_window_destroyed_by_another_client_ends_the_game_as_a_close_does(self):
        for window_manager in (True, False):
            with self.subTest(window_manager=window_manager), tempfile.TemporaryDirectory() as folder:
                session = harness.XSession(window_manager=window_manager)
                self.addCleanup(session.close)
                recording = os.path.join(folder, "game.rec")
                zorb = harness.Zorb(session, args=("--record", recording), binary=harness.ZORB)
                self.addCleanup(zorb.kill)
                zorb.press("z")
                session.xdotool("windowclose", zorb.window)
                status = zorb.wait(5)
                self.assertIsNotNone(status, "zorb still runs 5 s after its window was destroyed")
                self.assertEqual((status, zorb.error_text()), (0, ""))
                done = subprocess.run([harness.zorb_replay(), recording], capture_output=True, text=True,
                                      timeout=60)
                self.assertEqual(done.returncode, 0, "the recording was finished: " + done.stderr)


if __name__ == "__main__":
    harness.run_tests()
