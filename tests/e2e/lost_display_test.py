#!/usr/bin/env python3
"""lost_display_test.py -- the real zorb when its X server goes away under it (the server ends, the session
closes): the game says so in one line and ends with status 1, as if its window had been closed, rather than
being aborted from inside Xlib; a recording made until then replays to that moment, and the trace written
meanwhile holds every frame to that moment, frame for frame as the replay of the recording has them.

    lost_display_test.py [--zorb PATH] [unittest options]
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def frames_of(path):
    """A trace's lines without their "ms" field (the live game's clock is the machine's, a replay's virtual)."""
    with open(path) as f:
        return [re.sub(r',"ms":[0-9.]+', "", line) for line in f]


class LostDisplay(unittest.TestCase):
    def test_the_game_ends_with_one_line_when_its_display_goes(self):
        # (where the game is when the server goes, keys pressed before, the scene a recording reaches)
        cases = [("on the title", (), 0),
                 ("on the dot-count screen, recording", ("z",), 5)]
        for name, keys, scene in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                session = harness.XSession(window_manager=False)
                self.addCleanup(session.close)
                recording = os.path.join(folder, "game.rec")
                live = os.path.join(folder, "live.trace")
                zorb = harness.Zorb(session, args=("--record", recording, "--trace", live))
                self.addCleanup(zorb.kill)
                for key in keys:
                    zorb.press(key)
                time.sleep(1.5)  # more than a second on that screen: the recording has written it
                session.xvfb.terminate()
                status = zorb.wait(10)
                self.assertIsNotNone(status, "zorb still runs 10 s after its display went")
                self.assertEqual(status, 1, zorb.error_text())
                said = f'zorb: the connection to the X display "{session.display}" was lost; the game ends\n'
                self.assertEqual(zorb.error_text(), said)

                trace = os.path.join(folder, "replay.trace")
                done = subprocess.run([harness.zorb_replay(), recording, "--trace", trace], capture_output=True,
                                      text=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(trace) as f:
                    states = [json.loads(line) for line in f]
                self.assertEqual(states[-1]["scene"], scene, "the replay reaches the screen the game was on")
                # Written to its end and closed whole: every frame presented up to the loss, each line whole.
                played = frames_of(live)
                self.assertGreater(len(played), 60, "more than a second of frames")
                self.assertTrue(all(line.endswith("}\n") for line in played), "a line of the trace is cut")
                self.assertEqual(played, frames_of(trace), "the trace and the recording end at the same frame")


if __name__ == "__main__":
    harness.run_tests()
