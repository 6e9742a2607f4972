#!/usr/bin/env python3
"""measure.py -- what the real zorb costs under Xvfb beside the floor, a bare Xlib + MIT-SHM client that
presents a 640 x 480 picture 60 times a second (tools/bare_client): start-up, CPU per screen and wait, peak
memory, the time from a closed window to the exit, and frame pacing, measured with public tools (/proc/PID/stat, /proc/PID/status, the present times
both programs write when ZORB_FRAME_TIMES names a file) and printed as a table with the ratios.

The two programs run in the same X session (Xvfb 1280 x 1024 with openbox), one launch of each after the
other, and each figure is the median of --runs launches, with the spread. Play is measured again on a
1920 x 1080 display, at x2 and in fullscreen. The pace is measured with one core and with two kept busy by
other programs, the bare client's beside it: what the machine allows any client.

    tools/measure.py [--runs 3] [--pacing-seconds 30] [--markdown] [--zorb PATH] [--bare PATH]
"""

import argparse
import json
import os
import platform
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

FRAME_US = 1_000_000 / 60
CPU_SECONDS = 5


def cpu_sample(pid):
    """The process's CPU time now: each live thread's to the nanosecond (the scheduler's own account), and
    the whole process's, threads that ended included, in /proc/PID/stat's ticks of 10 ms (too coarse alone
    for a client that takes under 1 % of a core)."""
    threads = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                threads[task] = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that has just ended
    with open(f"/proc/{pid}/stat") as f:
        utime, stime = f.read().rsplit(")", 1)[1].split()[11:13]
    return threads, (int(utime) + int(stime)) / os.sysconf("SC_CLK_TCK")


def cpu_seconds_between(before, after):
    """The CPU time between two samples: the threads' own, unless a thread that ended took some of it (one
    of the first sample's is gone, or the ticks count more than their rounding can explain): then the
    process's ticks."""
    (threads_before, ticks_before), (threads_after, ticks_after) = before, after
    coarse = ticks_after - ticks_before
    if threads_before.keys() <= threads_after.keys():
        fine = sum(ns - threads_before.get(task, 0) for task, ns in threads_after.items()) / 1e9
        if coarse - fine < 3 / os.sysconf("SC_CLK_TCK"):
            return fine
    return coarse


