"""wine_game_test.py -- zorb.exe under Wine on Xvfb: its window, the title screen, keys that reach the
play screen, the two ways out (Esc then a key; the close button), the game in a folder with a non-ASCII
name recording and tracing into others, a second window cascaded from the first, files dropped on it as
Explorer hands them over, what it shows (and never shows) in message boxes for a start as Explorer makes
it, a stuck audio driver's quit, the title in English, on a large display the window at twice the size and
F11 into fullscreen and back; and, without Wine, the zip as a Windows player gets it: its texts, zorb.exe's
version and icon.

Run by run_wine_tests.sh, which sets WINEPREFIX and the rest of Wine's environment:
    python3 wine_game_test.py GAME_FOLDER ZORB_REPLAY
GAME_FOLDER holds zorb.exe and media/, as the zorb/ folder of zorb-windows.zip; ZORB_REPLAY is the native
build's zorb-replay, which draws the frames zorb.exe must show and records the games it replays.
"""

import json
import os
import shutil
import struct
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
ZORB_REPLAY = ""
# An open field (a wall all round, floor inside), on which this script dies within three seconds: the
# explosion is the game's only sound. With THEN_END it ends itself a second later, on the game-over screen;
# without, it stays there for a minute.
FIELD = b"".join(row + b"\r\n" for row in [b"1" * 20] + [b"1" + b"0" * 18 + b"1"] * 13 + [b"1" * 20])
QUICK_DEATH = "seed 1\n100 z\n200\n300 space\n400\n2100 down\n"
THEN_END = "3800 esc\n3900\n4000 space\n4100\n"


def record(folder, script, name):
    """The recording the native zorb-replay makes of the script on the field, in folder; its path."""
    field, script_path, recording = (os.path.join(folder, n) for n in ("field.txt", name + ".script", name + ".rec"))
    with open(field, "wb") as f:
        f.write(FIELD)
    with open(script_path, "w") as f:
        f.write(script)
    subprocess.run([ZORB_REPLAY, script_path, "--level", field, "--media", os.path.join(GAME_FOLDER, "media"),
                    "--record", recording], check=True, capture_output=True, timeout=60)
    return recording


class WineZorb(Zorb):
    """zorb.exe started through wine; its window is found by its title, the process being Wine's."""

    def __init__(self, session, args=(), game_folder=None, cwd=None, wait_for_window=True, env=None):
        game_folder = game_folder or GAME_FOLDER
        super().__init__(session, args=[os.path.join(game_folder, "zorb.exe"), *args], cwd=cwd or game_folder,
                         binary="wine", wait_for_window=wait_for_window, env=env)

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
    """The frames of a trace; a line the game is still writing is left for the next read."""
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.endswith("\n") and line.strip()]


def end_wine():
    """Wine's desktop belongs to its server, and the server to one X display: a new display needs a new server."""
    subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL, check=False)
    subprocess.run(["wineserver", "-w"], check=False)


def windows_path(path):
    """The path as Explorer hands it to a program: a drive letter and backslashes."""
    return subprocess.run(["winepath", "-w", path], capture_output=True, text=True, check=True).stdout.strip()


