#!/usr/bin/env python3
"""desktop_test.py -- the real zorb on the desktops players have: its window destroyed by another client,
with and without a window manager; displays of every true-colour depth; screens smaller than the picture;
two monitors side by side; media folders that are not whole; weston with Xwayland.

    desktop_test.py [--zorb PATH] [unittest options]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def start(test, session, **kwargs):
    """The game in the session, killed (if it still runs) after the test."""
    zorb = harness.Zorb(session, binary=harness.ZORB, **kwargs)
    test.addCleanup(zorb.stderr.close)
    test.addCleanup(zorb.kill)
    return zorb


class DestroyedWindow(unittest.TestCase):
    def test_a_window_destroyed_by_another_client_ends_the_game_as_a_close_does(self):
        for window_manager in (True, False):
            with self.subTest(window_manager=window_manager), tempfile.TemporaryDirectory() as folder:
                session = harness.XSession(window_manager=window_manager)
                self.addCleanup(session.close)
                recording = os.path.join(folder, "game.rec")
                zorb = start(self, session, args=("--record", recording))
                zorb.press("z")
                session.xdotool("windowclose", zorb.window)
                status = zorb.wait(5)
                self.assertIsNotNone(status, "zorb still runs 5 s after its window was destroyed")
                self.assertEqual((status, zorb.error_text()), (0, ""))
                done = subprocess.run([harness.zorb_replay(), recording], capture_output=True, text=True,
                                      timeout=60)
                self.assertEqual(done.returncode, 0, "the recording was finished: " + done.stderr)



def framed(session, window):
    tree = harness.run("xwininfo", "-id", window, "-tree", env=session.env).stdout
    return "Parent window id: " in tree and "(the root window)" not in tree.split("Parent window id: ")[1].splitlines()[0]


class DeadWindowManager(unittest.TestCase):
    def test_the_game_keeps_the_keyboard_when_its_window_manager_dies(self):
        # The focus falls back to the pointer: the game takes it back, wherever the pointer is.
        for pointer_in_window in (True, False):
            with self.subTest(pointer_in_window=pointer_in_window):
                session = harness.XSession()
                self.addCleanup(session.close)
                zorb = harness.TracedZorb(session)
                self.addCleanup(zorb.cleanup)
                self.assertIsNotNone(zorb.wait_for(scene=0))
                x, y, width, height = window_geometry(session, zorb.window)
                where = (x + width // 2, y + height // 2) if pointer_in_window else (x + width + 100, 10)
                session.xdotool("mousemove", *map(str, where))
                session.wm.kill()
                session.wm.wait()
                # The server has seen it go once it gives the window back to the root.
                self.assertTrue(harness.wait_until(lambda: not framed(session, zorb.window)))
                # A player's key comes once the game has the keys again, through the pointer or the focus.
                self.assertTrue(harness.wait_until(lambda: pointer_in_window or session.xdotool(
                    "getwindowfocus", check=False) == zorb.window), "the game did not take the focus back")
                zorb.press("z")
                self.assertIsNotNone(zorb.wait_for(scene=5, level=1), "the game stays paused without its window manager")


def close_to(shot, picture, left, top, width, height, tolerance=8):
    """The share of the rectangle's pixels within tolerance of the picture's in every channel: a display of
    fewer bits a channel drops the low bits."""
    near = 0
    for y in range(top, top + height, 2):
        for x in range(left, left + width, 2):
            near += all(abs(a - b) <= tolerance for a, b in zip(shot.pixel(x, y), picture.pixel(x, y)))
    return near / (((width + 1) // 2) * ((height + 1) // 2))


def window_geometry(session, window):
    info = harness.run("xwininfo", "-id", window, env=session.env).stdout
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


class Displays(unittest.TestCase):
    def test_every_true_colour_depth_shows_the_title_in_its_colours(self):
        title = harness.Picture.from_bmp(os.path.join(harness.MEDIA, "taitoru.bmp"))
        for depth in (15, 16, 24, 30):
            with self.subTest(depth=depth):
                session = harness.XSession(f"1024x768x{depth}", window_manager=False)
                self.addCleanup(session.close)
                zorb = start(self, session)
                shown = harness.wait_until(lambda: close_to(zorb.screenshot(), title, 0, 0, 640, 280) > 0.99,
                                           timeout=10)
                self.assertTrue(shown, f"the title is not shown at depth {depth}: {zorb.error_text()}")
                zorb.process.terminate()
                self.assertEqual((zorb.wait(5), zorb.error_text()), (0, ""))

    def test_a_screen_smaller_than_the_picture_holds_the_whole_window(self):
        for width, height in ((800, 480), (320, 240)):
            with self.subTest(screen=f"{width}x{height}"):
                session = harness.XSession(f"{width}x{height}x24")
                self.addCleanup(session.close)
                zorb = start(self, session)
                x, y, w, h = window_geometry(session, zorb.window)
                self.assertLess((w, h), (640, 480))
                self.assertEqual(w * 3, h * 4, "the picture's proportions")
                self.assertGreater(y, 0, "the title bar above the picture is on the screen")
                self.assertTrue(x >= 0 and x + w <= width and y + h <= height, (x, y, w, h))
                self.assertTrue(harness.wait_until(lambda: zorb.screenshot().count(harness.RED) > 100),
                                "the title's red labels are drawn")



class Xephyr(harness.XSession):
    """Xephyr's screens (joined by Xinerama when there are several: RandR then tells of the first alone), in an
    Xvfb of its own. Its RandR changes the screen's mode as a real server's does."""

    def __init__(self, screens, window_manager):
        self.screens = screens
        self.host = harness.XSession("3300x1300x24", window_manager=False)
        try:
            super().__init__(None, window_manager)
        except Exception:
            self.host.close()
            raise

    def _start_server(self, _size):
        read_fd, write_fd = os.pipe()
        screens = [arg for size in self.screens for arg in ("-screen", size)]
        xinerama = ["+xinerama"] if len(self.screens) > 1 else []
        xephyr = subprocess.Popen(["Xephyr", "-displayfd", str(write_fd), *screens, *xinerama, "-nolisten", "tcp",
                                   "-noreset"], pass_fds=(write_fd,), env=self.host.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        env = dict(os.environ, DISPLAY=display)
        if not harness.wait_until(lambda: harness.run("xdotool", "getdisplaygeometry", env=env, check=False).returncode == 0,
                                  timeout=10, step=0.1):
            xephyr.kill()
            raise RuntimeError("Xephyr could not be reached")
        return xephyr, display

    def close(self):
        super().close()
        self.host.close()


class TwoMonitors(Xephyr):
    """A laptop's 1366 x 768 panel with a 1920 x 1080 monitor on its right."""

    LAPTOP, MONITOR = (0, 0, 1366, 768), (1366, 0, 1920, 1080)

    def __init__(self, window_manager):
        super().__init__(["1366x768", "1920x1080"], window_manager)


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah


