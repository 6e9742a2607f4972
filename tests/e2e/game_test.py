#!/usr/bin/env python3
"""game_test.py -- the real zorb on a real X server with a window manager, driven by xdotool keys and
checked by screenshots, exit codes and (through --trace) the game state behind what is seen: the window,
the screens, play, the endings, a replay and the sound.

    game_test.py [--zorb PATH] [unittest options]
"""

import json
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import time
import unittest

import harness
from harness import MEDIA, RED, Picture, TracedZorb, Zorb, media, title_shown, wait_until

BLACK = (0, 0, 0)
KEY_COLOUR = (128, 0, 128)

session = deadly = safe = star = None


def make_media(maps):
    """A working folder whose media hold the real pictures and sound, with some levels replaced (by rows, or
    by a file's bytes)."""
    folder = tempfile.mkdtemp(prefix="zorb-e2e-media-")
    os.mkdir(os.path.join(folder, "media"))
    for name in os.listdir(MEDIA):
        if name not in maps:
            os.symlink(os.path.join(MEDIA, name), os.path.join(folder, "media", name))
    for name, rows in maps.items():
        with open(os.path.join(folder, "media", name), "wb") as f:
            f.write(rows if isinstance(rows, bytes) else b"".join(row.encode() + b"\r\n" for row in rows))
    return folder


# Level 4 an open field: the enemies reach a hero who walks down it within seconds.
DEADLY = {"map4.txt": ["1" * 20] + ["1" + "0" * 18 + "1"] * 13 + ["1" * 20]}
# Level 3 the star two cells right of the start, the enemies shut in their pockets.
STAR = {"map3.txt": ["11111111111111111111", "10040111111111111111"] + ["11111111111110001111"] * 3 +
        ["11111111111111111111"] * 5 + ["11100011111111000111"] * 3 + ["11111111111111111111"] * 2}
# Level 1 a closed box for the hero, and each enemy shut in a pocket of its own quarter.
SAFE = {"map1.txt": ["11111111111111111111", "10000111111111111111", "10000111111111111111"] +
        ["11111111111110001111"] * 3 + ["11111111111111111111"] * 4 + ["11100011111111000111"] * 3 +
        ["11111111111111111111"] * 2}


def setUpModule():
    global session, deadly, safe, star
    session = harness.XSession()
    deadly, safe, star = make_media(DEADLY), make_media(SAFE), make_media(STAR)


def tearDownModule():
    session.close()
    for folder in (deadly, safe, star):
        shutil.rmtree(folder, ignore_errors=True)


def sprite_match(shot, sprite, x, y):
    """The share of the sprite's drawn (not colour-keyed) pixels that the screenshot shows at (x, y)."""
    drawn = same = 0
    for sy in range(sprite.height):
        for sx in range(sprite.width):
            colour = sprite.pixel(sx, sy)
            if colour == KEY_COLOUR or not (0 <= x + sx < 640 and 0 <= y + sy < 480):
                continue
            drawn += 1
            same += shot.pixel(x + sx, y + sy) == colour
    return same / drawn if drawn else 0.0


def count_screen_shown(shot):
    back = media("haikei.bmp")
    drawn = same = 0
    for y in range(0, back.height, 3):
        for x in range(0, back.width, 3):
            colour = back.pixel(x, y)
            if colour != KEY_COLOUR:
                drawn += 1
                same += shot.pixel(120 + x, 20 + y) == colour
    return same / drawn > 0.98


def start_animation_shown(shot):
    """The start animation under way: the screen black but for the hero crossing at y = 300."""
    return (shot.count(BLACK, 0, 0, 640, 300) == 640 * 300 and
            640 * 32 - shot.count(BLACK, 0, 300, 640, 32) > 200 and shot.count(BLACK, 0, 332, 640, 148) == 640 * 148)


def arrow_at(shot):
    """The y of the dot-count arrow: the one 50-px row with red ink between x 80 and 98."""
    rows = [y for y in range(50, 301, 50) if shot.count(RED, 80, y, 18, 20) > 10]
    return rows[0] if len(rows) == 1 else rows