def check_title_screen(test, shot):
    title = Picture.from_bmp(os.path.join(GAME_FOLDER, "media", "taitoru.bmp"))
    # Above the labels the frame is the title picture, wherever it is not of the transparent colour; below
    # the kit's note lines (Wine's here has no audio device, which the title says).
    drawn = [(x, y) for y in range(50, 280) for x in range(0, min(640, title.width))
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


class ExplorerStart:
    """zorb.exe started as Explorer starts it, without standard streams (`start /unix`): what it says is
    kept for a box at its end. Its window is found by its title, its process is `start`'s."""

    def __init__(self, test, folder, *args, env=None):
        self.test = test
        self.zorb = Zorb(test.session, args=["start", "/wait", "/unix", os.path.join(folder, "zorb.exe"), *args],
                         cwd=folder, binary="wine", env=env, wait_for_window=False)
        test.addCleanup(self.zorb.stderr.close)
        test.addCleanup(self.zorb.kill)

    def wait(self, timeout):
        return self.zorb.wait(timeout)

    def game_windows(self):
        return self.test.session.xdotool("search", "--onlyvisible", "--name", f"^{TITLE}$", check=False).split()


class WineMessageBoxes(WineSessionTest):
    """A player who starts zorb.exe from Explorer has no console: what keeps the game from playing, or what
    --help and --version answer, is shown in a message box at the end; nothing else ever is."""

    def setUp(self):
        # Explorer, asked to open zorb.exe inside the zip, extracts it alone.
        self.folder = os.path.join(tempfile.mkdtemp(prefix="zorb-wine-"), "ゲーム")
        self.addCleanup(shutil.rmtree, os.path.dirname(self.folder), True)
        os.mkdir(self.folder)
        shutil.copy(os.path.join(GAME_FOLDER, "zorb.exe"), self.folder)

    def start(self, *args, env=None):
        return ExplorerStart(self, self.folder, *args, env=env)

    def boxes(self):
        return self.session.xdotool("search", "--onlyvisible", "--name", "^zorb$", check=False).split()

    def dismiss_boxes(self):
        """Reads and closes each box as a player would."""
        self.assertTrue(wait_until(self.boxes, timeout=60), "no message box")
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            for box in self.boxes():
                # Its close button: a key sent to a box that is going lingers in Wine's key state.
                subprocess.run(["wmctrl", "-i", "-c", box], env=self.session.env, check=False)
            time.sleep(0.5)
            if not self.boxes() and not wait_until(self.boxes, timeout=1):
                return
        self.fail("the boxes stayed")

    def test_without_media_or_an_audio_device_no_box_comes_and_the_frames_go_on(self):
        trace = os.path.join(self.folder, "trace.jsonl")
        zorb = self.start("--trace", windows_path(trace))
        self.assertTrue(wait_until(zorb.game_windows, timeout=60), "the game's window did not open")
        time.sleep(1)
        shown = len(read_trace(trace))
        time.sleep(2)
        self.assertEqual(self.boxes(), [], "a box came")
        self.assertGreater(len(read_trace(trace)) - shown, 90, "the game stood still")
        window = zorb.game_windows()[0]
        self.session.xdotool("windowactivate", "--sync", window, check=False)
        run = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=self.session.env,
                             capture_output=True, check=True, timeout=10)
        self.assertGreater(Picture.from_ppm(run.stdout).count((255, 255, 255), 0, 0, 640, 24), 200,
                           "the title does not say that there is no sound")
        subprocess.run(["wmctrl", "-i", "-c", window], env=self.session.env, check=False)
        self.assertEqual(zorb.wait(10), 0, "the game did not end at once when closed")

    def test_a_refused_option_is_said_in_a_box_before_the_game_ends(self):
        zorb = self.start("--record", os.path.join(self.folder, "ない", "game.rec"))
        self.assertIsNone(zorb.wait(2), "the game ended without waiting for the player to read why")
        self.dismiss_boxes()
        self.assertEqual(zorb.wait(20), 2)

    def test_help_and_version_answer_in_a_box(self):
        for option in ("--help", "--version"):
            with self.subTest(option):
                zorb = self.start(option)
                came = wait_until(self.boxes, timeout=30)
                self.assertTrue(came, f"no box; the game ended with {zorb.wait(0)}: {zorb.zorb.error_text()}")
                self.dismiss_boxes()
                self.assertEqual(zorb.wait(20), 0)

    def test_a_stuck_audio_drivers_quit_ends_the_process_within_a_second_twenty_times(self):
        """Wine's ALSA output goes into a FIFO that nobody opens: the driver sticks at the explosion's first
        play. Each game is closed after the death; nothing, no box and no thread, may keep the process."""
        shutil.copytree(os.path.join(GAME_FOLDER, "media"), os.path.join(self.folder, "media"))
        fifo = os.path.join(self.folder, "stuck-audio.fifo")
        os.mkfifo(fifo)
        config = os.path.join(self.folder, "stuck-audio.conf")
        with open(config, "w") as f:
            f.write('pcm.!default { type file slave { pcm { type null } } file "%s" format raw }\n' % fifo)
        env = {"ALSA_CONFIG_PATH": config, "WINEDLLOVERRIDES": "mscoree,mshtml=;winepulse.drv=d"}
        recording = windows_path(record(self.folder, QUICK_DEATH, "death"))

        def dead(trace):
            return os.path.exists(trace) and any(frame["scene"] == 8 for frame in read_trace(trace))

        # Once with stderr to read: the driver does stick.
        trace = os.path.join(self.folder, "trace.jsonl")
        said = WineZorb(self.session, args=["--replay", recording, "--trace", windows_path(trace)],
                        game_folder=self.folder, env=env)
        self.addCleanup(said.stderr.close)
        self.addCleanup(said.kill)
        self.assertTrue(wait_until(lambda: dead(trace), timeout=30), "the recorded death did not come")
        time.sleep(0.5)
        said.close_window()
        self.assertEqual(said.wait(10), 0, said.error_text())
        self.assertIn("the audio driver does not answer", said.error_text())

        # Then as Explorer starts it, one after the other (only the window in front plays).
        for run in range(20):
            trace = os.path.join(self.folder, f"trace-{run}.jsonl")
            zorb = self.start("--replay", recording, "--trace", windows_path(trace), env=env)
            self.assertTrue(wait_until(lambda: dead(trace), timeout=60), f"the recorded death did not come, run {run}")
            time.sleep(0.3)
            (window,) = zorb.game_windows()
            closed = time.monotonic()
            subprocess.run(["wmctrl", "-i", "-c", window], env=self.session.env, check=False)
            self.assertEqual(zorb.wait(max(0.1, closed + 1.0 - time.monotonic())), 0,
                             f"run {run} was still running a second after its window was closed")
            self.assertEqual(self.boxes(), [])


