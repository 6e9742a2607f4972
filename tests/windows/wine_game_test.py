"""wine_game_test.py -- zorb.exe under Wine on Xvfb: its window, the title screen, keys that reach the
play screen, the two ways out (Esc then a key; the close button), the game in a folder with a non-ASCII
name recording and tracing into others, message boxes for a start as Explorer makes it, the title in
English, and on a large display the window at twice the size and F11 into fullscreen and back.

Run by run_wine_tests.sh, which sets WINEPREFIX and the rest of Wine's environment:
    python3 wine_game_test.py GAME_FOLDER
GAME_FOLDER holds zorb.exe and media/, as the zorb/ folder of zorb-windows.zip.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
from harness import Picture, XSession, Zorb, wait_until  # noqa: E402

TITLE = "ゾルブゲーム"
RED = (255, 0, 0)
GAME_FOLDER = ""  # set from the command line


class WineZorb(Zorb):
    """zorb.exe started through wine; its window is found by its title, the process being Wine's."""

    def __init__(self, session, args=(), game_folder=None, cwd=None, wait_for_window=True):
        game_folder = game_folder or GAME_FOLDER
        super().__init__(session, args=[os.path.join(game_folder, "zorb.exe"), *args], cwd=cwd or game_folder,
                         binary="wine", wait_for_window=wait_for_window)

    def _find_window(self, timeout=60):  # Wine's first start in a fresh prefix takes a while
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = self.session.xdotool("search", "--onlyvisible", "--name", f"^{TITLE}$", check=False)
            if out:
                return out.split()[0]
            if self.process.poll() is not None:
                raise RuntimeError(f"zorb.exe exited with {self.process.returncode}: {self.error_text()}")
            time.sleep(0.1)
        raise RuntimeError("zorb.exe's window did not appear")

    def client_size(self):
        geometry = self.session.xdotool("getwindowgeometry", "--shell", self.window)
        fields = dict(line.split("=", 1) for line in geometry.splitlines())
        return int(fields["WIDTH"]), int(fields["HEIGHT"])


def read_trace(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def end_wine():
    """Wine's desktop belongs to its server, and the server to one X display: a new display needs a new server."""
    subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL, check=False)
    subprocess.run(["wineserver", "-w"], check=False)


def check_title_screen(test, shot):
    title = Picture.from_bmp(os.path.join(GAME_FOLDER, "media", "taitoru.bmp"))
    # Above the labels the frame is the title picture, wherever it is not of the transparent colour.
    drawn = [(x, y) for y in range(0, 280) for x in range(0, min(640, title.width))
             if y < title.height and title.pixel(x, y) != (128, 0, 128)]
    same = sum(1 for x, y in drawn if shot.pixel(x, y) == title.pixel(x, y))
    test.assertGreater(same, 0.99 * len(drawn), "the title picture is not shown")
    for top in (290, 370, 440):
        test.assertGreater(shot.count(RED, 250, top, 390, 480 - top if top == 440 else 40), 100,
                           f"no red label at y {top}")


class WineSessionTest(unittest.TestCase):
    """Tests that share one X session and Wine server."""

    size = "1280x1024x24"  # the harness's own

    @classmethod
    def setUpClass(cls):
        end_wine()
        cls.session = XSession(size=cls.size)

    @classmethod
    def tearDownClass(cls):
        end_wine()
        cls.session.close()


