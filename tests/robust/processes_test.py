#!/usr/bin/env python3
"""processes_test.py -- the programs as a player or a tool starts them: bad scripts and recordings end
with a message naming the line and exit status 2; SIGTERM and SIGINT end a run promptly and normally; a
missing media folder is said once and the game plays on, and no font is needed; a folder without the game's files is
not its media folder; every file read that is no regular file is named with its reason, and every file
written that cannot be is named with the system's reason.

    processes_test.py --zorb-replay PATH --zorb PATH --zorb-level PATH [--zorb-mediagen PATH]
                      [--zorb-preview PATH] [--sanitized] [unittest options]
"""

import argparse
import ctypes
import json
import os
import re
import shutil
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
PATHS = {"zorb-replay": os.path.join(REPO, "build", "zorb-replay"), "zorb": os.path.join(REPO, "build", "zorb"),
         "zorb-level": os.path.join(REPO, "build", "tools", "level_check", "zorb-level"),
         "zorb-mediagen": os.path.join(REPO, "build", "tools", "mediagen", "zorb-mediagen"),
         "zorb-preview": os.path.join(REPO, "build", "tools", "preview", "zorb-preview")}
MEDIA = os.path.join(REPO, "media")
AS_ROOT = hasattr(os, "geteuid") and os.geteuid() == 0
# A game on level 1 that ends by itself: Z, Space, a walk, Esc and a key.
LEVEL_1_SCRIPT = "seed 2\n100 z\n200\n300 space\n400\n2500 right\n4000 esc\n4100\n4200 enter\n"

# Ten hours of virtual time with nothing held: the title, frame after frame, for far longer than a test.
LONG_SCRIPT = "seed 3\nend 36000000\n"


