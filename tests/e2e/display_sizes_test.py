#!/usr/bin/env python3
"""display_sizes_test.py -- the window on displays of different sizes, fullscreen and back, and windows of any size
(as a player or a tiling window manager makes them): the whole picture shows, sharp and centred, and the game
goes on.

    display_sizes_test.py [--zorb PATH] [unittest options]
"""

import unittest

import harness
from harness import TracedZorb, media, wait_until

BLACK = (0, 0, 0)

# Where the picture lies (x, y, width, height) in a window of each size the tests give it: the largest whole
# multiple that fits, centred, or as large as fits with its proportions kept.
PLACES = {(640, 480): (0, 0, 640, 480), (1280, 960): (0, 0, 1280, 960), (1920, 1080): (320, 60, 1280, 960),
          (10, 480): (0, 236, 10, 7), (700, 200): (217, 0, 266, 200), (3000, 3000): (220, 540, 2560, 1920)}


def shows_title(shot, place):
    """The title picture at place, compared where it is not covered by the level labels: of the pixels the
    window shows, nearly all equal the title's."""
    title = media("taitoru.bmp")
    picture = shot.unscaled(place, step=3)
    shown = same = 0
    for y in range(0, 285, 3):
        for x in range(0, 640, 3):
            pixel = picture.pixel(x, y)
            if pixel == BLACK and title.pixel(x, y) != BLACK and place[2] < 640:
                continue  # shrunk: a row or column the window leaves out
            shown += 1
            same += pixel == title.pixel(x, y)
    return shown > 0 and same / shown > 0.99


class Screen(unittest.TestCase):
    size = "1280x1024x24"
    window_manager = True

    @classmethod
    def setUpClass(cls):
        cls.session = harness.XSession(size=cls.size, window_manager=cls.window_manager)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def start(self, *args):
        game = TracedZorb(self.session, args=args)
        self.addCleanup(game.cleanup)
        game.wait_for(scene=0)
        return game

    def assert_picture_shown(self, game, size, sharp=True):
        self.assertTrue(wait_until(lambda: game.size() == size), f"{game.size()} instead of {size}")
        place = PLACES[size]

        def shown():
            shot = game.screenshot()
            return (shot.width, shot.height) == size and shows_title(shot, place) and shot.black_outside(place)

        # A screenshot of a huge window takes a while to read: time for a few.
        self.assertTrue(wait_until(shown, timeout=15), f"the picture is not shown whole at {place} in {size}")
        if sharp:
            self.assertGreater(game.screenshot().sharp(place), 0.999, "the pixels are not sharp")


class SmallDisplay(Screen):
    size = "1024x768x24"

    def test_the_window_opens_at_the_pictures_own_size(self):
        self.assert_picture_shown(self.start(), (640, 480))


class HugeDisplay(Screen):
    size = "3200x3200x24"  # room for the largest window tried, so that all of it can be seen

    def test_any_window_size_shows_the_whole_picture_and_the_game_goes_on(self):
        game = self.start()
        for width, height in ((10, 480), (700, 200), (3000, 3000)):
            with self.subTest(size=(width, height)):
                self.session.xdotool("windowsize", game.window, str(width), str(height))
                self.assertIsNone(game.process.poll(), game.error_text())
                self.assert_picture_shown(game, (width, height), sharp=width >= 640 and height >= 480)
        game.press("z")
        self.assertIsNotNone(game.wait_for(scene=5, level=1), "the game did not go on")


class FullHdDisplay(Screen):
    size = "1920x1080x24"

    def test_the_window_opens_at_twice_the_size(self):
        self.assert_picture_shown(self.start(), (1280, 960))

    def test_scale_chooses_the_multiple(self):
        self.assert_picture_shown(self.start("--scale", "1"), (640, 480))

    def test_f11_and_alt_enter_switch_fullscreen_and_start_no_level(self):
        game = self.start()
        game.press("F11")
        self.assert_picture_shown(game, (1920, 1080))
        game.key_down("Alt_L")
        game.press("Return")
        game.key_up("Alt_L")
        self.assert_picture_shown(game, (1280, 960))
        game.press("F11")
        self.assert_picture_shown(game, (1920, 1080))
        frame = game.state()["frame"]
        state = game.wait_until(lambda s: s.get("frame", 0) > frame + 10)
        self.assertIsNotNone(state, "the game stopped")
        self.assertEqual((state["scene"], state["level"]), (0, 0), "a fullscreen key started a level")

    def test_starting_in_fullscreen(self):
        self.assert_picture_shown(self.start("--fullscreen"), (1920, 1080))


class NoWindowManager(Screen):
    window_manager = False

    def test_a_window_made_narrower_than_the_picture(self):
        # What a tiling window manager may do: no size hint is asked, the window just gets its size.
        game = self.start()
        self.session.xdotool("windowsize", game.window, "10", "480")
        self.assert_picture_shown(game, (10, 480), sharp=False)
        frame = game.state()["frame"]
        self.assertTrue(wait_until(lambda: game.state().get("frame", 0) > frame + 30), "the game stopped")
        self.assertIsNone(game.process.poll(), game.error_text())


if __name__ == "__main__":
    harness.run_tests()