class WineGame(WineSessionTest):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zorb-wine-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.trace = os.path.join(self.folder, "trace.jsonl")
        self.zorb = WineZorb(self.session, args=["--trace", self.trace])
        self.addCleanup(self.zorb.stderr.close)
        self.addCleanup(self.zorb.kill)

    def wait_for_exit(self):
        status = self.zorb.wait(20)
        self.assertIsNotNone(status, "zorb.exe did not end")
        return status

    def test_keys_reach_the_play_screen_and_esc_then_a_key_ends_the_game(self):
        self.assertEqual(self.zorb.client_size(), (640, 480))
        time.sleep(1.5)  # a few title frames
        check_title_screen(self, self.zorb.screenshot())

        self.zorb.press("z", hold=0.2, after=0.5)  # level 1, once the key is let go
        self.zorb.press("Down", hold=0.05, after=0.5)  # the dot count: 20
        self.zorb.press("space", hold=0.1, after=2.0)  # the start animation, then play
        self.zorb.press("Right", hold=0.5, after=0.2)
        self.zorb.press("Down", hold=0.5, after=0.2)
        self.zorb.press("Escape", hold=0.1, after=0.5)
        self.assertIsNone(self.zorb.wait(1), "the game ended before a key was pressed after Esc")
        self.zorb.press("space")
        self.assertEqual(self.wait_for_exit(), 0, self.zorb.error_text())

        frames = read_trace(self.trace)
        self.assertEqual(frames[0]["scene"], 0)
        self.assertIn(5, [f["scene"] for f in frames], "Z did not lead to the dot-count screen")
        play = [f for f in frames if f["scene"] == 1]
        self.assertTrue(play, "Space did not start level 1")
        self.assertEqual(play[0]["dotCount"], 20, "the Down arrow did not move the dot-count cursor")
        moved = {(f["playerX"], f["playerY"]) for f in play}
        self.assertGreater(len(moved), 1, "the arrow keys did not move the player")

    def test_the_close_button_ends_the_game_without_waiting_for_a_key(self):
        time.sleep(0.5)
        self.zorb.close_window()
        self.assertEqual(self.wait_for_exit(), 0, self.zorb.error_text())


class WineUnicodeFolders(WineSessionTest):
    """Folders named as players name them: the game's own, and those its recording and trace go to. In
    Wine's English locale Japanese has no ANSI form; "Zoë" has one, and an "Zoe" beside it must stay empty."""


    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="zorb-wine-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.game = os.path.join(self.root, "ゲーム フォルダ")
        shutil.copytree(GAME_FOLDER, self.game)
        self.elsewhere = os.path.join(self.root, "elsewhere")
        os.mkdir(self.elsewhere)

    def test_the_game_plays_from_its_folder_and_records_and_traces_into_others(self):
        targets = {"record": os.path.join(self.root, "Zoë", "ゾルブ 記録"), "trace": os.path.join(self.root, "☃ 雪")}
        for folder in targets.values():
            os.makedirs(folder)
        os.mkdir(os.path.join(self.root, "Zoe"))
        record = os.path.join(targets["record"], "game.rec")
        trace = os.path.join(targets["trace"], "trace.jsonl")
        level = os.path.join(targets["trace"], "迷路 1.txt")
        shutil.copy(os.path.join(GAME_FOLDER, "media", "map1.txt"), level)
        # Started from another folder: the media are found beside zorb.exe.
        zorb = WineZorb(self.session, args=["--record", record, "--trace", trace, "--level", level],
                        game_folder=self.game, cwd=self.elsewhere)
        self.addCleanup(zorb.stderr.close)
        self.addCleanup(zorb.kill)
        time.sleep(1.5)
        check_title_screen(self, zorb.screenshot())
        zorb.close_window()
        self.assertEqual(zorb.wait(20), 0, zorb.error_text())
        self.assertGreater(os.path.getsize(record), 0)
        self.assertEqual(read_trace(trace)[0]["scene"], 0)
        self.assertEqual(os.listdir(os.path.join(self.root, "Zoe")), [])

    def test_a_file_that_cannot_be_written_is_named_as_it_was_given(self):
        missing = os.path.join(self.root, "ない フォルダ", "game.rec")
        zorb = WineZorb(self.session, args=["--record", missing], game_folder=self.game, wait_for_window=False)
        self.addCleanup(zorb.stderr.close)
        self.addCleanup(zorb.kill)
        self.assertEqual(zorb.wait(60), 2)
        self.assertIn("ない フォルダ", zorb.error_text())


