#!/usr/bin/env python3
"""processes_test.py -- the programs as a player or a tool starts them: bad scripts and recordings end
with a message naming the line and exit status 2; SIGTERM and SIGINT end a run promptly and normally; a
missing media folder or font is said once and the game plays on.

    processes_test.py --zorb-replay PATH --zorb PATH [--sanitized] [unittest options]
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
FIXTURE_MEDIA = os.path.join(REPO, "tests", "fixtures", "media")
SANITIZED = False
PATHS = {"zorb-replay": os.path.join(REPO, "build", "zorb-replay"), "zorb": os.path.join(REPO, "build", "zorb")}

# Ten hours of virtual time with nothing held: the title, frame after frame, for far longer than a test.
LONG_SCRIPT = "seed 3\nend 36000000\n"


class Files(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zorb-processes-")
        self.addCleanup(self.folder.cleanup)

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return path

    def run_program(self, *args, env=None, timeout=60):
        full_env = dict(os.environ, **(env or {}))
        # No display: zorb must refuse its input before it looks for one.
        full_env.pop("DISPLAY", None)
        full_env.pop("WAYLAND_DISPLAY", None)
        return subprocess.run(list(args), capture_output=True, text=True, timeout=timeout, env=full_env)


class BadReplayInput(Files):
    """A malformed, truncated or unknown-key script or recording: one line naming the place, status 2."""

    CASES = [
        # (name, file text, the message after "PATH: ")
        ("script_unknown_key", "100 z\n200 space\n300 jump\n", "line 3: unknown key \"jump\""),
        ("script_truncated_key", "seed 4\n100 z\n200 spa", "line 3: unknown key \"spa\""),
        ("script_malformed_time", "100 z\n2oo space\n", "line 2: expected a time in milliseconds, seed, or end: \"2oo\""),
        ("script_binary", "\x00\x01\x02zorb\n", "line 1: expected a time in milliseconds, seed, or end: \"\\x00\\x01\\x02zorb\""),
        ("script_long_word", "100 " + "k" * 5000 + "\n", "line 1: unknown key \"" + "k" * 40 + "...\""),
        ("recording_truncated", "zorb-recording 1\nseed 9\nP 0 12\nJ 16", "line 4: expected: J VALUE COUNT"),
        ("recording_unknown_entry", "zorb-recording 1\nseed 9\nQ 1 1\n", "line 3: unknown entry \"Q\""),
        ("recording_without_seed", "zorb-recording 1\nP 0 12\n", "the recording has no seed line"),
    ]

    def test_zorb_replay_names_the_line_and_exits_2(self):
        for name, text, message in self.CASES:
            with self.subTest(name):
                path = self.write(name + ".txt", text)
                done = self.run_program(PATHS["zorb-replay"], path, "--media", FIXTURE_MEDIA)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stderr, f"zorb-replay: {path}: {message}\n")

    def test_zorb_replay_of_a_missing_file_exits_2(self):
        path = os.path.join(self.folder.name, "nothing.script")
        done = self.run_program(PATHS["zorb-replay"], path)
        self.assertEqual((done.returncode, done.stderr), (2, f"zorb-replay: cannot read {path}\n"))

    def test_zorb_replay_names_the_recordings_line_and_exits_2(self):
        for name, text, message in self.CASES:
            if not name.startswith("recording"):
                continue
            with self.subTest(name):
                path = self.write(name + ".txt", text)
                done = self.run_program(PATHS["zorb"], "--replay", path)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stderr, f"zorb: {path}: {message}\n")

    def test_zorb_refuses_a_script_as_a_recording(self):
        path = self.write("game.script", "100 z\n")
        done = self.run_program(PATHS["zorb"], "--replay", path)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr,
                         f"zorb: {path}: line 1: not a zorb recording (expected \"zorb-recording 1\")\n")


class BadOptions(Files):
    def test_a_scale_that_is_no_multiple_from_1_to_16_is_refused(self):
        for value in ("0", "17", "-2", "two", "2x", "", "99999999999"):
            with self.subTest(value=value):
                done = self.run_program(PATHS["zorb"], "--scale", value)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr, f"zorb: --scale takes a whole number from 1 to 16, not {value}\n")


class LongScripts(Files):
    @unittest.skipIf(SANITIZED, "a sanitized build is too slow for a bound on time")
    def test_a_long_script_plays_in_time_proportional_to_its_length(self):
        # 200 000 key changes over 2000 s of virtual time; looking through all past changes at every
        # pump once made this take minutes.
        lines = ["seed 1"] + [f"{i * 10} {'up' if i % 2 else 'down'}" for i in range(200_000)]
        script = self.write("long.script", "\n".join(lines) + "\n")
        started = time.monotonic()
        done = self.run_program(PATHS["zorb-replay"], script, "--media", FIXTURE_MEDIA, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertLess(time.monotonic() - started, 30)


class Signals(Files):
    """SIGTERM and SIGINT close the window: the run ends at once, normally, also inside a wait."""

    CASES = [
        ("sigterm_in_the_main_loop", signal.SIGTERM, LONG_SCRIPT),
        # Z held for ever keeps the title in its wait for every key to be let go.
        ("sigint_in_the_titles_wait", signal.SIGINT, "seed 3\n100 z\nend 36000000\n"),
    ]

    def test_signal_ends_the_run_promptly(self):
        for name, signum, text in self.CASES:
            with self.subTest(name):
                script = self.write(name + ".script", text)
                process = subprocess.Popen([PATHS["zorb-replay"], script, "--media", FIXTURE_MEDIA],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                time.sleep(1.0)
                self.assertIsNone(process.poll(), "the run ended before the signal")
                sent = time.monotonic()
                process.send_signal(signum)
                try:
                    _, stderr = process.communicate(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.communicate()
                    self.fail(f"{name}: still running 10 s after the signal")
                self.assertEqual(process.returncode, 0, stderr)
                self.assertLess(time.monotonic() - sent, 5)


class MissingThings(Files):
    def test_missing_media_folder_is_said_once_and_the_game_plays_on(self):
        missing = os.path.join(self.folder.name, "no-media")
        script = self.write("game.script", "seed 2\n100 z\n200\n300 space\n400\n2500 right\n4000 esc\n4100\n4200 enter\n")
        done = self.run_program(PATHS["zorb-replay"], script, "--media", missing)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr.splitlines(), [
            f"zorb: media folder {missing} not found; the game runs without pictures and sound",
            "zorb: cannot open media\\map1.txt; level 1 is played on the maze already loaded",
            "zorb: level 1 has no floor for dots; they are left out",
        ])

    def test_no_usable_font_is_said_once_and_the_game_plays_on(self):
        config = self.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n")
        script = self.write("game.script", "seed 2\n100 z\n200\n300 space\n400\n2500 right\n4000 esc\n4100\n4200 enter\n")
        done = self.run_program(PATHS["zorb-replay"], script, "--media", FIXTURE_MEDIA,
                                env={"FONTCONFIG_FILE": config, "HOME": self.folder.name,
                                     "XDG_CACHE_HOME": self.folder.name})
        self.assertEqual(done.returncode, 0, done.stderr)
        said = [line for line in done.stderr.splitlines() if "cannot load" not in line]
        self.assertEqual(said, ["zorb: no usable Japanese font found; texts are not drawn (install fonts-ipafont-gothic)"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zorb-replay")
    parser.add_argument("--zorb")
    parser.add_argument("--sanitized", action="store_true", help="the programs are built with sanitizers")
    args, rest = parser.parse_known_args()
    global SANITIZED
    SANITIZED = args.sanitized
    if args.zorb_replay:
        PATHS["zorb-replay"] = args.zorb_replay
    if args.zorb:
        PATHS["zorb"] = args.zorb
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