def without_roots_rights():
    """Run in the child before it starts the program: root loses the rights that pass over file permissions
    (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), from its bounding and inheritable sets too, so that the program
    started keeps without them. It then meets the permissions of root's own files as any player meets those
    of theirs, wherever the build lies."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_capbset_drop, dac_override, dac_read_search = 24, 1, 2
    for capability in (dac_override, dac_read_search):
        if libc.prctl(pr_capbset_drop, capability, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "cannot drop a capability from the bounding set")
    header = (ctypes.c_uint32 * 2)(0x20080522, 0)  # _LINUX_CAPABILITY_VERSION_3, this process
    sets = (ctypes.c_uint32 * 6)()  # effective, permitted, inheritable: capabilities 0-31, then 32-63
    if libc.capget(header, sets) != 0:
        raise OSError(ctypes.get_errno(), "capget")
    for i in range(3):
        sets[i] &= ~((1 << dac_override) | (1 << dac_read_search))
    if libc.capset(header, sets) != 0:
        raise OSError(ctypes.get_errno(), "capset")


class Files(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zorb-processes-")
        self.addCleanup(self.folder.cleanup)

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return path

    def run_program(self, *args, env=None, timeout=60, stdout=None, as_player=False):
        """Runs a program; with as_player, with a player's rights over files even when the tests run as root."""
        full_env = dict(os.environ, **(env or {}))
        # No display: zorb must refuse its input before it looks for one.
        full_env.pop("DISPLAY", None)
        full_env.pop("WAYLAND_DISPLAY", None)
        preexec_fn = without_roots_rights if as_player and AS_ROOT else None
        if stdout is None:
            return subprocess.run(list(args), capture_output=True, text=True, timeout=timeout, env=full_env,
                                  preexec_fn=preexec_fn)
        with open(stdout, "w") as out:
            return subprocess.run(list(args), stdout=out, stderr=subprocess.PIPE, text=True, timeout=timeout,
                                  env=full_env, preexec_fn=preexec_fn)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def make(self, kind, name):
        """Puts a thing of this kind at name in the test's folder; its path."""
        path = self.path(name)
        if kind == "folder":
            os.mkdir(path)
        elif kind == "pipe with no writer":
            os.mkfifo(path)
        elif kind == "device":
            os.symlink("/dev/zero", path)
        elif kind == "empty":
            open(path, "w").close()
        elif kind == "no permission":
            self.write(name, "secret")
            os.chmod(path, 0)
        return path


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(zorb VERSION ([0-9.]+)", f.read()).group(1)


class CommandLine(Files):
    """--help and --version answer on stdout with status 0; an option a program does not know gets the
    usage on stderr and status 2."""

    PROGRAMS = ["zorb", "zorb-replay", "zorb-level"]
    CASES = [
        # (arguments, exit status, what stdout starts with, what stderr starts with; PROGRAM is the program)
        (["--help"], 0, "usage: PROGRAM ", ""),
        (["--version"], 0, "PROGRAM VERSION", ""),
        (["--bogus"], 2, "", "PROGRAM: unknown option --bogus\nusage: PROGRAM "),
        (["-x"], 2, "", "PROGRAM: unknown option -x\nusage: PROGRAM "),
    ]

    def test_help_version_and_unknown_options(self):
        version = project_version()
        for program in self.PROGRAMS:
            for args, status, out, err in self.CASES:
                with self.subTest(program=program, args=args):
                    done = self.run_program(PATHS[program], *args)
                    expect = lambda text: text.replace("PROGRAM", program).replace("VERSION", version)
                    self.assertEqual(done.returncode, status, done.stderr)
                    self.assertTrue(done.stdout.startswith(expect(out)), done.stdout)
                    self.assertTrue(done.stderr.startswith(expect(err)), done.stderr)
                    if not out:
                        self.assertEqual(done.stdout, "")
                    if not err:
                        self.assertEqual(done.stderr, "")

    def test_the_version_is_one_line_with_git_when_built_from_a_checkout(self):
        done = self.run_program(PATHS["zorb"], "--version")
        self.assertRegex(done.stdout, r"^zorb [0-9.]+( \(git [0-9a-zA-Z.-]+\))?\n$")


class OpenedAlone(Files):
    """A file or code given alone, as a file manager or a drop gives it, that zorb cannot open as asked: one
    line, status 2, before any window (and no recording begun)."""

    def test_what_cannot_be_opened_alone_is_said_in_one_line(self):
        recording = self.write("game.rec", "zorb-recording 1\nseed 9\nP 0 12\n")
        level = os.path.join(MEDIA, "map1.txt")
        written = self.path("new.rec")
        for args, said in (
                ([recording, level], f"one file at a time: {recording} and {level}"),
                ([recording, "--level", level], f"{recording} is opened alone: not with --level or --replay"),
                (["--replay", recording, level], f"{level} is opened alone: not with --level or --replay"),
                (["--record", written, recording],
                 f"{recording} is a recorded game, shown as it was: --record does not go with it"),
                (["1AAAAAAAAAAAAAAAAAAAAAAAAAAAAA"],
                 "\"1AAAAAAAAAAAAAAAAAAAAAAAAAAAAA\": no such file, nor a level's or a recorded "
                 "game's code"),
                (["https://zorbgame.example/#watch=1AAAA"], "the link: ")):
            with self.subTest(args=args):
                done = self.run_program(PATHS["zorb"], *args, timeout=20)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertTrue(done.stderr.startswith(f"zorb: {said}"), done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertFalse(os.path.exists(written))


class BadReplayInput(Files):
    """A malformed, truncated or unknown-key script or recording: one line naming the place, status 2."""

    CASES = [
        # (name, file text, the message after "PATH: ")
        ("script_unknown_key", "100 z\n200 space\n300 jump\n", "line 3: unknown key \"jump\""),
        ("script_truncated_key", "seed 4\n100 z\n200 spa", "line 3: unknown key \"spa\""),
        ("script_malformed_time", "100 z\n2oo space\n", "line 2: expected a time in milliseconds, seed, or end: \"2oo\""),
        ("script_binary", "\x00\x01\x02zorb\n", "line 1: expected a time in milliseconds, seed, or end: \"\\x00\\x01\\x02zorb\""),
        ("script_long_word", "100 " + "k" * 5000 + "\n", "line 1: unknown key \"" + "k" * 40 + "...\""),
        ("script_only_comments", "# to do\n\n",
         "neither an input script nor a recording: it holds nothing but blank lines and comments"),
        ("recording_run_without_count", "zorb-recording 1\nseed 9\nP 0 12\nJ 16\n", "line 4: expected: J VALUE COUNT"),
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


    def test_zorb_replay_names_the_recordings_line_and_exits_2(self):
        for name, text, message in self.CASES:
            if not name.startswith("recording"):
                continue
            with self.subTest(name):
                path = self.write(name + ".txt", text)
                done = self.run_program(PATHS["zorb"], "--replay", path)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stderr, f"zorb: {path}: {message}\n")

    def test_a_recording_cut_short_or_saved_otherwise_plays_up_to_its_last_whole_line(self):
        whole = "zorb-recording 1\nseed 9\nP 0 40\nJ 0 30\nK 0 30\nJ 16 6"
        cases = [("cut.rec", whole, "the recording ends at line 6: cut short"),
                 ("cr.rec", whole.replace("\n", "\r") + "0\r", None),
                 ("bom.rec", "\ufeff" + whole.replace("\n", "\r\n") + "0\r\n", None)]
        for name, text, said in cases:
            with self.subTest(name):
                path = self.write(name, text)
                done = self.run_program(PATHS["zorb-replay"], path, "--media", MEDIA, "--trace", "-")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stderr, f"zorb-replay: {path}: {said}\n" if said else "")
                self.assertGreater(len(done.stdout.splitlines()), 20)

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


    def test_a_language_other_than_en_or_ja_is_refused_in_one_line(self):
        script = self.write("idle.script", "end 100\n")
        for value in ("fr", "EN", "", "en-US"):
            for program, args in (("zorb", ()), ("zorb-replay", (script,))):
                with self.subTest(program=program, value=value):
                    done = self.run_program(PATHS[program], *args, "--lang", value)
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stderr,
                                     f"{program}: --lang takes en (English) or ja (Japanese), not {value}\n")
        for program, args in (("zorb", ()), ("zorb-replay", (script,))):
            with self.subTest(program=program, value=None):
                done = self.run_program(PATHS[program], *args, "--lang")
                self.assertEqual(done.returncode, 2)
                self.assertTrue(done.stderr.startswith(f"{program}: --lang wants"), done.stderr)


