#!/usr/bin/env python3
"""links_test.py -- the real zorb with a level of the player's own and a recorded game given by file, code or
link, with its option or alone (as a file manager opens a file): the title says which level is loaded, every
level key plays it, a bad one is refused before any window opens, and a recorded game replays to its last
screen; and with a generated maze: today's, a date's, a seed's or a new one, played on the maze zorb-level
prints for it.

    links_test.py [--zorb PATH] [unittest options]
"""

import datetime
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import harness
from harness import MEDIA, RED, Picture, TracedZorb, title_shown, wait_until

session = folder = None

# A closed box for the hero with the star two cells to its right, each enemy shut in a pocket of its own
# quarter: no shipped level looks like it (column 5 of row 1 is a wall, the shipped levels' is floor).
MAZE = ["11111111111111111111", "10040111111111111111"] + ["11111111111110001111"] * 3 + \
       ["11111111111111111111"] * 5 + ["11100011111111000111"] * 3 + ["11111111111111111111"] * 2
# Where the title names the loaded level, between the labels of levels 1 and 2.
NAME_LINE = (40, 326, 420, 26)


def setUpModule():
    global session, folder
    session = harness.XSession()
    folder = tempfile.mkdtemp(prefix="zorb-e2e-links-")
    with open(os.path.join(folder, "star_box.txt"), "wb") as f:
        f.write(b"".join(row.encode() + b"\r\n" for row in MAZE))


def tearDownModule():
    session.close()
    shutil.rmtree(folder, ignore_errors=True)


def tool(name, *args):
    """A program built beside the game: its standard output."""
    binary = os.path.join(os.path.dirname(harness.ZORB), *name.split("/"))
    return subprocess.run([binary, *args], capture_output=True, text=True, check=True, timeout=60).stdout.strip()


def last_grid(game):
    """The grid of the last frame that changed it, from the trace."""
    with open(game.trace_path) as f:
        grids = [json.loads(line)["grid"] for line in f if '"grid"' in line]
    return grids[-1] if grids else None


def wall_shown(shot, column, row):
    wall = Picture.from_bmp(os.path.join(MEDIA, "renga.bmp"))
    return all(shot.pixel(32 * column + x, 32 * row + y) == wall.pixel(x, y) for y in range(32) for x in range(32))


class PlayersLevel(unittest.TestCase):
    def start(self, *args):
        game = TracedZorb(session, args=args)
        self.addCleanup(game.cleanup)
        return game

    def test_a_file_a_code_and_a_link_each_play_on_every_level_key_and_the_title_names_them(self):
        path = os.path.join(folder, "star_box.txt")
        code = tool("tools/level_check/zorb-level", "--link", path)
        # The file given alone is what a file manager's "Open with" or a drop on the game gives.
        for args, key in ((("--level", path), "x"), (("--level", code), "q"),
                          (("--level", "https://zorbgame.example/play/#level=" + code), "z"), ((path,), "c")):
            with self.subTest(given=" ".join(args)[:50], key=key):
                game = self.start(*args)
                self.assertTrue(wait_until(lambda: title_shown(game.screenshot())), game.error_text())
                self.assertGreater(game.screenshot().count(RED, *NAME_LINE), 200, "the title names the level")
                game.press(key)
                self.assertTrue(game.wait_for(scene=5), game.error_text())
                game.press("space")
                self.assertIsNotNone(game.wait_for(timeout=6, scene={"z": 1, "x": 2, "c": 3, "q": 4}[key]))
                self.assertEqual(last_grid(game), MAZE)
                time.sleep(0.1)
                self.assertTrue(wall_shown(game.screenshot(), 5, 1), "play starts on the level's maze")
                # The star is two cells to the right: the level given is the level played.
                game.key_down("Right")
                self.assertIsNotNone(game.wait_for(scene=9), "the star of the level given was reached")
                game.key_up("Right")
                self.assertEqual(game.error_text(), "")
                game.cleanup()

    def test_without_a_level_the_title_names_none(self):
        game = self.start()
        self.assertTrue(wait_until(lambda: title_shown(game.screenshot())))
        self.assertEqual(game.screenshot().count(RED, *NAME_LINE), 0)

    def test_a_level_that_cannot_be_read_is_said_in_one_line_with_status_two(self):
        # (Before the window opens: a window would say so on stderr when it cannot.)
        code = tool("tools/level_check/zorb-level", "--link", os.path.join(MEDIA, "map1.txt"))
        for given, said in (
                (os.path.join(folder, "missing.txt"), "missing.txt: no such file"),
                (folder, "is a folder"),
                (code[:-4] + ("A" if code[-4] != "A" else "B") + code[-3:], "the code has been changed"),
                ("https://zorbgame.example/#level=" + code[:30], "the link: the code is not whole"),
                ("https://zorbgame.example/#watch=" + code, "the link is to watch a game")):
            with self.subTest(given=given[:40]):
                run = subprocess.run([harness.ZORB, "--level", given], env=session.env, capture_output=True, text=True,
                                     timeout=10, cwd=harness.REPO)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertIn(said, run.stderr)