class WineDrops(WineSessionTest):
    """A file dropped on zorb.exe in Explorer (or opened with it) arrives as its one argument, a Windows
    path: a recording is replayed, any other file played as the level."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="zorb-wine-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.game = os.path.join(self.root, "ゲーム 2")
        shutil.copytree(GAME_FOLDER, self.game)
        self.files = os.path.join(self.root, "録画 フォルダ")
        os.mkdir(self.files)

    def test_a_dropped_recording_is_replayed_to_its_end(self):
        recording = os.path.join(self.files, "録画.rec")
        shutil.move(record(self.root, QUICK_DEATH + THEN_END, "death"), recording)
        zorb = ExplorerStart(self, self.game, windows_path(recording))
        self.assertTrue(wait_until(zorb.game_windows, timeout=60), "no game window")
        # A recording ends by itself (a level would wait for the player), and says nothing.
        self.assertEqual(zorb.wait(30), 0)

    def test_a_dropped_level_is_played_and_the_title_names_it_in_kana(self):
        level = os.path.join(self.files, "めいろ ステージ.txt")
        shutil.copy(os.path.join(GAME_FOLDER, "media", "map1.txt"), level)
        # The title as the native zorb-replay draws it, frame 30: the same glyphs on every platform.
        expected = os.path.join(self.root, "title.bmp")
        script = os.path.join(self.root, "title.script")
        with open(script, "w") as f:
            f.write("seed 1\n1000 esc\n1100\n1200 space\n")
        subprocess.run([ZORB_REPLAY, script, "--level", level, "--media", os.path.join(GAME_FOLDER, "media"),
                        "--screenshot", "30:" + expected], check=True, capture_output=True, timeout=60)
        zorb = WineZorb(self.session, args=[windows_path(level)], game_folder=self.game)
        self.addCleanup(zorb.stderr.close)
        self.addCleanup(zorb.kill)
        time.sleep(1.5)
        shot = zorb.screenshot()
        name = (40, 326, 440, 30)  # "レベル: めいろ ステージ.txt"
        self.assertGreater(Picture.from_bmp(expected).count(RED, *name), 500, "zorb-replay drew no name")
        self.assertEqual(shot.same_as(Picture.from_bmp(expected), *name), 1.0, "the name is not drawn as written")
        zorb.close_window()
        self.assertEqual(zorb.wait(20), 0, zorb.error_text())


class WineCascade(WineSessionTest):
    def test_a_second_window_leaves_the_first_ones_title_bar_in_sight(self):
        def corner(window):
            geometry = self.session.xdotool("getwindowgeometry", "--shell", window)
            fields = dict(line.split("=", 1) for line in geometry.splitlines())
            return int(fields["X"]), int(fields["Y"])

        first = WineZorb(self.session)
        self.addCleanup(first.stderr.close)
        self.addCleanup(first.kill)
        second = WineZorb(self.session)
        self.addCleanup(second.stderr.close)
        self.addCleanup(second.kill)
        search = ("search", "--onlyvisible", "--name", f"^{TITLE}$")
        self.assertTrue(wait_until(lambda: len(self.session.xdotool(*search, check=False).split()) == 2, timeout=30))
        windows = self.session.xdotool(*search).split()
        (x1, y1), (x2, y2) = sorted(corner(window) for window in windows)
        self.assertEqual(x2 - x1, y2 - y1, "not cascaded down and right")
        self.assertGreaterEqual(y2 - y1, 15, "the first window's title bar is covered")
        self.assertLess(y2 - y1, 80)


def version_strings(resource):
    """The StringFileInfo of a VS_VERSIONINFO resource, {key: value}, and its fixed file version (four
    numbers)."""
    strings = {}

    def walk(at, end):
        while at + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", resource, at)
            if length == 0:
                break
            key_end = at + 6
            while resource[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = resource[at + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            if kind == 1 and value_length:
                strings[key] = resource[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
                children = value_at + 2 * value_length
            else:
                children = value_at + value_length
            walk((children + 3) & ~3, at + length)
            at = (at + length + 3) & ~3

    walk(0, len(resource))
    key_end = resource.index("VS_VERSION_INFO".encode("utf-16-le")) + 32
    fixed = (key_end + 3) & ~3
    ms, ls = struct.unpack_from("<II", resource, fixed + 8)
    return strings, (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


class WineZip(unittest.TestCase):
    """What Explorer and a Windows editor make of the zip's files, read without Wine."""

    def test_every_text_ends_its_lines_in_cr_lf_and_the_readme_starts_with_a_bom(self):
        texts = [os.path.join(folder, name) for folder, _, names in os.walk(GAME_FOLDER) for name in names
                 if name.endswith(".txt")]
        self.assertGreater(len(texts), 6)
        for path in texts:
            with open(path, "rb") as f:
                data = f.read()
            with self.subTest(os.path.relpath(path, GAME_FOLDER)):
                self.assertTrue(data)
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "a line not ended by CR LF")
                readme = os.path.basename(path) == "README.txt"
                self.assertEqual(data.startswith(b"\xef\xbb\xbf"), readme, "a byte-order mark only in README.txt")
        with open(os.path.join(GAME_FOLDER, "README.txt"), encoding="utf-8-sig") as f:
            readme = f.read()
        for part in ("--level", "#level=CODE", "#watch=CODE", "Drop a level file"):
            self.assertIn(part, readme)

    def test_zorb_exe_has_its_version_and_its_icon_in_eight_sizes(self):
        exe = os.path.join(GAME_FOLDER, "zorb.exe")
        resource = subprocess.run(["wrestool", "-x", "--raw", "--type=16", exe], capture_output=True,
                                  check=True).stdout
        strings, fixed = version_strings(resource)
        self.assertEqual(strings.get("ProductName"), "zorb")
        self.assertIn("ゾルブゲーム", strings.get("FileDescription", ""))
        self.assertIn("Copyright", strings.get("LegalCopyright", ""))
        self.assertEqual(strings.get("OriginalFilename"), "zorb.exe")
        numbers = [int(n) for n in strings.get("FileVersion", "x").split(".")]
        self.assertEqual(list(fixed[:len(numbers)]), numbers, "the fixed version is not the file's")
        self.assertTrue(strings.get("ProductVersion", "").startswith(strings["FileVersion"]))

        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["wrestool", "-x", "--type=14", "--name=102", "-o", folder, exe], check=True)
            (icon,) = os.listdir(folder)
            listed = subprocess.run(["icotool", "-l", os.path.join(folder, icon)], capture_output=True, text=True,
                                    check=True).stdout
        sizes = sorted((int(line.split("--width=")[1].split()[0]), int(line.split("--bit-depth=")[1].split()[0]))
                       for line in listed.splitlines())
        self.assertEqual(sizes, [(size, 32) for size in (16, 20, 24, 32, 40, 48, 64, 256)])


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
    ZORB_REPLAY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
