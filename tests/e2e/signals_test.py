#!/usr/bin/env python3
"""signals_test.py -- the real zorb in a real window (Xvfb with openbox): SIGTERM and SIGINT end it
promptly and normally, as closing the window does, on the title and inside the title's wait for keys to
be let go.

    signals_test.py [--zorb PATH] [unittest options]
"""

import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402



class Signals(harness.SessionTestCase):
    def end_by(self, signum, hold_key=None):
        zorb = harness.Zorb(self.session)
        self.addCleanup(zorb.kill)
        time.sleep(0.5)
        if hold_key:
            zorb.key_down(hold_key)  # the title now waits for it to be let go
            self.addCleanup(lambda: self.session.xdotool("keyup", hold_key, check=False))
            time.sleep(0.5)
        self.assertIsNone(zorb.process.poll(), zorb.error_text())
        sent = time.monotonic()
        zorb.process.send_signal(signum)
        status = zorb.wait(5)
        self.assertIsNotNone(status, "zorb still runs 5 s after the signal")
        self.assertEqual(status, 0, zorb.error_text())
        self.assertLess(time.monotonic() - sent, 2)

    def test_sigterm_on_the_title(self):
        self.end_by(signal.SIGTERM)

    def test_sigint_in_the_titles_wait(self):
        self.end_by(signal.SIGINT, hold_key="z")


if __name__ == "__main__":
    harness.run_tests()