class Game(unittest.TestCase):
    """One traced zorb per test, cleaned up afterwards."""

    def start(self, **kwargs):
        game = TracedZorb(session, **kwargs)
        self.addCleanup(game.cleanup)
        return game

    def to_dot_count(self, game, key="z"):
        game.press(key)
        self.assertTrue(game.wait_for(scene=5), "the dot-count screen did not come")

    def to_play(self, game, level_key="z"):
        self.to_dot_count(game, level_key)
        game.press("space")
        scene = {"z": 1, "x": 2, "c": 3, "q": 4}[level_key]
        self.assertIsNotNone(game.wait_for(timeout=6, scene=scene))
        # A frame of play past the one that ends the start animation.
        frame = game.state()["frame"]
        self.assertIsNotNone(game.wait_until(lambda s: s.get("frame", 0) > frame and s.get("scene") == scene))

    def until_caught(self, game):
        """Walks the hero down the open field until an enemy catches it. Standing still in the corner is
        no sure death: two enemies can wedge each other beside the hero, neither touching it."""
        game.key_down("Down")
        caught = game.wait_for(timeout=20, scene=8)
        game.key_up("Down")
        self.assertIsNotNone(caught, "no enemy reached the hero")

    def assert_exits_promptly(self, game, action):
        """The game ends soon after the action: within 2 s, however busy the machine (the usual time is
        measured by tools/measure.py)."""
        started = time.monotonic()
        action()
        code = game.wait(5)
        elapsed = time.monotonic() - started
        self.assertEqual(code, 0, game.error_text())
        self.assertLess(elapsed, 2, f"took {elapsed:.3f} s to exit")


