#!/usr/bin/env python3
"""english_screens_test.py -- every screen of the game with its texts in English (zorb-replay --lang en),
against the same frame in Japanese: the pictures are the same but for the words, each English text lies
where its Japanese one stood (inside its box, or in the free room to its right where the screen leaves
some), and each has words of its own. Games of the replays visit the title, the dot count, play, the clear
and the game-over screens; the title is seen with a level file's name and with the widest maze names.

    english_screens_test.py --zorb-replay PATH [--keep DIR] [unittest options]

--keep DIR leaves the screenshots there (NAME-FRAME-ja.bmp, NAME-FRAME-en.bmp) to look at.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
from harness import Picture  # noqa: E402

ZORB_REPLAY = os.path.join(REPO, "build", "zorb-replay")
KEEP = None
RED = (255, 0, 0)  # every text of the game's, and no pixel of its pictures
WIDTH, HEIGHT = 640, 480

# The game's texts on each screen (by scene): what, where it stands (its left edge, the top of its line),
# its font size, and whether the free room to its right is its to take (nothing stands there) or only
# its Japanese text's box.
OWN_BOX, TO_THE_EDGE = "own box", "to the edge"
TITLE = [("the level 1 label", 250, 290, 25, OWN_BOX), ("the level's name", 40, 326, 25, TO_THE_EDGE),
         ("the level 2 label", 250, 370, 25, OWN_BOX), ("the level 3 label", 250, 440, 25, OWN_BOX)]
PLAY = [("the score", 300, 10, 18, TO_THE_EDGE), ("the y coordinate", 50, 430, 18, OWN_BOX),
        ("the x coordinate", 50, 451, 18, OWN_BOX)]
RESULT = [("the score", 330, 416, 35, OWN_BOX)]
TEXTS = {0: TITLE, 5: [("the prompt", 80, 450, 18, OWN_BOX)], 1: PLAY, 2: PLAY, 8: RESULT, 9: RESULT}
SCREEN_NAMES = {0: "title", 5: "dot count", 1: "play", 2: "play", 8: "game over", 9: "clear"}

# The games shot, each in Japanese and in English: (name, script, the level played, or None for the game's own).
LEVELS = os.path.join(HERE, "media")
IDLE = "seed 1\nend 300\n"
GAMES = [
    ("clear", os.path.join(HERE, "clear.script"), os.path.join(LEVELS, "map1.txt")),
    ("death", os.path.join(HERE, "death.script"), os.path.join(LEVELS, "map2.txt")),
    ("own levels", IDLE, None),
    ("a Friday's maze", IDLE, "daily:2027-01-15"),  # five stars: the widest name a maze has
    ("a maze by its seed", IDLE, "maze:999999:5"),
]


def replay(script, level, *args):
    command = [ZORB_REPLAY, script, "--media", os.path.join(REPO, "media"), *args]
    if level:
        command += ["--level", level]
    run = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {run.returncode}: {run.stderr[-500:]}")
    return run


def middle_frames(trace_path):
    """The middle frame of each run of one scene, with its scene."""
    with open(trace_path) as f:
        scenes = [json.loads(line)["scene"] for line in f]
    frames, start = {}, 0
    for i in range(1, len(scenes) + 1):
        if i == len(scenes) or scenes[i] != scenes[start]:
            frames[(start + i) // 2 + 1] = scenes[start]
            start = i
    return frames


def red_box(picture, top, size):
    """The box (left, top, right, bottom, right and bottom excluded) of the red pixels in a line of text."""
    xs, ys = [], []
    for y in range(top, min(HEIGHT, top + size)):
        for x in range(WIDTH):
            if picture.pixel(x, y) == RED:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def red_pixels(picture, box):
    left, top, right, bottom = box
    return {(x, y) for y in range(top, bottom) for x in range(left, right) if picture.pixel(x, y) == RED}


class EnglishScreens(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = KEEP or tempfile.mkdtemp(prefix="zorb-english-")
        cls.shots = []  # (game, frame, scene, Japanese picture, English picture)
        for name, script, level in GAMES:
            if not os.path.isfile(script):
                path = os.path.join(cls.work, re.sub(r"\W+", "-", name) + ".script")
                with open(path, "w") as f:
                    f.write(script)
                script = path
            trace = os.path.join(cls.work, "trace.jsonl")
            replay(script, level, "--trace", trace)
            frames = {frame: scene for frame, scene in middle_frames(trace).items() if scene in TEXTS}
            stem = os.path.join(cls.work, re.sub(r"\W+", "-", name))
            for language in ("ja", "en"):
                replay(script, level, "--lang", language,
                       *[arg for frame in frames for arg in ("--screenshot", f"{frame}:{stem}-{frame}-{language}.bmp")])
            for frame, scene in sorted(frames.items()):
                cls.shots.append((name, frame, scene, Picture.from_bmp(f"{stem}-{frame}-ja.bmp"),
                                  Picture.from_bmp(f"{stem}-{frame}-en.bmp")))

    def rooms(self, scene, japanese):
        """Each text of the screen that stands in the Japanese frame: its Japanese box (its line, from where
        the text stands to the last of its pixels; a line is as high as the font's size) and its room."""
        found = []
        for what, left, top, size, room in TEXTS[scene]:
            pixels = red_box(japanese, top, size)
            if pixels:
                box = (left, top, pixels[2], top + size)
                found.append((what, box, box if room == OWN_BOX else (left, top, WIDTH, top + size)))
        return found

    def test_every_screen_is_shot_and_the_title_with_each_name(self):
        self.assertEqual({SCREEN_NAMES[scene] for _, _, scene, _, _ in self.shots},
                         {"title", "dot count", "play", "game over", "clear"})
        for game, _, scene, japanese, _ in self.shots:
            if scene == 0:
                named = any(what == "the level's name" for what, _, _ in self.rooms(0, japanese))
                self.assertEqual(named, game != "own levels", f"{game}: the level's name on the title")

    def test_the_english_words_stand_where_the_japanese_ones_stood_and_nothing_else_changes(self):
        for game, frame, scene, japanese, english in self.shots:
            with self.subTest(game=game, frame=frame, screen=SCREEN_NAMES[scene]):
                rooms = self.rooms(scene, japanese)
                inside = lambda x, y: any(l <= x < r and t <= y < b for _, _, (l, t, r, b) in rooms)
                outside = [(x, y) for y in range(HEIGHT) for x in range(WIDTH)
                           if japanese.pixel(x, y) != english.pixel(x, y) and not inside(x, y)]
                self.assertEqual(outside[:5], [], f"{len(outside)} pixels differ outside the texts' rooms {rooms}")
                for what, box, room in rooms:
                    words = red_pixels(english, room)
                    self.assertGreater(len(words), 20, f"{what}: no English words")
                    self.assertNotEqual(words, red_pixels(japanese, box), f"{what}: the Japanese words")


def main():
    global ZORB_REPLAY, KEEP
    parser = argparse.ArgumentParser()
    parser.add_argument("--zorb-replay", default=ZORB_REPLAY)
    parser.add_argument("--keep")
    args, rest = parser.parse_known_args()
    ZORB_REPLAY = os.path.abspath(args.zorb_replay)
    if args.keep:
        KEEP = os.path.abspath(args.keep)
        os.makedirs(KEEP, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