class WineMessageBoxes(WineSessionTest):
    """A player who starts zorb.exe from Explorer has no console: what keeps the game from playing is shown
    in a message box. `start` starts it as Explorer does, without standard streams."""


    def setUp(self):
        # Explorer, asked to open zorb.exe inside the zip, extracts it alone.
        self.folder = os.path.join(tempfile.mkdtemp(prefix="zorb-wine-"), "ゲーム")
        self.addCleanup(shutil.rmtree, os.path.dirname(self.folder), True)
        os.mkdir(self.folder)
        shutil.copy(os.path.join(GAME_FOLDER, "zorb.exe"), self.folder)

    def start(self, *args):
        zorb = Zorb(self.session, args=["start", "/wait", "/unix", os.path.join(self.folder, "zorb.exe"), *args],
                    cwd=self.folder, binary="wine", wait_for_window=False)
        self.addCleanup(zorb.stderr.close)
        self.addCleanup(zorb.kill)
        return zorb

    def boxes(self):
        return self.session.xdotool("search", "--onlyvisible", "--name", "^zorb$", check=False).split()

    def dismiss_boxes(self):
        """Reads and closes each box as a player would; one may follow another (no media, then no sound)."""
        self.assertTrue(wait_until(self.boxes, timeout=60), "no message box")
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            for box in self.boxes():
                self.session.xdotool("key", "--window", box, "Return", check=False)
            time.sleep(0.5)
            if not self.boxes() and not wait_until(self.boxes, timeout=1):
                return
        self.fail("the boxes stayed")

    def test_a_folder_without_media_is_said_in_a_box_and_the_game_plays_on(self):
        self.start()
        self.dismiss_boxes()
        game = wait_until(lambda: self.session.xdotool("search", "--onlyvisible", "--name", f"^{TITLE}$", check=False),
                          timeout=10)
        self.assertTrue(game, "the game's window is gone")

    def test_a_refused_option_is_said_in_a_box_before_the_game_ends(self):
        zorb = self.start("--record", os.path.join(self.folder, "ない", "game.rec"))
        self.assertIsNone(zorb.wait(2), "the game ended without waiting for the player to read why")
        self.dismiss_boxes()
        self.assertEqual(zorb.wait(20), 2)


class WineEnglish(WineSessionTest):
    """zorb.exe --lang en: the title's words in English where the Japanese ones stand, the rest as it is."""

    def title(self, *args):
        zorb = WineZorb(self.session, args=list(args))
        self.addCleanup(zorb.stderr.close)
        self.addCleanup(zorb.kill)
        time.sleep(1.5)  # a few title frames
        shot = zorb.screenshot()
        zorb.close_window()
        self.assertEqual(zorb.wait(20), 0, zorb.error_text())
        return shot

    def test_the_title_in_english_differs_from_the_japanese_only_in_its_labels(self):
        japanese, english = self.title(), self.title("--lang", "en")
        check_title_screen(self, english)
        labels = [(250, top, 640, top + 25) for top in (290, 370, 440)]
        in_labels = lambda x, y: any(l <= x < r and t <= y < b for l, t, r, b in labels)
        differing = [(x, y) for y in range(480) for x in range(640) if japanese.pixel(x, y) != english.pixel(x, y)]
        self.assertTrue(differing, "the title is the Japanese one")
        self.assertEqual([p for p in differing if not in_labels(*p)][:5], [], "pixels differ outside the labels")
        for left, top, right, bottom in labels:
            self.assertTrue(any(top <= y < bottom for _, y in differing), f"the label at y {top} is the Japanese one")


class WineLargeDisplay(WineSessionTest):
    size = "1920x1080x24"

    def test_the_window_opens_at_twice_the_size_and_f11_switches_to_fullscreen_and_back(self):
        zorb = WineZorb(self.session)
        self.addCleanup(zorb.stderr.close)
        self.addCleanup(zorb.kill)
        for key, size, place in ((None, (1280, 960), (0, 0, 1280, 960)), ("F11", (1920, 1080), (320, 60, 1280, 960)),
                                 ("F11", (1280, 960), (0, 0, 1280, 960))):
            with self.subTest(key=key, size=size):
                if key:
                    zorb.press(key, after=0.5)
                    zorb.window = zorb._find_window()
                self.assertTrue(wait_until(lambda: zorb.client_size() == size, timeout=10), zorb.client_size())
                time.sleep(1)
                shot = zorb.screenshot()
                check_title_screen(self, shot.unscaled(place))
                self.assertTrue(shot.black_outside(place), "the borders are not black")
                self.assertGreater(shot.sharp(place), 0.999, "the pixels are not sharp")


if __name__ == "__main__":
    GAME_FOLDER = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
