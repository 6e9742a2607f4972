#!/usr/bin/env python3
"""measure.py -- what the real zorb costs under Xvfb: start-up, CPU per screen, peak memory and frame
pacing, measured with public tools (/proc/PID/stat, /proc/PID/status, the frame times the kit writes when
ZORB_FRAME_TIMES names a file) and printed as a table. The window opens at x1 on the 1280 x 1024 display;
play is measured again on a 1920 x 1080 display, at x2 and in fullscreen.

    tools/measure.py [--pacing-seconds 30] [--markdown]
"""

import argparse
import json
import os
import platform
import random
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
FRAME_US = 1_000_000 / 60


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime and stime


def cpu_share(pid, seconds):
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - before) / (time.monotonic() - start)


def status_mib(pid, field):
    """A memory figure of /proc/PID/status (VmRSS now, VmHWM at its peak) in MiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def frame_times(path):
    with open(path) as f:
        return [tuple(int(v) for v in line.split()) for line in f if line.strip()]


def last_scene(trace_path):
    with open(trace_path, "rb") as f:
        lines = f.read().splitlines()
    return json.loads(lines[-1])["scene"] if lines else None


def wait_for_scene(trace_path, scenes, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if last_scene(trace_path) in scenes:
                return True
        except (ValueError, IndexError, FileNotFoundError):
            pass
        time.sleep(0.05)
    return False


# The first level with the hero's corner walled off from the enemies' three quarters of the maze, so that
# the pacing run is half a minute of play that no enemy can end.
WALLED_IN_LEVEL = [
    "11111111111111111111",
    "10000000010000000001",
    "10000000010000000001",
    "10000000010000000001",
    "10000000010000000001",
    "10000000010000000001",
    "11111111110000000001",
    "10000000000000000001",
    "10000000000000000001",
    "10000000000000000001",
    "10000000000000003001",
    "10000000000000000001",
    "10000000000000000041",
    "10000000000000000001",
    "11111111111111111111",
]


def walled_in_media(folder):
    """A working folder whose media are the shipped ones but for the first level."""
    media = os.path.join(folder, "media")
    os.mkdir(media)
    for name in os.listdir(os.path.join(harness.REPO, "media")):
        os.symlink(os.path.join(harness.REPO, "media", name), os.path.join(media, name))
    os.remove(os.path.join(media, "map1.txt"))
    with open(os.path.join(media, "map1.txt"), "wb") as f:
        f.write("".join(row + "\r\n" for row in WALLED_IN_LEVEL).encode())
    return folder


def enter_play(game, trace_path):
    """From the title (or the dot count): the first level, the dot count as it stands, play."""
    if not wait_for_scene(trace_path, {5}, 0.2):
        game.press("z")
        wait_for_scene(trace_path, {5}, 5)
    game.press("space")
    wait_for_scene(trace_path, {1}, 5)


def walk_until_caught(game, trace_path, timeout):
    """Wanders the maze a random way at a time until the game-over screen shows."""
    moves = random.Random(1)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        key = moves.choice(("Up", "Down", "Left", "Right"))
        game.key_down(key)
        caught = wait_for_scene(trace_path, {8}, 0.6)
        game.key_up(key)
        if caught:
            return True
    return False


def startup_ms(session, runs):
    """Launch to first present, from the kit's own CLOCK_MONOTONIC stamp of that present."""
    results = []
    for _ in range(runs):
        # For a moment after a client leaves, the X server is busy tidying up after it, and a game
        # launched in that moment opens its display several times slower than a player ever sees.
        time.sleep(1)
        with tempfile.NamedTemporaryFile(suffix=".times") as log:
            launched = time.monotonic_ns() // 1000
            game = harness.Zorb(session, env={"ZORB_FRAME_TIMES": log.name}, wait_for_window=False)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and not frame_times(log.name):
                time.sleep(0.01)
            first = frame_times(log.name)[0][1]
            game.kill()
            results.append((first - launched) / 1000)
    return statistics.median(results)


def play_on_large_display(fullscreen):
    """CPU during play and peak memory, on a 1920 x 1080 display: the window at x2, or fullscreen."""
    session = harness.XSession(size="1920x1080x24")
    try:
        with tempfile.TemporaryDirectory() as tmp:
            trace = os.path.join(tmp, "trace")
            args = ("--trace", trace) + (("--fullscreen",) if fullscreen else ())
            game = harness.Zorb(session, args=args, cwd=walled_in_media(tmp))
            pid = game.process.pid
            enter_play(game, trace)
            game.key_down("Right")
            time.sleep(0.5)
            game.key_up("Right")
            size = game.size()
            cpu = cpu_share(pid, 5)
            in_play = last_scene(trace) == 1
            peak = status_mib(pid, "VmHWM")
            game.kill()
    finally:
        session.close()
    where = f"fullscreen {size[0]} × {size[1]}" if fullscreen else f"x{size[0] // 640} ({size[0]} × {size[1]})"
    note = "" if in_play else " (left play)"
    return where, f"{cpu:.1f} %{note}", peak