class Monitors(unittest.TestCase):
    def test_the_window_opens_on_the_pointers_monitor_at_the_size_that_fits_it(self):
        session = TwoMonitors(window_manager=True)
        self.addCleanup(session.close)
        for monitor, size in ((TwoMonitors.LAPTOP, (640, 480)), (TwoMonitors.MONITOR, (1280, 960))):
            with self.subTest(monitor=monitor):
                session.xdotool("mousemove", str(monitor[0] + 200), str(monitor[1] + 700))
                zorb = start(self, session)
                geometry = window_geometry(session, zorb.window)
                self.assertEqual(geometry[2:], size)
                self.assertTrue(inside(geometry, monitor), f"{geometry} is not inside {monitor}")
                zorb.close_window()
                self.assertEqual(zorb.wait(5), 0, zorb.error_text())

    def test_fullscreen_without_a_window_manager_covers_the_windows_monitor_only(self):
        session = TwoMonitors(window_manager=False)
        self.addCleanup(session.close)
        session.xdotool("mousemove", "2000", "500")
        zorb = start(self, session)
        zorb.press("F11")
        self.assertTrue(harness.wait_until(lambda: window_geometry(session, zorb.window) == TwoMonitors.MONITOR),
                        window_geometry(session, zorb.window))
        zorb.press("F11")
        self.assertTrue(harness.wait_until(lambda: inside(window_geometry(session, zorb.window), TwoMonitors.MONITOR)
                                           and window_geometry(session, zorb.window)[2] < 1920))



