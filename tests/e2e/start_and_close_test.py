#!/usr/bin/env python3
"""start_and_close_test.py -- the real zorb started in a real window (Xvfb with openbox): the title is shown,
then the window is closed and the game ends normally. Run on a ThreadSanitizer build by ./test.sh, it is the
end-to-end check that the threads of start-up (the picture's memory touched while the game loads, the audio
device opening after the first frame, a sound decoded meanwhile) keep to their data.

    start_and_close_test.py [--zorb PATH] [unittest options]
"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402



class StartAndClose(harness.SessionTestCase):
    def test_the_title_is_shown_then_the_window_closes(self):
        zorb = harness.Zorb(self.session)
        self.addCleanup(zorb.kill)
        title = harness.Picture.from_bmp(os.path.join(harness.REPO, "media", "taitoru.bmp"))
        # The picture above the level labels, which are drawn over it.
        shown = harness.wait_until(lambda: zorb.screenshot().same_as(title, 0, 0, 640, 280) > 0.99, timeout=20)
        self.assertTrue(shown, "the title did not appear: " + zorb.error_text())
        time.sleep(1.5)  # the audio device opens once the first frame is shown, the sound is decoded then
        zorb.close_window()
        self.assertEqual(zorb.wait(20), 0, zorb.error_text())
        self.assertNotIn("ThreadSanitizer", zorb.error_text())


if __name__ == "__main__":
    harness.run_tests()