def pacing(times, start_us):
    stamps = [t for t, _ in times if t >= start_us]
    intervals = [b - a for a, b in zip(stamps, stamps[1:])]
    fps = (len(stamps) - 1) / ((stamps[-1] - stamps[0]) / 1e6)
    within = sum(1 for i in intervals if abs(i - FRAME_US) <= 2000) / len(intervals)
    dropped = [(b - stamps[0], b - a) for a, b in zip(stamps, stamps[1:]) if b - a > 1.5 * FRAME_US]
    for at, interval in dropped:
        print(f"late frame {at / 1e6:.2f} s into play: {interval / 1000:.1f} ms", file=sys.stderr)
    return fps, 100 * within, len(dropped), statistics.pstdev(intervals) / 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pacing-seconds", type=float, default=30)
    parser.add_argument("--markdown", action="store_true")
    args = parser.parse_args()

    rows = []
    session = harness.XSession()
    try:
        rows.append(("Start-up: first frame after launch (median of 10)", f"{startup_ms(session, 10):.0f} ms", "≤ 100 ms"))
        with tempfile.TemporaryDirectory() as tmp:
            trace = os.path.join(tmp, "trace")
            game = harness.Zorb(session, args=("--trace", trace))
            pid = game.process.pid
            time.sleep(1)
            rows.append(("CPU on the title", f"{cpu_share(pid, 5):.1f} %", "≤ 3 %"))
            game.key_down("z")
            time.sleep(0.5)
            rows.append(("CPU with Z held in the title's wait", f"{cpu_share(pid, 5):.1f} %", "≤ 5 %"))
            game.key_up("z")
            enter_play(game, trace)
            # Space held from now on: the game-over screen waits for it to be let go.
            game.key_down("space")
            if walk_until_caught(game, trace, 120):
                time.sleep(1.5)
                rows.append(("CPU with Space held in the game-over wait", f"{cpu_share(pid, 5):.1f} %", "≤ 5 %"))
            else:
                rows.append(("CPU with Space held in the game-over wait", "no death within 2 min", "≤ 5 %"))
            game.key_up("space")
            peak = status_mib(pid, "VmHWM")
            game.kill()

        with tempfile.TemporaryDirectory() as tmp:
            times, trace = os.path.join(tmp, "times"), os.path.join(tmp, "trace")
            game = harness.Zorb(session, args=("--trace", trace), cwd=walled_in_media(tmp),
                                env={"ZORB_FRAME_TIMES": times})
            pid = game.process.pid
            enter_play(game, trace)
            game.key_down("Right")
            time.sleep(0.5)
            game.key_up("Right")
            rss_start = status_mib(pid, "VmRSS")
            play_start = frame_times(times)[-1][0]
            rows.append(("CPU during play, x1", f"{cpu_share(pid, 5):.1f} %", "≤ 5 %"))
            load = subprocess.Popen([sys.executable, "-c", "while True: pass"])
            time.sleep(max(0.0, args.pacing_seconds - 5))
            load.kill()
            fps, within, dropped, spread = pacing(frame_times(times), play_start)
            rows.append((f"Pace over {args.pacing_seconds:.0f} s of play (other core busy after the first 5 s)",
                         f"{fps:.2f} fps", "60.0 ± 0.5"))
            rows.append(("Frame intervals within 16.7 ± 2 ms", f"{within:.1f} % (σ {spread:.2f} ms)", "≥ 99 %"))
            rows.append(("Frames dropped (interval > 25 ms)", f"{dropped}", "0"))
            growth = status_mib(pid, "VmRSS") - rss_start
            rows.append(("Memory growth during play", f"{growth:+.1f} MiB", "none"))
            if last_scene(trace) != 1:
                rows.append(("(the game left play during the pacing run)", "", ""))
            peak = max(peak, status_mib(pid, "VmHWM"))
            game.kill()
        rows.append(("Peak memory (VmHWM) at x1", f"{peak:.1f} MiB", "≤ 50 MiB"))
    finally:
        session.close()
    for fullscreen in (False, True):
        where, cpu, peak = play_on_large_display(fullscreen)
        rows.append((f"CPU during play, 1920 × 1080 display, {where}", cpu, "≤ 5 %"))
        rows.append((f"Peak memory (VmHWM), {where}", f"{peak:.1f} MiB", "≤ 50 MiB"))

    machine = f"{platform.machine()}, {os.cpu_count()} cores, {platform.release()}"
    width = max(len(r[0]) for r in rows)
    if args.markdown:
        print(f"Measured {time.strftime('%Y-%m-%d')} on {machine}, Xvfb 1280 × 1024 (x1) and 1920 × 1080, "
              "SDL dummy audio.\n")
        print("| Measure | zorb | Budget |\n|---|---|---|")
        for name, value, budget in rows:
            print(f"| {name} | {value} | {budget} |")
    else:
        print(f"machine: {machine}")
        for name, value, budget in rows:
            print(f"{name:<{width}}  {value:>24}  {budget}")


if __name__ == "__main__":
    main()
