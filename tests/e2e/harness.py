"""harness.py -- the real zorb on a real X server: Xvfb, a window manager, keys from xdotool, screenshots."""

import argparse
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ZORB = os.environ.get("ZORB_BINARY", os.path.join(REPO, "build", "zorb"))
MEDIA = os.path.join(REPO, "media")
RED = (255, 0, 0)


def run(*args, env=None, check=True, timeout=10):
    return subprocess.run(args, env=env, check=check, timeout=timeout, capture_output=True, text=True)


class Picture:
    """An RGB picture: width, height and a bytes object of packed RGB triples."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def count(self, color, left=0, top=0, width=None, height=None):
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        return sum(1 for y in range(top, top + height) for x in range(left, left + width)
                   if self.pixel(x, y) == color)

    def same_as(self, other, left=0, top=0, width=None, height=None):
        """The share of pixels in the rectangle that are equal in both pictures."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        equal = sum(1 for y in range(top, top + height) for x in range(left, left + width)
                    if self.pixel(x, y) == other.pixel(x, y))
        return equal / (width * height)

    def unscaled(self, place, step=1):
        """The 640 x 480 picture as the window shows it at place (x, y, width, height): for each picture pixel the
        window pixel it is drawn to (its nearest source), so a correctly scaled window gives back the picture.
        With step > 1 only every step-th row and column is read; the others stay black."""
        x0, y0, width, height = place
        rgb = bytearray(640 * 480 * 3)
        for y in range(0, 480, step):
            wy = y0 + (y * height + 479) // 480  # the first window row drawn from picture row y
            if (wy - y0) * 480 // height != y:
                continue  # shrunk: this row of the picture is not shown
            for x in range(0, 640, step):
                wx = x0 + (x * width + 639) // 640
                if (wx - x0) * 640 // width == x:
                    i = 3 * (y * 640 + x)
                    rgb[i:i + 3] = bytes(self.pixel(wx, wy))
        return Picture(640, 480, bytes(rgb))

    def black_outside(self, place):
        """True when every pixel outside place (x, y, width, height) is black."""
        x, y, width, height = place
        row_bytes = 3 * self.width
        for row in range(self.height):
            line = self.rgb[row * row_bytes:(row + 1) * row_bytes]
            outside = line if not y <= row < y + height else line[:3 * x] + line[3 * (x + width):]
            if outside.count(0) != len(outside):
                return False
        return True

    def sharp(self, place, step=7):
        """For a whole multiple k: the share of k x k blocks (every step-th) that are each of one colour."""
        x0, y0, width, height = place
        k = width // 640
        blocks = uniform = 0
        for by in range(0, 480, step):
            for bx in range(0, 640, step):
                colours = {self.pixel(x0 + bx * k + dx, y0 + by * k + dy) for dy in range(k) for dx in range(k)}
                blocks += 1
                uniform += len(colours) == 1
        return uniform / blocks

    @staticmethod
    def from_ppm(data):
        parts, pos = [], 0
        while len(parts) < 4:  # magic, width, height, maxval, skipping comments
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            parts.append(data[pos:end])
            pos = end
        assert parts[0] == b"P6", parts[0]
        width, height, maxval = int(parts[1]), int(parts[2]), int(parts[3])
        if maxval > 255:  # ImageMagick's import writes 16 bits a sample: keep the high byte
            return Picture(width, height, data[pos + 1:pos + 1 + 6 * width * height:2])
        return Picture(width, height, data[pos + 1:pos + 1 + 3 * width * height])

    @staticmethod
    def from_bmp(path):
        """A 24-bit uncompressed BMP, as the media are."""
        with open(path, "rb") as f:
            data = f.read()
        offset, = struct.unpack_from("<I", data, 10)
        width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
        assert bits == 24, f"{path}: {bits}-bit"
        row_bytes = (width * 3 + 3) & ~3
        rgb = bytearray()
        rows = range(abs(height) - 1, -1, -1) if height > 0 else range(abs(height))
        for y in rows:
            row = data[offset + y * row_bytes: offset + y * row_bytes + 3 * width]
            for x in range(width):
                b, g, r = row[3 * x:3 * x + 3]
                rgb += bytes((r, g, b))
        return Picture(width, abs(height), bytes(rgb))