class Mazes(Files):
    """Generated mazes asked for by a word: zorb-level prints their level files and codes and checks them as
    any level, zorb-replay plays a script on one, every program refuses a word that asks for no maze in one
    line with status 2, and a file of the word's name is read as the file."""

    NO_SEED = "a maze's seed is a whole number from 0 to 999999"
    NO_DIFFICULTY = "a maze's difficulty is 1 to 5"
    NO_DATE = "no such date: a date is YYYY-MM-DD, from 1970-01-01 to 9999-12-31"
    BAD = [
        # (the word, what is said of it)
        ("maze:abc", NO_SEED),
        ("maze:1000000", NO_SEED),
        ("maze:5:0", NO_DIFFICULTY),
        ("maze:5:6", NO_DIFFICULTY),
        ("maze:5:3:2", "mazes of version 2 are not made by this zorb (it makes version 1; a newer zorb made this one)"),
        ("daily:2027-02-30", NO_DATE),
        ("daily:15-01-2027", NO_DATE),
    ]

    def level(self, *args):
        done = self.run_program(PATHS["zorb-level"], *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def test_a_word_that_asks_for_no_maze_is_said_in_one_line_with_status_2(self):
        script = self.write("idle.script", "end 100\n")
        for word, why in self.BAD:
            option, value = ("--generate" if word.startswith("maze") else "--daily"), word.split(":", 1)[1]
            for args, said in (((PATHS["zorb"], "--level", word), f'zorb: "{word}": {why}\n'),
                               ((PATHS["zorb-replay"], script, "--level", word), f'zorb-replay: "{word}": {why}\n'),
                               ((PATHS["zorb-level"], word), f'zorb-level: "{word}": {why}\n'),
                               ((PATHS["zorb-level"], option, value), f'zorb-level: {option} "{value}": {why}\n')):
                with self.subTest(args=args[1:]):
                    done = self.run_program(*args)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertEqual(done.stderr, said)
                    self.assertEqual(done.stdout, "")

    def test_zorb_level_prints_a_mazes_level_file_and_code_and_checks_it_as_any_level(self):
        printed = self.level("--generate", "48213:2")
        self.assertRegex(printed, r"^([0-9]{20}\n){15}$")
        with open(self.write("maze.txt", ""), "w", newline="") as f:
            f.write(printed.replace("\n", "\r\n"))
        rows = printed.split()
        report = self.level(self.path("maze.txt")).splitlines()
        self.assertEqual(report[1:16], rows)
        self.assertEqual([line for line in report if line.startswith(("error", "warning"))], [])
        code = self.level("--generate", "48213:2", "--link").strip()
        self.assertEqual(self.level(code).splitlines()[1:16], rows)
        self.assertEqual(self.level("maze:48213:2").splitlines()[1:16], rows)
        self.assertEqual(self.level("--daily", "2027-01-15").split(), self.level("daily:2027-01-15").splitlines()[1:16])

    def test_zorb_replay_plays_a_script_on_a_maze(self):
        script = self.write("play.script", "seed 5\n500 z\n600\n1000 space\n1100\nend 5000\n")
        done = self.run_program(PATHS["zorb-replay"], script, "--level", "maze:48213:2", "--media", MEDIA, "--trace", "-")
        self.assertEqual(done.returncode, 0, done.stderr)
        states = [json.loads(line) for line in done.stdout.splitlines()]
        self.assertEqual(states[-1]["scene"], 1, "the game reached play")
        grids = [state["grid"] for state in states if "grid" in state]
        self.assertEqual(grids[-1], self.level("--generate", "48213:2").split())

    def test_a_file_named_like_a_maze_is_read_as_the_file(self):
        rows = ["1" * 20] + ["1" + "0" * 18 + "1"] * 13 + ["1" * 20]
        self.write("maze", "\r\n".join(rows) + "\r\n")
        done = subprocess.run([PATHS["zorb-level"], "maze"], capture_output=True, text=True, timeout=60,
                              cwd=self.folder.name)
        self.assertEqual(done.stdout.splitlines()[:16], ["maze"] + rows)


class LongScripts(Files):
    def test_a_long_script_plays_in_time_proportional_to_its_length(self):
        # Asked when the test runs: --sanitized is read after the classes are made.
        if SANITIZED:
            self.skipTest("a sanitized build is too slow for a bound on time")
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
            f"zorb-replay: media folder {missing} not found; the game runs without pictures and sound",
            f"zorb-replay: cannot open {missing}/map1.txt: no such file",
            "zorb-replay: level 1 is played on the maze already loaded",
            "zorb-replay: level 1 has no floor for dots; they are left out",
        ])

    def test_no_font_on_the_machine_draws_the_same_texts_and_says_nothing(self):
        # The texts come from the program itself: a machine whose fontconfig knows no font draws the same.
        config = self.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n")
        script = self.write("game.script", LEVEL_1_SCRIPT)
        frames = (1, 20, 60, 100)  # the title, the dot count, play, the clear screen
        shots = {}
        for name, env in (("fonts", {}), ("no fonts", {"FONTCONFIG_FILE": config, "HOME": self.folder.name})):
            args = [a for frame in frames for a in ("--screenshot", f"{frame}:{self.path(f'{name}-{frame}.bmp')}")]
            done = self.run_program(PATHS["zorb-replay"], script, "--media", FIXTURE_MEDIA, *args, env=env)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual([line for line in done.stderr.splitlines() if "cannot load" not in line], [], name)
            for frame in frames:
                with open(self.path(f"{name}-{frame}.bmp"), "rb") as f:
                    shots.setdefault(frame, []).append(f.read())
        for frame, (with_fonts, without) in shots.items():
            self.assertEqual(with_fonts, without, f"frame {frame}")