class Window(Game):
    def test_title_size_resizability_and_icon(self):
        game = self.start()
        props = harness.run("xprop", "-id", game.window, "_NET_WM_NAME", "WM_NAME", "WM_NORMAL_HINTS", "_NET_WM_ICON",
                            env=session.env).stdout
        self.assertIn('_NET_WM_NAME(UTF8_STRING) = "ゾルブゲーム"', props)
        self.assertIn('WM_NAME(STRING) = "zorb"', props, "the Latin title of window managers without UTF-8")
        self.assertNotIn("program specified maximum size", props, "the player may resize the window")
        for side in (16, 32, 48, 64, 128):
            self.assertIn(f"Icon ({side} x {side})", props)
        info = harness.run("xwininfo", "-id", game.window, env=session.env).stdout
        self.assertIn("Width: 640", info)
        self.assertIn("Height: 480", info)

    def test_no_display_exits_with_minus_one_and_one_line(self):
        env = {k: v for k, v in session.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        run = subprocess.run([harness.ZORB], env=env, capture_output=True, text=True, timeout=10, cwd=harness.REPO)
        self.assertEqual(run.returncode, 255)
        self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
        self.assertIn("cannot open a window", run.stderr)

    def test_started_elsewhere_it_finds_its_media(self):
        game = self.start(cwd=tempfile.gettempdir())
        self.assertTrue(wait_until(lambda: title_shown(game.screenshot())), game.error_text())
        self.assertNotIn("cannot load", game.error_text())


class Title(Game):
    def test_title_picture_and_three_red_labels(self):
        game = self.start()
        self.assertTrue(wait_until(lambda: title_shown(game.screenshot())))

    def test_level_keys_lead_to_the_dot_count_screen_once_released(self):
        for key, level in (("z", 1), ("x", 2), ("c", 3), ("q", 4)):
            with self.subTest(key=key):
                game = self.start()
                game.wait_for(scene=0)
                game.key_down(key)
                time.sleep(0.3)
                # While the key is held the title waits inside its frame: nothing is presented.
                frame = game.state()["frame"]
                time.sleep(0.3)
                self.assertEqual(game.state()["frame"], frame, "the title must wait while the key is held")
                self.assertEqual(game.state()["scene"], 0)
                self.assertTrue(title_shown(game.screenshot()))
                game.key_up(key)
                self.assertIsNotNone(game.wait_for(scene=5, level=level))
                self.assertTrue(wait_until(lambda: count_screen_shown(game.screenshot())))
                game.cleanup()

    def test_a_alone_stays_on_the_title(self):
        game = self.start()
        game.press("a", hold=0.3)
        state = game.wait_for(altEnemyLook=1)
        self.assertIsNotNone(state)
        self.assertEqual((state["scene"], state["level"]), (0, 0))
        self.assertTrue(title_shown(game.screenshot()))


    def test_a_tap_shorter_than_a_frame_leaves_the_title(self):
        # Down and up at once, as on-screen keyboards and remote desktops send keys.
        game = self.start()
        game.wait_for(scene=0)
        session.xdotool("key", "z")
        self.assertIsNotNone(game.wait_for(scene=5, level=1), "the tap of Z was lost")

    def test_z_leaves_the_title_whichever_group_of_a_russian_and_us_keyboard_is_active(self):
        # xdotool types z with the US group active, and the Cyrillic ya (on the same key) with the Russian one:
        # the key that types Z in the US group is Z in both.
        harness.run("setxkbmap", "ru,us", env=session.env)
        self.addCleanup(lambda: harness.run("setxkbmap", "us", env=session.env, check=False))
        for keysym in ("z", "Cyrillic_ya"):
            with self.subTest(keysym=keysym):
                game = self.start()
                game.wait_for(scene=0)
                game.press(keysym, hold=0.2)
                self.assertIsNotNone(game.wait_for(scene=5, level=1), f"{keysym} did not leave the title")
                game.cleanup()


    def test_a_layout_changed_after_the_first_key_is_followed_at_once(self):
        # setxkbmap loads a whole keymap, which the server tells of by XKB's notifies: AZERTY types w where US
        # has Z, and z where US has W.
        game = self.start()
        game.wait_for(scene=0)
        game.press("a")  # the first key: the game has read the keyboard
        harness.run("setxkbmap", "fr", env=session.env)
        self.addCleanup(lambda: harness.run("setxkbmap", "us", env=session.env, check=False))
        game.press("w", hold=0.2)
        frame = game.state()["frame"]
        state = game.wait_until(lambda s: s.get("frame", 0) > frame + 10)
        self.assertEqual((state["scene"], state["level"]), (0, 0), "AZERTY's W started a level")
        game.press("z", hold=0.2)
        self.assertIsNotNone(game.wait_for(scene=5, level=1), "AZERTY's Z did not leave the title")


class DotCount(Game):
    def test_arrow_moves_and_wraps_with_arrows_and_keypad(self):
        game = self.start()
        self.to_dot_count(game)
        self.assertEqual(wait_until(lambda: arrow_at(game.screenshot()) == 50), True)
        for key, expected in (("Down", 100), ("KP_2", 150), ("Up", 100), ("KP_8", 50), ("Up", 300), ("KP_Down", 50),
                              ("KP_Up", 300), ("Down", 50)):
            game.press(key, hold=0.1, after=0, exact=True)  # each 200 ms held moves the arrow once more
            self.assertIsNotNone(game.wait_for(countCursorY=expected), key)
            self.assertTrue(wait_until(lambda: arrow_at(game.screenshot()) == expected), key)

    def test_space_plays_the_start_animation_and_enters_play(self):
        game = self.start()
        self.to_dot_count(game)
        game.press("space", after=0)
        self.assertTrue(wait_until(lambda: start_animation_shown(game.screenshot())))
        state = game.wait_for(timeout=4, scene=1)
        self.assertIsNotNone(state)
        self.assertEqual(state["dotCount"], 10)
        self.assertTrue(wait_until(lambda: game.screenshot().same_as(media("renga.bmp"), 0, 0, 32, 32) > 0.99))


class Play(Game):
    def test_arrows_move_the_hero_and_turn_its_picture_and_w_returns_to_the_start(self):
        game = self.start()
        self.to_play(game)
        pictures = {1: ("I-5-1.bmp", "I-5-1-0.bmp"), 2: ("I-5-2.bmp", "I-5-2-0.bmp"),
                    3: ("I-5-3.bmp", "I-5-4-0.bmp"), 4: ("I-5-4.bmp", "I-5-3-0.bmp")}
        for key, facing in (("Right", 2), ("Left", 1), ("Down", 4), ("Up", 3)):
            before = game.state()
            game.press(key, hold=0.15, after=0)
            self.assertIsNotNone(game.wait_for(playerDir=facing), key)
            # Let go: the hero stands still, so its picture stays where the trace says.
            frame = game.state()["frame"]
            state = game.wait_until(lambda s: s.get("frame", 0) > frame + 1)
            moved = (state["playerX"], state["playerY"]) != (before["playerX"], before["playerY"])
            self.assertTrue(moved or state["stepCount"] != before["stepCount"], key)
            sprite = media(pictures[facing][state["animFrame"]])
            self.assertTrue(wait_until(lambda: sprite_match(game.screenshot(), sprite, state["playerX"],
                                                            state["playerY"]) > 0.9), key)
        game.press("Right", hold=0.3, after=0)
        self.assertIsNotNone(game.wait_until(lambda s: s.get("playerX", 32) != 32))
        game.press("w", after=0)
        self.assertIsNotNone(game.wait_for(playerX=32, playerY=32))

    def test_frame_rate_over_three_seconds_of_play(self):
        """A generous bound that a loaded machine keeps; the pace itself is measured by tools/measure.py."""
        times = tempfile.mktemp(prefix="zorb-e2e-", suffix=".times")
        self.addCleanup(lambda: os.path.exists(times) and os.remove(times))
        game = self.start(cwd=safe, env={"ZORB_FRAME_TIMES": times})
        self.to_play(game)
        start = read_frame_stamps(times)[-1]
        time.sleep(3)
        stamps = read_frame_stamps(times)
        stamps = [t for t in stamps if t >= start]
        intervals = [b - a for a, b in zip(stamps, stamps[1:])]
        fps = (len(stamps) - 1) / ((stamps[-1] - stamps[0]) / 1e6)
        print(f"\nframe rate {fps:.2f} fps over {len(intervals)} intervals; median "
              f"{statistics.median(intervals) / 1000:.2f} ms, min {min(intervals) / 1000:.2f}, max "
              f"{max(intervals) / 1000:.2f}, spread (σ) {statistics.pstdev(intervals) / 1000:.2f} ms")
        self.assertGreaterEqual(fps, 30)
        self.assertLessEqual(fps, 61, "faster than the display")

    def test_the_game_stands_still_while_another_window_is_active(self):
        game = self.start()
        self.to_play(game)
        game.key_down("Right")
        self.assertIsNotNone(game.wait_until(lambda s: s.get("playerX", 32) > 32), "the hero did not walk")
        other = subprocess.Popen(["xmessage", "-center", "another window"], env=session.env)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        self.assertTrue(wait_until(lambda: harness.run("xdotool", "getactivewindow", env=session.env,
                                                       check=False).stdout.strip() not in ("", game.window)))
        game.key_up("Right")
        # It stands still: no frame for a second.
        frame = game.state()["frame"]
        first = game.screenshot()
        time.sleep(1)
        self.assertEqual(game.screenshot().rgb, first.rgb)
        self.assertEqual(game.state()["frame"], frame)
        game.activate()
        self.assertTrue(wait_until(lambda: game.state()["frame"] > frame + 10))


def read_frame_stamps(path):
    """The kit's clock at each present, from the file that ZORB_FRAME_TIMES names."""
    with open(path) as f:
        return [int(line.split()[0]) for line in f if line.strip()]


def result_shown(shot, picture):
    """The result picture, with the score in red at (330, 416)."""
    return (shot.same_as(media(picture), 0, 0, 640, 400) > 0.99 and shot.count(RED, 330, 416, 200, 40) > 100)


class Results(Game):
    def test_the_clear_screen_shows_its_picture_and_the_score_then_space_returns_to_the_title(self):
        game = self.start(cwd=star)
        self.to_play(game, "c")
        game.key_down("Right")
        self.assertIsNotNone(game.wait_for(scene=9))
        game.key_up("Right")
        self.assertTrue(wait_until(lambda: result_shown(game.screenshot(), "clear.bmp")))
        game.press("space")
        self.assertIsNotNone(game.wait_for(scene=0, score=150, starReached=0))
        self.assertTrue(wait_until(lambda: title_shown(game.screenshot())))

    def test_the_game_over_screen_shows_its_picture_and_the_score_and_waits_for_space_to_go(self):
        game = self.start(cwd=deadly)
        self.to_play(game, "q")
        self.until_caught(game)
        self.assertTrue(wait_until(lambda: result_shown(game.screenshot(), "over.bmp")))
        game.key_down("space")
        time.sleep(0.4)
        self.assertEqual(game.state()["scene"], 8, "the title comes only once Space is let go")
        game.key_up("space")
        self.assertIsNotNone(game.wait_for(scene=0))


class Ending(Game):
    def test_escape_then_another_key_ends_with_zero(self):
        for screen in ("title", "dot count", "play"):
            with self.subTest(screen=screen):
                game = self.start()
                if screen == "dot count":
                    self.to_dot_count(game)
                elif screen == "play":
                    self.to_play(game)
                game.press("Escape", after=0.5)
                self.assertIsNone(game.process.poll(), "after Esc it waits for another key")
                game.press("Return")
                self.assertEqual(game.wait(5), 0)
                game.cleanup()

    def test_a_tap_after_escape_ends_the_game(self):
        # Down and up at once, as on-screen keyboards and remote desktops send keys: the wait for a key after
        # Esc takes a tap as every other wait does.
        game = self.start()
        game.wait_for(scene=0)
        game.press("Escape", after=0.5)
        self.assertIsNone(game.process.poll(), "after Esc it waits for another key")
        session.xdotool("key", "--delay", "0", "x")
        self.assertEqual(game.wait(5), 0, "the tap of X after Esc was lost")
        game.cleanup()

    def test_closing_the_window_ends_the_game_wherever_it_is(self):
        def in_title_wait(game):  # Z held: the title waits inside its frame for every key to be let go
            game.wait_for(scene=0)
            game.key_down("z")
            # On a busy machine the key reaches the game a frame or two after it is sent: the frame that
            # stays is the one the title waits in.
            def settled():  # (frame,) once it holds for 0.1 s: frame 0 counts too
                frame = game.state().get("frame")
                time.sleep(0.1)
                return (frame,) if frame == game.state().get("frame") else None
            frame = (wait_until(settled, timeout=3) or (None,))[0]
            time.sleep(0.3)
            self.assertEqual(game.state()["frame"], frame, "the title should be waiting for Z to be let go")

        def in_start_animation(game):
            self.to_dot_count(game)
            game.press("space", after=0)
            self.assertTrue(wait_until(lambda: start_animation_shown(game.screenshot())))
            self.assertEqual(game.state()["scene"], 5)

        def in_game_over_wait(game):  # Space held as the game-over screen comes: it waits for its release
            self.to_play(game, "q")
            game.key_down("space")
            self.until_caught(game)
            time.sleep(1.5)  # past the explosion's pause, into the wait for Space to be let go
            self.assertEqual(game.state()["scene"], 8)

        for name, cwd, reach in (("title", None, lambda game: game.wait_for(scene=0)),
                                 ("title's wait with Z held", None, in_title_wait),
                                 ("start animation", None, in_start_animation),
                                 ("game-over wait with Space held", deadly, in_game_over_wait)):
            with self.subTest(name):
                game = self.start(**({"cwd": cwd} if cwd else {}))
                # A case that fails must not leave its window and its held keys to the next one.
                try:
                    reach(game)
                    self.assert_exits_promptly(game, game.close_window)
                finally:
                    game.cleanup()


REPLAYS = os.path.join(harness.REPO, "tests", "replays")


class Replay(Game):
    def test_a_recorded_game_plays_in_the_window_to_its_last_screen(self):
        """A game recorded by the game itself, shown in the window at its normal speed: frame by frame the game
        that zorb-replay plays from it without a window (its expected trace), to the last frame, then it ends."""
        # The replays' own levels with the real pictures: a working folder's media count only when whole.
        levels = os.path.join(REPLAYS, "media")
        maps = {}
        for name in os.listdir(levels):
            with open(os.path.join(levels, name), "rb") as f:
                maps[name] = f.read()
        cwd = make_media(maps)
        self.addCleanup(shutil.rmtree, cwd, True)
        game = self.start(args=("--replay", os.path.join(REPLAYS, "recorded_game.rec")), cwd=cwd)
        self.assertEqual(game.wait(30), 0, game.error_text())
        without_clock = lambda lines: [{k: v for k, v in json.loads(line).items() if k != "ms"} for line in lines]
        with open(game.trace_path) as f:
            shown = without_clock(f)
        with open(os.path.join(REPLAYS, "recorded_game.trace")) as f:
            expected = without_clock(f)
        self.assertEqual(len(shown), len(expected))
        self.assertEqual(shown, expected)

    def test_esc_ends_a_recorded_game_as_the_close_button_does(self):
        """The viewer's Esc is not the recorded player's: it ends the replay at once, as Esc quits anywhere."""
        game = self.start(args=("--replay", os.path.join(REPLAYS, "recorded_game.rec")))
        time.sleep(1.5)
        game.press("Escape", hold=0.1, after=0)
        self.assertEqual(game.wait(3), 0, game.error_text())
        with open(game.trace_path) as f:
            shown = sum(1 for _ in f)
        with open(os.path.join(REPLAYS, "recorded_game.trace")) as f:
            self.assertLess(shown, sum(1 for _ in f) - 60, "the replay went on after Esc")


class Sound(Game):
    def test_a_death_is_heard(self):
        output = tempfile.mktemp(prefix="zorb-e2e-", suffix=".raw")
        self.addCleanup(lambda: os.path.exists(output) and os.remove(output))
        # ALSA's file device: the samples played, as they were played.
        game = self.start(cwd=deadly, env={"ZORB_AUDIO_DEVICE": f"file:FILE={output},FORMAT=raw"})
        self.to_play(game, "q")
        silent_until = os.path.getsize(output)
        self.until_caught(game)

        def loudest():
            with open(output, "rb") as f:
                f.seek(silent_until - silent_until % 4)
                data = f.read()
            return max(map(abs, struct.unpack(f"<{len(data) // 2}h", data[:len(data) // 2 * 2])), default=0)

        self.assertTrue(wait_until(lambda: loudest() > 3000), "the explosion wrote no sound")

    def test_a_stuck_audio_device_never_holds_the_game(self):
        # A FIFO as the device, its reader stopped: as a sound server that hangs behind ALSA's plugin.
        folder = tempfile.mkdtemp(prefix="zorb-e2e-fifo-")
        self.addCleanup(shutil.rmtree, folder, True)
        fifo = os.path.join(folder, "device")
        os.mkfifo(fifo)
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)  # opened, never read
        self.addCleanup(os.close, reader)
        game = self.start(cwd=deadly, env={"ZORB_AUDIO_DEVICE": f"file:FILE={fifo},FORMAT=raw"})
        self.to_play(game, "q")
        self.until_caught(game)
        caught_at = game.state()["frame"]
        time.sleep(1.5)  # past the explosion's pause: the game goes on drawing its frames
        self.assertGreater(game.state()["frame"], caught_at + 30, "the game froze at the explosion")
        self.assert_exits_promptly(game, game.close_window)

    def test_no_audio_device_plays_on_silently(self):
        game = self.start(env={"ZORB_AUDIO_DEVICE": "no-such-device"})
        self.to_dot_count(game)
        self.assertIn("no audio device", game.error_text())


if __name__ == "__main__":
    harness.run_tests()