class MonitorChanges(unittest.TestCase):
    # RandR's monitors on Xvfb: a 1024 x 768 one and a 1280 x 1024 one on its right.
    LEFT, RIGHT = (0, 0, 1024, 768), (1024, 0, 1280, 1024)

    def test_a_window_whose_monitor_goes_away_is_put_on_one_that_is_there(self):
        for window_manager in (True, False):
            with self.subTest(window_manager=window_manager):
                session = harness.XSession("2304x1024x24", window_manager=window_manager)
                self.addCleanup(session.close)
                harness.run("xrandr", "--setmonitor", "left", "1024/270x768/203+0+0", "screen", env=session.env)
                harness.run("xrandr", "--setmonitor", "right", "1280/338x1024/270+1024+0", "none", env=session.env)
                session.xdotool("mousemove", "1600", "500")
                zorb = start(self, session)
                self.assertTrue(inside(window_geometry(session, zorb.window), self.RIGHT))
                harness.run("xrandr", "--delmonitor", "right", env=session.env)
                self.assertTrue(harness.wait_until(lambda: inside(window_geometry(session, zorb.window), self.LEFT)),
                                f"left at {window_geometry(session, zorb.window)}")
                self.assertTrue(harness.wait_until(lambda: harness.title_shown(zorb.screenshot())))
                self.assertIsNone(zorb.process.poll(), zorb.error_text())

    def test_a_fullscreen_window_without_a_window_manager_follows_a_new_mode(self):
        session = Xephyr(["1024x768"], window_manager=False)
        self.addCleanup(session.close)
        zorb = start(self, session)
        zorb.press("F11")
        self.assertTrue(harness.wait_until(lambda: window_geometry(session, zorb.window) == (0, 0, 1024, 768)))
        for width, height in ((800, 600), (1280, 960)):
            with self.subTest(mode=f"{width}x{height}"):
                harness.run("xrandr", "-s", f"{width}x{height}", env=session.env, check=False)
                self.assertTrue(harness.wait_until(lambda: window_geometry(session, zorb.window) == (0, 0, width, height)),
                                f"{window_geometry(session, zorb.window)} on a {width}x{height} screen")