def media(name):
    """A picture of the shipped media folder."""
    return Picture.from_bmp(os.path.join(MEDIA, name))


def title_shown(shot):
    """The title picture above the labels (below the kit's note lines, which a level's notes may fill), and
    red in each of the three label boxes."""
    title = Picture.from_bmp(os.path.join(MEDIA, "taitoru.bmp"))
    return (shot.same_as(title, 0, 50, 640, 235) > 0.99 and
            all(shot.count(RED, 250, y, 250, 30) > 100 for y in (290, 370, 440)))


class XSession:
    """An Xvfb server with openbox on it, for focus, decorations and the close button."""

    def __init__(self, size="1280x1024x24", window_manager=True):
        self.xvfb, self.display = self._start_server(size)
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = None
        if window_manager:
            self.config = tempfile.mkdtemp(prefix="zorb-openbox-")
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=dict(self.env, XDG_CONFIG_HOME=self.config),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.time() + 10
            while run("wmctrl", "-m", env=self.env, check=False).returncode != 0:
                if time.time() > deadline:
                    self.close()  # nobody else will: the caller never got this object
                    raise RuntimeError("openbox did not start")
                time.sleep(0.05)

    @staticmethod
    def _start_server(size, attempts=3):
        """An Xvfb that a client has reached, and its display name. Many tests start and stop servers at
        once: a server can be given a display number and still not be reached there (it dies, or one
        closing under the same number takes its socket along). Such a one is stopped and another started."""
        for _ in range(attempts):
            read_fd, write_fd = os.pipe()
            # -noreset: with no window manager every client may leave (the check below, a game closed) and a
            # server resetting then can turn away the next one.
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size, "-nolisten", "tcp",
                                     "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_fd)
            with os.fdopen(read_fd) as f:
                display = ":" + f.readline().strip()
            reached = wait_until(lambda: display != ":" and xvfb.poll() is None and run(
                "xdotool", "getdisplaygeometry", env=dict(os.environ, DISPLAY=display), check=False).returncode == 0,
                timeout=5, step=0.1)
            if reached:
                return xvfb, display
            xvfb.kill()
            xvfb.wait()
        raise RuntimeError(f"no Xvfb could be reached in {attempts} tries")

    def server_state(self):
        """What a failed test says of the X server, to tell a game's fault from the server's."""
        if self.xvfb.poll() is not None:
            return f"Xvfb on {self.display} exited with {self.xvfb.returncode}"
        reached = self.xdotool("getdisplaygeometry", check=False)
        return f"Xvfb on {self.display} running, " + ("reached" if reached else "not reached")

    def close(self):
        for process in (self.wm, self.xvfb):
            if process:
                process.terminate()
                process.wait(5)
        if self.wm:
            shutil.rmtree(self.config, ignore_errors=True)

    def xdotool(self, *args, check=True):
        return run("xdotool", *args, env=self.env, check=check).stdout.strip()


def run_tests():
    """Runs the calling script's tests; --zorb PATH first names the game to test (beside it, zorb-replay)."""
    global ZORB
    parser = argparse.ArgumentParser()
    parser.add_argument("--zorb")
    args, rest = parser.parse_known_args()
    if args.zorb:
        ZORB = args.zorb
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)


def zorb_replay():
    """zorb-replay, built beside the game under test."""
    return os.path.join(os.path.dirname(ZORB), "zorb-replay")


class SessionTestCase(unittest.TestCase):
    """Tests that share one X session, started before the first and closed after the last."""

    @classmethod
    def setUpClass(cls):
        cls.session = XSession()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()