# What a file read must be, and the plain reason each thing that is not gets.
READ_KINDS = {"missing": "no such file", "folder": "is a folder", "pipe with no writer": "is a pipe, not a file",
              "device": "is a device, not a file", "empty": "the file is empty", "no permission": "permission denied"}


class ReadRule(Files):
    """Every file a program reads: a regular file, or a refusal naming it and why, at once (a pipe nobody
    writes to must not keep a program waiting)."""

    def test_inputs_named_on_the_command_line(self):
        good_level = os.path.join(MEDIA, "map2.txt")
        for kind, reason in READ_KINDS.items():
            with self.subTest(kind):
                path = self.make(kind, kind.replace(" ", "-"))
                as_player = kind == "no permission"  # root may read any file
                done = self.run_program(PATHS["zorb-replay"], path, "--media", FIXTURE_MEDIA, timeout=20,
                                        as_player=as_player)
                self.assertEqual((done.returncode, done.stderr), (2, f"zorb-replay: {path}: {reason}\n"))
                done = self.run_program(PATHS["zorb"], "--replay", path, timeout=20, as_player=as_player)
                self.assertEqual((done.returncode, done.stderr), (2, f"zorb: {path}: {reason}\n"))
                if kind != "empty":  # given alone, an empty file is an empty level (below)
                    done = self.run_program(PATHS["zorb"], path, timeout=20, as_player=as_player)
                    self.assertEqual((done.returncode, done.stderr), (2, f"zorb: {path}: {reason}\n"))
                # A level author checks many files at once: the others are still checked.
                done = self.run_program(PATHS["zorb-level"], path, good_level, timeout=20, as_player=as_player)
                if kind == "empty":  # an empty level is a level, with nothing in it: not playable
                    self.assertEqual((done.returncode, done.stderr), (1, ""))
                    continue
                self.assertEqual((done.returncode, done.stderr), (2, f"zorb-level: {path}: {reason}\n"))
                self.assertIn(good_level + "\n", done.stdout)

    def test_the_games_own_files(self):
        for kind, reason in READ_KINDS.items():
            if kind == "missing":
                continue  # a missing file is the bad-media tests' case
            with self.subTest(kind):
                media = self.path("media-" + kind.replace(" ", "-"))
                os.mkdir(media)
                for name in os.listdir(MEDIA):
                    if name not in ("taitoru.bmp", "bakuhatu.mp3", "map1.txt"):
                        os.symlink(os.path.join(MEDIA, name), os.path.join(media, name))
                for name in ("taitoru.bmp", "bakuhatu.mp3", "map1.txt"):
                    self.make(kind, os.path.join(os.path.basename(media), name))
                script = self.write("game.script", LEVEL_1_SCRIPT)
                done = self.run_program(PATHS["zorb-replay"], script, "--media", media, timeout=30,
                                        as_player=kind == "no permission")
                self.assertEqual(done.returncode, 0, done.stderr)
                said = done.stderr.splitlines()
                self.assertEqual(said[:2], [f"zorb-replay: cannot load picture {media}/taitoru.bmp: {reason}",
                                            f"zorb-replay: cannot load sound {media}/bakuhatu.mp3: {reason}"])
                if kind == "empty":  # read as a level of walls, as always
                    self.assertNotIn("cannot open", done.stderr)
                else:
                    self.assertEqual(said[2:4], [f"zorb-replay: cannot open {media}/map1.txt: {reason}",
                                                 "zorb-replay: level 1 is played on the maze already loaded"])


