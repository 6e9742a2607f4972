#!/usr/bin/env python3
"""signals_test.py -- the real zorb in a real window (Xvfb with openbox): SIGTERM and SIGINT end it
promptly and normally, as closing the window does, on the title and inside the title's wait for keys to
be let go.

    signals_test.py [--zorb PATH] [unittest options]
"""

import argparse
import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

ZORB = harness.ZORB


class Signals(harness.SessionTestCase):
    def end_by(self, signum, hold_key=None):
        zorb = harness.Zorb(self.session, binary=ZORB)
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


def main():
    global ZORB
    parser = argparse.ArgumentParser()
    parser.add_argument("--zorb")
    args, rest = parser.parse_known_args()
    if args.zorb:
        ZORB = args.zorb
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