class Twm(harness.XSession):
    """twm, a window manager without EWMH: no fullscreen of its own, a title bar above the window."""

    def __init__(self, size):
        super().__init__(size, window_manager=False)
        self.twm = subprocess.Popen(["twm"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.twm.terminate()
        self.twm.wait(5)
        super().close()


class WindowManagerWithoutFullscreen(unittest.TestCase):
    def test_fullscreen_under_twm_covers_the_monitor_and_comes_back_where_it_was(self):
        session = Twm("1920x1080x24")
        self.addCleanup(session.close)
        zorb = start(self, session, args=("--scale", "1"))
        self.assertTrue(harness.wait_until(lambda: framed(session, zorb.window)), "twm framed no window")
        windowed = window_geometry(session, zorb.window)
        for _ in range(2):
            zorb.press("F11")
            # The window itself covers the screen: twm's title bar lies above it, off the screen.
            self.assertTrue(harness.wait_until(lambda: window_geometry(session, zorb.window) == (0, 0, 1920, 1080)),
                            window_geometry(session, zorb.window))
            zorb.press("F11")
            self.assertTrue(harness.wait_until(lambda: window_geometry(session, zorb.window) == windowed),
                            f"back at {window_geometry(session, zorb.window)}, not {windowed}")


class IncompleteMedia(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = harness.XSession()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def working_folder(self, names):
        """A working folder whose media/ holds only the named files of the game's."""
        folder = tempfile.mkdtemp(prefix="zorb-e2e-partial-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.mkdir(os.path.join(folder, "media"))
        for name in names:
            os.symlink(os.path.join(harness.MEDIA, name), os.path.join(folder, "media", name))
        return folder

    def test_a_players_level_alone_gives_way_to_the_whole_folder_beside_the_game(self):
        zorb = start(self, self.session, cwd=self.working_folder(["map1.txt"]))
        self.assertTrue(harness.wait_until(lambda: harness.title_shown(zorb.screenshot())), zorb.error_text())
        self.assertEqual(zorb.error_text(), "")

    def test_what_the_only_folder_lacks_is_named_on_the_title_until_a_key(self):
        # The game alone in a folder, so that the working folder's media is the only one there is.
        bin_dir = tempfile.mkdtemp(prefix="zorb-e2e-bin-")
        self.addCleanup(shutil.rmtree, bin_dir, True)
        binary = shutil.copy(harness.ZORB, bin_dir)
        lacking = ("renga.bmp", "taitoru.bmp", "map1.txt")
        folder = self.working_folder([n for n in os.listdir(harness.MEDIA) if n not in lacking])
        zorb = harness.TracedZorb(self.session, cwd=folder, binary=binary)
        self.addCleanup(zorb.cleanup)
        white = (255, 255, 255)
        self.assertTrue(harness.wait_until(lambda: zorb.screenshot().count(white, 0, 0, 640, 30) > 100),
                        "no note along the top of the title")
        self.assertIn("cannot load picture media/taitoru.bmp", zorb.error_text())
        zorb.press("z")
        self.assertTrue(zorb.wait_for(scene=5), "the dot-count screen did not come")
        self.assertTrue(harness.wait_until(lambda: zorb.screenshot().count(white, 0, 0, 640, 30) == 0),
                        "the note stays after the first key")



class Weston(harness.XSession):
    """weston, a Wayland compositor, in an Xvfb window of its own, with the game on its Xwayland: the
    desktop of a player on GNOME or KDE under Wayland, as a Wayland compositor frames an X window."""

    OUTPUT = (1280, 1000)
    HOST = (1400, 1100)  # the host screen, wider and taller than weston's window in its top left corner

    def __init__(self):
        self.host = harness.XSession(f"{Weston.HOST[0]}x{Weston.HOST[1]}x24", window_manager=False)
        # Weston's window must not open under the pointer: weston may then never learn that the pointer is in,
        # and takes no click. The pointer waits outside it, and comes in as a player's does.
        self.host.xdotool("mousemove", str(Weston.HOST[0] - 1), str(Weston.HOST[1] - 1))
        self.runtime = tempfile.mkdtemp(prefix="zorb-e2e-weston-")
        os.chmod(self.runtime, 0o700)
        try:
            super().__init__(None, window_manager=False)
        except Exception:
            self.host.close()
            shutil.rmtree(self.runtime, ignore_errors=True)
            raise

    def _start_server(self, _size):
        log = os.path.join(self.runtime, "weston.log")
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland", "--idle-time=0", "--socket=zorb",
             f"--width={self.OUTPUT[0]}", f"--height={self.OUTPUT[1]}", f"--log={log}"],
            env=dict(self.host.env, XDG_RUNTIME_DIR=self.runtime), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)

        def display():
            with open(log, errors="replace") as f:
                found = re.search(r"xserver listening on display (:\d+)", f.read())
            return found and found.group(1)

        if not harness.wait_until(lambda: os.path.exists(log) and display(), timeout=15, step=0.1):
            weston.kill()
            raise RuntimeError("weston started no Xwayland")
        return weston, display()

    def xdotool(self, *args, check=True):
        # weston gives a new window the focus itself; it does not take the EWMH request to.
        return "" if args[0] == "windowactivate" else super().xdotool(*args, check=check)

    def close(self):
        super().close()
        self.host.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


class WaylandDesktop(unittest.TestCase):
    def test_open_keys_fullscreen_and_the_close_button_under_weston(self):
        session = Weston()
        self.addCleanup(session.close)
        zorb = harness.TracedZorb(session)
        self.addCleanup(zorb.cleanup)
        self.assertTrue(harness.wait_until(lambda: harness.title_shown(zorb.screenshot())), zorb.error_text())
        zorb.press("z")
        self.assertTrue(zorb.wait_for(scene=5), "the z key did not reach the game")
        zorb.press("F11")
        self.assertTrue(harness.wait_until(lambda: zorb.size() == Weston.OUTPUT), zorb.size())
        zorb.press("F11")
        self.assertTrue(harness.wait_until(lambda: zorb.size() == (640, 480)), zorb.size())
        time.sleep(0.3)  # the frame drawn again around the window
        x, y, width, height = window_geometry(session, zorb.window)
        # The pointer in from outside, on to the game, where Xwayland's pointer follows it once weston has it.
        inside = (x + width // 2, y + height // 2)
        session.host.xdotool("mousemove", *map(str, inside))
        self.assertTrue(harness.wait_until(
            lambda: session.xdotool("getmouselocation").startswith(f"x:{inside[0]} y:{inside[1]} ")),
            "weston did not take the pointer")
        # The close button of weston's frame, clicked as a player does: on the compositor's own window.
        session.host.xdotool("mousemove", str(x + width - 15), str(y - 14), "click", "1")
        self.assertEqual(zorb.wait(5), 0, zorb.error_text())
        self.assertEqual(zorb.state()["scene"], 5)


if __name__ == "__main__":
    harness.run_tests()