class WriteRule(Files):
    """Every file a program writes: the first failure named once with the system's reason; a tool whose
    output is incomplete exits 2."""

    def places(self):
        """(name, path to write, the system's reason)."""
        locked = self.path("locked")
        os.mkdir(locked)
        os.chmod(locked, 0o500)
        return [("full disk", "/dev/full", "No space left on device"),
                ("folder", self.folder.name, "Is a directory"),
                ("missing folder", self.path("no/such/out"), "No such file or directory"),
                ("no permission", os.path.join(locked, "out"), "Permission denied")]

    def test_zorb_replay_trace_and_screenshot(self):
        script = self.write("game.script", LEVEL_1_SCRIPT)
        for name, target, reason in self.places():
            for option in (["--trace", target], ["--screenshot", "3:" + target]):
                with self.subTest(name=name, option=option[0]):
                    done = self.run_program(PATHS["zorb-replay"], script, "--media", FIXTURE_MEDIA, *option,
                                            as_player=name == "no permission")
                    said = [line for line in done.stderr.splitlines() if "cannot write" in line]
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertEqual(said, [f"zorb-replay: cannot write {target}: {reason}"])

    def test_zorb_replay_recording_and_code_on_a_full_disk(self):
        script = self.write("game.script", LEVEL_1_SCRIPT)
        for args, stdout, target in ((["--record", "/dev/full"], None, "/dev/full"),
                                     (["--link"], "/dev/full", "standard output")):
            with self.subTest(args=args):
                done = self.run_program(PATHS["zorb-replay"], script, "--media", MEDIA, *args, stdout=stdout)
                self.assertEqual((done.returncode, done.stderr),
                                 (2, f"zorb-replay: cannot write {target}: No space left on device\n"))

    def test_a_screenshot_of_a_frame_that_never_comes_fails_the_run(self):
        script = self.write("game.script", "seed 1\nend 1000\n")  # a second: about 60 frames
        shot = self.path("late.bmp")
        done = self.run_program(PATHS["zorb-replay"], script, "--media", MEDIA, "--screenshot", "10:" +
                                self.path("early.bmp"), "--screenshot", "100000:" + shot)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertRegex(done.stderr, "^zorb-replay: no screenshot " + re.escape(shot) +
                         r": the game ended at frame [0-9]+, before frame 100000\n$")
        self.assertTrue(os.path.exists(self.path("early.bmp")))
        self.assertFalse(os.path.exists(shot))

    def test_help_and_version_on_a_full_disk(self):
        for program in ("zorb", "zorb-replay", "zorb-level"):
            for option in ("--help", "--version"):
                with self.subTest(program=program, option=option):
                    done = self.run_program(PATHS[program], option, stdout="/dev/full")
                    self.assertEqual((done.returncode, done.stderr),
                                     (2, f"{program}: cannot write standard output: No space left on device\n"))

    def test_zorb_level_report_on_a_full_disk(self):
        done = self.run_program(PATHS["zorb-level"], os.path.join(MEDIA, "map1.txt"), stdout="/dev/full")
        self.assertEqual((done.returncode, done.stderr),
                         (2, "zorb-level: cannot write standard output: No space left on device\n"))

    def test_tools_that_write_files(self):
        # (program, its arguments for an output root, the first file it writes there)
        tools = [("zorb-mediagen", lambda root: [root], "media/I-5-1.bmp"),
                 ("zorb-preview", lambda root: [MEDIA, root], "title.png")]
        places = self.places()
        for program, args, first in tools:
            for name, target, reason in places:
                if name == "missing folder":  # the tools make the folders they need
                    continue
                with self.subTest(program=program, place=name):
                    root = self.path(f"{program}-{name.replace(' ', '-')}")
                    os.makedirs(os.path.dirname(os.path.join(root, first)))
                    os.symlink(target, os.path.join(root, first))
                    done = self.run_program(PATHS[program], *args(root), as_player=name == "no permission")
                    self.assertEqual((done.returncode, done.stderr),
                                     (2, f"{program}: cannot write {root}/{first}: {reason}\n"))