class Zorb:
    """One run of the real game in the session."""

    def __init__(self, session, args=(), cwd=REPO, env=None, binary=None, wait_for_window=True, close_stderr=False):
        """close_stderr: the game starts with its stderr closed, as some launchers and services start programs
        (what it says is then lost)."""
        self.session = session
        # Read now, not when this module was imported: run_tests() takes --zorb after that.
        binary = binary or ZORB
        # ALSA's null device: sound plays in time, into nothing.
        full_env = dict(session.env, ZORB_AUDIO_DEVICE="null")
        full_env.update(env or {})
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([binary, *args], cwd=cwd, env=full_env, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr, preexec_fn=(lambda: os.close(2)) if close_stderr else None)
        self.window = None
        if wait_for_window:
            self.window = self._find_window()
            self.activate()

    def _find_window(self, timeout=20):
        deadline = time.time() + timeout
        seen = {}
        while time.time() < deadline:
            for window in self.session.xdotool("search", "--pid", str(self.process.pid), check=False).split():
                info = run("xwininfo", "-id", window, env=self.session.env, check=False).stdout
                if "IsViewable" in info:
                    return window
                seen[window] = [line.strip() for line in info.splitlines() if "Map State" in line]
            if self.process.poll() is not None:
                why = f"zorb exited with {self.process.returncode}: {self.error_text()} ({self.session.server_state()})"
                self.stderr.close()  # nobody else will: the caller never got this object
                raise RuntimeError(why)
            time.sleep(0.05)
        self.process.kill()  # nobody else will: the caller never got this object
        self.process.wait()
        why = f"zorb's window did not appear (its windows: {seen}); {self.error_text()} ({self.session.server_state()})"
        self.stderr.close()
        raise RuntimeError(why)

    def activate(self):
        self.session.xdotool("windowactivate", "--sync", self.window, check=False)

    def key_down(self, *keys):
        self.session.xdotool("keydown", *keys)

    def key_up(self, *keys):
        self.session.xdotool("keyup", *keys)

    def press(self, *keys, hold=0.1, after=0.1, exact=False):
        """Holds the keys long enough for a frame to see them, lets go, then waits a little. On a busy machine
        the hold grows by the time it takes to start xdotool again, which gives a busy game more time to see
        the keys; with exact, one xdotool holds them for hold seconds, for keys whose effect repeats while
        they are held."""
        if exact:
            self.session.xdotool("keydown", *keys, "sleep", str(hold), "keyup", *keys)
        else:
            self.key_down(*keys)
            time.sleep(hold)
            self.key_up(*keys)
        time.sleep(after)

    def size(self):
        info = run("xwininfo", "-id", self.window, env=self.session.env).stdout
        fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        return int(fields["Width"]), int(fields["Height"])

    def screenshot(self):
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.session.env, check=True,
                              capture_output=True, timeout=10).stdout
        return Picture.from_ppm(data)

    def close_window(self):
        """What the close button does: the window manager asks the window to close."""
        run("wmctrl", "-i", "-c", self.window, env=self.session.env)

    def wait(self, timeout=5):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    # Every key a test may hold: let go at the end of each run, so that none leaks into the next.
    KEYS = ("z", "x", "c", "q", "a", "s", "d", "w", "space", "Escape", "Return", "Up", "Down", "Left", "Right",
            "KP_2", "KP_4", "KP_6", "KP_8", "KP_Up", "KP_Down", "F11", "Alt_L")

    def release_all_keys(self):
        self.session.xdotool("keyup", *self.KEYS, check=False)

    def kill(self):
        self.release_all_keys()
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def error_text(self):
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace")


def wait_until(predicate, timeout=5.0, step=0.02):
    """Polls until predicate() is true; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


class TracedZorb(Zorb):
    """The real game with --trace, so that a test knows the game state behind what it sees."""

    def __init__(self, session, args=(), **kwargs):
        self.trace_path = tempfile.mktemp(prefix="zorb-e2e-", suffix=".trace")
        super().__init__(session, args=("--trace", self.trace_path, *args), **kwargs)

    def state(self):
        try:
            with open(self.trace_path, "rb") as f:
                lines = f.read().splitlines()
            return json.loads(lines[-1]) if lines else {}
        except (OSError, ValueError):
            return {}

    def wait_until(self, predicate, timeout=5.0):
        """Waits until the last traced frame passes predicate(state); returns that state or None."""
        return wait_until(lambda: (lambda s: s if s and predicate(s) else None)(self.state()), timeout) or None

    def wait_for(self, timeout=5.0, **fields):
        """Waits until the last traced frame has these field values; returns that state or None."""
        return self.wait_until(lambda s: all(s.get(k) == v for k, v in fields.items()), timeout)

    def cleanup(self):
        self.kill()
        self.stderr.close()
        if os.path.exists(self.trace_path):
            os.remove(self.trace_path)