class GeneratedMazes(unittest.TestCase):
    """Today's maze, a date's and a seed's: the title names the maze, and play starts on the maze zorb-level
    prints for it."""

    def play(self, given):
        game = TracedZorb(session, args=("--level", given))
        self.addCleanup(game.cleanup)
        self.assertTrue(wait_until(lambda: title_shown(game.screenshot())), game.error_text())
        self.assertGreater(game.screenshot().count(RED, *NAME_LINE), 200, "the title names the maze")
        game.press("z")
        self.assertTrue(game.wait_for(scene=5), game.error_text())
        game.press("space")
        self.assertIsNotNone(game.wait_for(timeout=6, scene=1), game.error_text())
        return game

    def test_todays_a_dates_and_a_seeds_maze_play_on_the_maze_zorb_level_prints(self):
        today = lambda: datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
        for given, printed in (("daily:2027-01-15", ("--daily", "2027-01-15")), ("maze:48213:2", ("--generate", "48213:2")),
                               ("maze:48213", ("--generate", "48213:3"))):
            with self.subTest(given=given):
                game = self.play(given)
                self.assertEqual(last_grid(game), tool("tools/level_check/zorb-level", *printed).split())
                self.assertEqual(game.error_text(), "")
                game.cleanup()
        # Today's: the UTC date's, whichever of the two dates the game started on around midnight.
        before = today()
        game = self.play("daily")
        mazes = [tool("tools/level_check/zorb-level", "--daily", date).split() for date in {before, today()}]
        self.assertIn(last_grid(game), mazes)

    def test_a_new_maze_is_named_on_stderr_and_its_seed_plays_it_again(self):
        game = self.play("maze")
        said = re.fullmatch(r"zorb: 迷路 #(\d+) ★★★, a new maze: --level maze:(\d+):3 plays it again\n", game.error_text())
        self.assertIsNotNone(said, game.error_text())
        self.assertEqual(said.group(1), said.group(2))
        self.assertEqual(last_grid(game), tool("tools/level_check/zorb-level", "--generate", said.group(1) + ":3").split())


class RecordedGame(unittest.TestCase):
    def test_a_recorded_games_code_and_its_file_alone_replay_in_the_window_to_its_last_screen(self):
        # Level 3 played on the level of the player's own file, ended on the clear screen.
        script = os.path.join(folder, "to_the_star.script")
        with open(script, "w") as f:
            f.write("seed 5\n500 c\n600\n1000 space\n1100\n3500 right\n4500\nend 7000\n")
        # Named as no recording is: what the file holds makes it one.
        recording = os.path.join(folder, "to_the_star.txt")
        replay = harness.zorb_replay()
        expected = subprocess.run([replay, script, "--level", os.path.join(folder, "star_box.txt"), "--media", MEDIA,
                                   "--trace", "-", "--link", "--record", recording], capture_output=True, text=True,
                                  check=True, timeout=60).stdout.splitlines()
        code, last = expected[-1], json.loads(expected[-2])
        self.assertEqual(last["scene"], 9)
        for args in (("--replay", code), (recording,)):
            with self.subTest(given=" ".join(args)[:50]):
                game = TracedZorb(session, args=args)
                self.addCleanup(game.cleanup)
                shown = wait_until(lambda: game.screenshot().same_as(
                    Picture.from_bmp(os.path.join(MEDIA, "clear.bmp")), 0, 0, 640, 400) > 0.99, timeout=10)
                self.assertTrue(shown, "the clear screen was shown")
                self.assertEqual(game.wait(10), 0, game.error_text())
                state = game.state()
                for field in ("frame", "scene", "score", "playerX", "playerY", "level", "starReached"):
                    self.assertEqual(state[field], last[field], field)


if __name__ == "__main__":
    harness.run_tests()