class Outputs(Files):
    """What a program writes: a standard stream it was started without takes no file's place; each output
    has one writer at a time; and outputs are taken only once everything else is good, so that one that
    cannot be had leaves no other one emptied or made."""

    def test_a_closed_stderr_lands_in_no_file(self):
        # Started as some launchers start programs (2>&-): the recording and the trace are opened first, and
        # would take stderr's number and every message after it.
        script = self.write("game.script", LEVEL_1_SCRIPT)
        record, trace = self.path("game.rec"), self.path("game.trace")
        done = subprocess.run([PATHS["zorb-replay"], script, "--media", self.path("no-media"), "--record", record,
                               "--trace", trace], stdout=subprocess.DEVNULL, timeout=60,
                              preexec_fn=lambda: os.close(2))
        self.assertEqual(done.returncode, 0)
        for path in (record, trace):
            with open(path) as f:
                self.assertNotIn("zorb-replay:", f.read(), path)
        done = self.run_program(PATHS["zorb-replay"], record, "--media", MEDIA)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_second_writer_is_refused_and_the_first_ones_file_stays_whole(self):
        short = self.write("short.script", LEVEL_1_SCRIPT)
        long = self.write("long.script", LONG_SCRIPT)
        for option in ("--trace", "--record"):
            with self.subTest(option):
                target = self.path("shared" + option.replace("-", "."))
                first = subprocess.Popen([PATHS["zorb-replay"], long, "--media", MEDIA, option, target],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                self.addCleanup(first.kill)
                self.assertTrue(wait_for_file(target), "the first writer never wrote")
                done = self.run_program(PATHS["zorb-replay"], short, "--media", MEDIA, option, target)
                self.assertEqual((done.returncode, done.stderr),
                                 (2, f"zorb-replay: cannot write {target}: another zorb is writing it\n"))
                first.send_signal(signal.SIGTERM)
                _, stderr = first.communicate(timeout=10)
                self.assertEqual(first.returncode, 0, stderr)
                with open(target, "rb") as f:
                    written = f.read()
                self.assertNotIn(b"\0", written)
                if option == "--trace":
                    frames = [json.loads(line)["frame"] for line in written.decode().splitlines()]
                    self.assertEqual(frames, list(range(1, len(frames) + 1)))
                else:
                    done = self.run_program(PATHS["zorb-replay"], target, "--media", MEDIA)
                    self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_an_output_that_cannot_be_had_leaves_the_others_as_they_were(self):
        script = self.write("game.script", LEVEL_1_SCRIPT)
        no_folder = self.path("no/such/game.trace")
        # (program and arguments with RECORD for the recording's path, the exit status)
        cases = [((PATHS["zorb"], "--record", "RECORD", "--trace", no_folder), 2),
                 ((PATHS["zorb-replay"], script, "--record", "RECORD", "--trace", no_folder), 2),
                 ((PATHS["zorb"], "--record", "RECORD"), 255)]  # no display: the game never starts
        for args, status in cases:
            for before in (None, "an older recording\n"):
                with self.subTest(args=args[1:], before=before):
                    record = self.path("game.rec")
                    if os.path.exists(record):
                        os.remove(record)
                    if before:
                        self.write("game.rec", before)
                    done = self.run_program(*[record if a == "RECORD" else a for a in args])
                    self.assertEqual(done.returncode, status, done.stderr)
                    if before:
                        with open(record) as f:
                            self.assertEqual(f.read(), before)
                    else:
                        self.assertFalse(os.path.exists(record), "an empty recording was left behind")


def wait_for_file(path, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            return True
        time.sleep(0.05)
    return False


class NoDisplay(Files):
    """Without a display zorb says so in one line and exits with -1 (255) at once; it never runs on in a
    window no one can see."""

    CASES = [("DISPLAY unset", None), ("DISPLAY set but empty", ""), ("DISPLAY naming no server", ":4093")]

    def test_zorb_says_it_cannot_open_a_window_and_exits_255(self):
        for name, display in self.CASES:
            with self.subTest(name):
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                if display is not None:
                    env["DISPLAY"] = display
                try:
                    done = subprocess.run([PATHS["zorb"]], env=env, cwd=self.folder.name, capture_output=True,
                                          text=True, timeout=20)
                except subprocess.TimeoutExpired:
                    self.fail("zorb still runs 20 s after it was started without a display")
                self.assertEqual(done.returncode, 255, done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn("cannot open a window", done.stderr)


class MediaFolder(Files):
    """Only a folder holding the game's files is its media folder: started from /, the system's /media is not."""

    GAME = "seed 2\n100 z\n200\n300 space\n400\n2500 right\n4000 esc\n4100\n4200 enter\n"

    def decoy_working_directory(self):
        os.makedirs(os.path.join(self.folder.name, "work", "media", "usb-stick"))
        return os.path.join(self.folder.name, "work")

    def test_a_media_folder_without_the_games_files_is_passed_over(self):
        # The build folder holds the media beside the programs, as an install does.
        script = self.write("game.script", self.GAME)
        done = subprocess.run([PATHS["zorb-replay"], script], cwd=self.decoy_working_directory(),
                              capture_output=True, text=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_where_it_looked_is_said_when_no_folder_holds_them(self):
        bin_dir = os.path.join(self.folder.name, "bin")
        os.mkdir(bin_dir)
        program = shutil.copy(PATHS["zorb-replay"], bin_dir)
        script = self.write("game.script", self.GAME)
        done = subprocess.run([program, script], cwd=self.decoy_working_directory(), capture_output=True,
                              text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        looked = ", ".join(["media", os.path.join(bin_dir, "media"), os.path.join(self.folder.name, "share", "zorb", "media")])
        self.assertEqual(done.stderr.splitlines()[0],
                         f"zorb-replay: no media folder with the game's files found (looked in {looked}); "
                         "the game runs without pictures and sound")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zorb-replay")
    parser.add_argument("--zorb")
    parser.add_argument("--zorb-level")
    parser.add_argument("--zorb-mediagen")
    parser.add_argument("--zorb-preview")
    parser.add_argument("--sanitized", action="store_true", help="the programs are built with sanitizers")
    args, rest = parser.parse_known_args()
    global SANITIZED
    SANITIZED = args.sanitized
    if args.zorb_replay:
        PATHS["zorb-replay"] = os.path.abspath(args.zorb_replay)
    if args.zorb:
        PATHS["zorb"] = os.path.abspath(args.zorb)
    if args.zorb_level:
        PATHS["zorb-level"] = os.path.abspath(args.zorb_level)
    if args.zorb_mediagen:
        PATHS["zorb-mediagen"] = os.path.abspath(args.zorb_mediagen)
    if args.zorb_preview:
        PATHS["zorb-preview"] = os.path.abspath(args.zorb_preview)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