def cpu_share(pid, seconds=CPU_SECONDS):
    before, start = cpu_sample(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * cpu_seconds_between(before, cpu_sample(pid)) / (time.monotonic() - start)


def status_mib(pid, field):
    """A memory figure of /proc/PID/status (VmRSS now, VmHWM at its peak) in MiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def frame_times(path):
    """(kit clock, CLOCK_MONOTONIC, sent) per present; sent is 1 when the picture reached the X server."""
    rows = []
    with open(path) as f:
        for line in f:
            fields = [int(v) for v in line.split()]
            if len(fields) >= 2:
                rows.append((fields[0], fields[1], fields[2] if len(fields) > 2 else 1))
    return rows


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


def first_sent_present_ms(session, binary, env, args=(), clock=time.CLOCK_MONOTONIC, timeout=10):
    """Launch to the first present that reached the X server, from the program's own stamp of the clock
    named (CLOCK_MONOTONIC for a Linux program)."""
    # For a moment after a client leaves, the X server is busy tidying up after it, and a program
    # launched in that moment opens its display several times slower than a player ever sees.
    time.sleep(1)
    with tempfile.NamedTemporaryFile(suffix=".times") as log:
        launched = time.clock_gettime_ns(clock) // 1000
        game = harness.Zorb(session, args=args, env=dict(env, ZORB_FRAME_TIMES=log.name), binary=binary,
                            wait_for_window=False)
        deadline = time.monotonic() + timeout
        sent = []
        while time.monotonic() < deadline and not sent:
            sent = [t for t in frame_times(log.name) if t[2] == 1]
            time.sleep(0.005)
        seen = time.clock_gettime_ns(clock) // 1000
        game.kill()
        if not sent:
            raise RuntimeError(f"{binary} {' '.join(args)} presented nothing within {timeout} s")
        if not launched <= sent[0][1] <= seen:
            raise RuntimeError(f"{binary} {' '.join(args)} stamps its presents on another clock than the one read")
        return (sent[0][1] - launched) / 1000


def bare_cpu_and_memory(session, bare):
    client = harness.Zorb(session, binary=bare)
    time.sleep(1)
    cpu = cpu_share(client.process.pid)
    peak = status_mib(client.process.pid, "VmHWM")
    client.kill()
    return cpu, peak


def zorb_screens(session, zorb, env):
    """CPU on each screen and in each wait, and the peak memory over all of them."""
    cpu = {}
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace")
        game = harness.Zorb(session, args=("--trace", trace), env=env, binary=zorb)
        pid = game.process.pid
        time.sleep(1)
        cpu["title"] = cpu_share(pid)
        game.key_down("z")
        time.sleep(0.5)
        cpu["title_wait"] = cpu_share(pid)
        game.key_up("z")
        wait_for_scene(trace, {5}, 5)
        time.sleep(0.5)
        cpu["dot_count"] = cpu_share(pid)
        enter_play(game, trace)
        game.key_down("Right")
        time.sleep(0.3)
        game.key_up("Right")
        cpu["play"] = cpu_share(pid)
        # Space held from now on: the game-over screen waits for it to be let go.
        game.key_down("space")
        if walk_until_caught(game, trace, 120):
            time.sleep(1.5)
            cpu["over_wait"] = cpu_share(pid)
        game.key_up("space")
        time.sleep(0.3)
        # Esc held: the loop ends and waits for every key to be let go, then for a key.
        game.key_down("Escape")
        time.sleep(0.5)
        cpu["quit_release_wait"] = cpu_share(pid)
        game.key_up("Escape")
        time.sleep(0.3)
        cpu["quit_key_wait"] = cpu_share(pid)
        peak = status_mib(pid, "VmHWM")
        game.kill()
    return cpu, peak


def close_to_exit_ms(session, zorb, env, held=None):
    """Wall time from the close asked through the window manager to the game's exit: on the title, or with a
    key held in the title's wait for it to be let go."""
    game = harness.Zorb(session, env=env, binary=zorb)
    time.sleep(1)
    if held:
        game.key_down(held)
        time.sleep(0.3)
    started = time.monotonic()
    game.close_window()
    game.wait(5)
    elapsed = (time.monotonic() - started) * 1000
    game.kill()
    return elapsed


def busy_cores(count):
    """Programs that keep count cores busy, as a player's compiler or browser may."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def pace_under_load(times_path, seconds, busy):
    """The pace of the presents logged from now on: 5 s on a quiet machine, the rest with busy cores busy."""
    start = frame_times(times_path)[-1][0]
    time.sleep(5)
    loads = busy_cores(busy)
    try:
        time.sleep(max(0.0, seconds - 5))
    finally:
        for load in loads:
            load.kill()
            load.wait()
    return pacing(frame_times(times_path), start)


def pacing_run(session, zorb, seconds, busy, env):
    with tempfile.TemporaryDirectory() as tmp:
        times, trace = os.path.join(tmp, "times"), os.path.join(tmp, "trace")
        game = harness.Zorb(session, args=("--trace", trace), cwd=walled_in_media(tmp),
                            env=dict(env, ZORB_FRAME_TIMES=times), binary=zorb)
        pid = game.process.pid
        enter_play(game, trace)
        game.key_down("Right")
        time.sleep(0.5)
        game.key_up("Right")
        rss_start = status_mib(pid, "VmRSS")
        result = pace_under_load(times, seconds, busy)
        growth = status_mib(pid, "VmRSS") - rss_start
        left_play = last_scene(trace) != 1
        game.kill()
    return result, growth, left_play


def bare_pacing_run(session, bare, seconds, busy):
    """The floor's pace under the same load: what the machine allows any client."""
    with tempfile.TemporaryDirectory() as tmp:
        times = os.path.join(tmp, "times")
        client = harness.Zorb(session, args=("--seconds", str(seconds + 10)), env={"ZORB_FRAME_TIMES": times},
                              binary=bare)
        time.sleep(1)
        result = pace_under_load(times, seconds, busy)
        client.kill()
    return result


def pacing(times, start_us):
    stamps = [t for t, _, _ in times if t >= start_us]
    intervals = [b - a for a, b in zip(stamps, stamps[1:])]
    fps = (len(stamps) - 1) / ((stamps[-1] - stamps[0]) / 1e6)
    within = sum(1 for i in intervals if abs(i - FRAME_US) <= 2000) / len(intervals)
    dropped = [(b - stamps[0], b - a) for a, b in zip(stamps, stamps[1:]) if b - a > 1.5 * FRAME_US]
    for at, interval in dropped:
        print(f"late frame {at / 1e6:.2f} s into play: {interval / 1000:.1f} ms", file=sys.stderr)
    return fps, 100 * within, len(dropped), statistics.pstdev(intervals) / 1000


def play_on_large_display(zorb, fullscreen, env):
    """CPU during play and peak memory, on a 1920 x 1080 display: the window at x2, or fullscreen."""
    session = harness.XSession(size="1920x1080x24")
    try:
        with tempfile.TemporaryDirectory() as tmp:
            trace = os.path.join(tmp, "trace")
            args = ("--trace", trace) + (("--fullscreen",) if fullscreen else ())
            game = harness.Zorb(session, args=args, cwd=walled_in_media(tmp), env=env, binary=zorb)
            pid = game.process.pid
            enter_play(game, trace)
            game.key_down("Right")
            time.sleep(0.5)
            game.key_up("Right")
            size = game.size()
            cpu = cpu_share(pid)
            in_play = last_scene(trace) == 1
            peak = status_mib(pid, "VmHWM")
            game.kill()
    finally:
        session.close()
    where = f"fullscreen {size[0]} × {size[1]}" if fullscreen else f"×{size[0] // 640} ({size[0]} × {size[1]})"
    note = "" if in_play else " (left play)"
    return where, f"{cpu:.1f} %{note}", peak


def figure(values, unit, digits=1):
    """The median, with the range when there are several values."""
    if not values:
        return "—"
    median = statistics.median(values)
    if len(values) == 1:
        return f"{median:.{digits}f} {unit}"
    return f"{median:.{digits}f} {unit} ({min(values):.{digits}f}–{max(values):.{digits}f})"


def ratio(zorb_values, bare_values):
    if not zorb_values or not bare_values or statistics.median(bare_values) == 0:
        return ""
    return f"{statistics.median(zorb_values) / statistics.median(bare_values):.1f} ×"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3, help="launches of each program per figure")
    parser.add_argument("--pacing-seconds", type=float, default=30)
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--zorb", default=harness.ZORB)
    parser.add_argument("--bare", default=os.path.join(os.path.dirname(harness.ZORB), "tools", "bare_client",
                                                       "bare_x11_client"))
    parser.add_argument("--skip-pacing", action="store_true")
    parser.add_argument("--skip-large", action="store_true", help="no runs on the 1920 x 1080 display")
    args = parser.parse_args()
    # Some runs start the game in a folder of their own: a path relative to here would not reach it there.
    args.zorb, args.bare = os.path.abspath(args.zorb), os.path.abspath(args.bare)
    for binary in (args.zorb, args.bare):
        if not os.access(binary, os.X_OK):
            sys.exit(f"measure.py: {binary} is not built (the bare client comes with -DZORB_BENCHMARKS=ON or "
                     "-DZORB_TOOLS=ON)")

    # The game keeps nothing between runs (its glyphs are built in): every start is a first start. One
    # launch of each program before those measured, so that neither meets a disk cache the other warmed.
    env = {}
    startup = {"bare": [], "zorb": []}
    exits = {"title": [], "title_wait": []}
    bare_cpu, bare_peak, zorb_cpu, zorb_peak = [], [], {}, []
    rows = []
    session = harness.XSession()
    try:
        first_sent_present_ms(session, args.bare, {})
        first_sent_present_ms(session, args.zorb, env)
        for _ in range(args.runs):
            startup["bare"].append(first_sent_present_ms(session, args.bare, {}))
            startup["zorb"].append(first_sent_present_ms(session, args.zorb, env))
        for _ in range(args.runs):
            cpu, peak = bare_cpu_and_memory(session, args.bare)
            bare_cpu.append(cpu)
            bare_peak.append(peak)
            cpu, peak = zorb_screens(session, args.zorb, env)
            for name, value in cpu.items():
                zorb_cpu.setdefault(name, []).append(value)
            zorb_peak.append(peak)
            exits["title"].append(close_to_exit_ms(session, args.zorb, env))
            exits["title_wait"].append(close_to_exit_ms(session, args.zorb, env, held="z"))
        rows.append(("Start-up: launch to the first frame that reaches the X server",
                     figure(startup["zorb"], "ms"), figure(startup["bare"], "ms"),
                     ratio(startup["zorb"], startup["bare"]), "≤ 2 ×"))
        screens = [("title", "CPU on the title", "≤ 1.5 ×"),
                   ("title_wait", "CPU with Z held in the title's wait", "≤ 1.5 ×"),
                   ("dot_count", "CPU on the dot-count screen", "≤ 1.5 ×"),
                   ("play", "CPU during play, ×1", "≤ 2 ×"),
                   ("over_wait", "CPU with Space held in the game-over wait", "≤ 1.5 ×"),
                   ("quit_release_wait", "CPU with Esc held after quitting (wait for release)", "≤ 1.5 ×"),
                   ("quit_key_wait", "CPU waiting for a key after quitting", "≤ 1.5 ×")]
        for key, name, goal in screens:
            rows.append((name, figure(zorb_cpu.get(key, []), "%", 2), figure(bare_cpu, "%", 2),
                         ratio(zorb_cpu.get(key, []), bare_cpu), goal))
        rows.append(("Peak memory (VmHWM), ×1", figure(zorb_peak, "MiB"), figure(bare_peak, "MiB"),
                     ratio(zorb_peak, bare_peak), "≤ 15 MiB"))
        rows.append(("Window closed to exit, on the title", figure(exits["title"], "ms"), "", "", "≤ 200 ms"))
        rows.append(("Window closed to exit, Z held in the title's wait", figure(exits["title_wait"], "ms"), "", "",
                     "≤ 200 ms"))
        if not args.skip_pacing:
            for busy in (1, 2):
                (fps, within, dropped, spread), growth, left_play = pacing_run(session, args.zorb,
                                                                               args.pacing_seconds, busy, env)
                bare_fps, bare_within, bare_dropped, bare_spread = bare_pacing_run(session, args.bare,
                                                                                   args.pacing_seconds, busy)
                load = "1 core" if busy == 1 else f"{busy} cores"
                rows.append((f"Pace over {args.pacing_seconds:.0f} s of play ({load} kept busy after the first 5 s)",
                             f"{fps:.2f} fps", f"{bare_fps:.2f} fps", "", "60.0 ± 0.5"))
                rows.append(("Frame intervals within 16.7 ± 2 ms", f"{within:.1f} % (σ {spread:.2f} ms)",
                             f"{bare_within:.1f} % (σ {bare_spread:.2f} ms)", "", "≥ 99 %"))
                rows.append(("Frames dropped (interval > 25 ms)", f"{dropped}", f"{bare_dropped}", "", "0"))
                if busy == 1:
                    rows.append(("Memory growth during play", f"{growth:+.1f} MiB", "", "", "none"))
                if left_play:
                    rows.append(("(the game left play during the pacing run)", "", "", "", ""))
    finally:
        session.close()
    if not args.skip_large:
        for fullscreen in (False, True):
            where, cpu, peak = play_on_large_display(args.zorb, fullscreen, env)
            rows.append((f"CPU during play, 1920 × 1080 display, {where}", cpu, "", "", ""))
            rows.append((f"Peak memory (VmHWM), {where}", f"{peak:.1f} MiB", "", "", ""))

    print_table(rows, ("Measure", "zorb", "bare client", "ratio", "goal"), args.markdown,
                f"Xvfb 1280 × 1024 (×1) and 1920 × 1080, ALSA's null sound device (ZORB_AUDIO_DEVICE=null); medians of {args.runs} launches of "
                "each, with the range.")


def print_table(rows, headings, markdown, conditions):
    """The figures as a markdown table, or as plain columns, under a line that says where they were measured."""
    machine = f"{platform.machine()}, {os.cpu_count()} cores, {platform.release()}"
    if markdown:
        print(f"Measured {time.strftime('%Y-%m-%d')} on {machine}, {conditions}\n")
        print("| " + " | ".join(headings) + " |\n|" + "---|" * len(headings))
        for row in rows:
            print("| " + " | ".join(row) + " |")
    else:
        print(f"machine: {machine}; {conditions}")
        widths = [max(len(row[i]) for row in rows) for i in range(len(headings))]
        for name, *figures in rows:
            print(f"{name:<{widths[0]}}  " + "  ".join(f"{f:>{w}}" for f, w in zip(figures, widths[1:])))


if __name__ == "__main__":
    main()
