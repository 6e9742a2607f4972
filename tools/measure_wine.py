#!/usr/bin/env python3
"""measure_wine.py -- what zorb.exe costs under Wine beside the Windows floor, a bare Win32 client that
presents a 640 x 480 DIB 60 times a second (tools/bare_client/bare_win32_client.c): start-up, CPU on the
title and in play, peak memory, measured as tools/measure.py measures the native game and printed as a
table with the ratios. Wine is not Windows: the figures say what Wine adds as much as what zorb costs.

Both programs run under Wine in the same X session (Xvfb 1280 x 1024 with openbox), one launch of each
after the other, with Wine set up as the Windows tests set it up (a prefix of their own, no debug
channels, no Mono or Gecko, no sound driver). Start-up is measured once with Wine cold (no wineserver:
Wine starts it and its services first), then with the wineserver prestarted (`wineserver -p`) and warm.
CPU is given for the .exe's process alone, with the wineserver, and for every process of the prefix
(with Wine's explorer.exe, which keeps the desktop, and its services).

    tools/measure_wine.py [--runs 3] [--markdown] [--build DIR] [--zorb PATH] [--bare PATH] [--prefix DIR]

The build is the Windows one with the measuring tools:
    cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
          -DZORB_TOOLS=ON && cmake --build build-windows --target zorb bare_win32_client
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import measure
from measure import harness

# Wine's performance counter, which both programs stamp their presents with, is Linux's raw monotonic clock.
WINE_CLOCK = time.CLOCK_MONOTONIC_RAW


def wine_environment(prefix):
    """Wine as the Windows tests run it: a prefix of its own, quiet, no Mono or Gecko installer, no sound."""
    return {"WINEPREFIX": prefix, "WINEARCH": "win64", "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winealsa.drv,winepulse.drv=d"}


def prefix_processes(prefix):
    """The processes of this Wine prefix (the programs, the wineserver, Wine's own services), by pid; a
    process counts when its environment names the prefix, so other prefixes' Wine is left out."""
    mark = f"WINEPREFIX={prefix}".encode()
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if mark not in f.read().split(b"\0"):
                    continue
            found[int(pid)] = os.path.basename(os.readlink(f"/proc/{pid}/exe"))
        except OSError:
            pass  # gone, or not ours to read
    return found


def wineserver_pid(prefix):
    return next((pid for pid, exe in prefix_processes(prefix).items() if exe.startswith("wineserver")), None)


def end_wine(env):
    """Ends the prefix's wineserver and every Wine process with it."""
    subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL, check=False)
    subprocess.run(["wineserver", "-w"], env=env, check=False, timeout=60)


def start_wineserver_ms(env):
    """Starts a persistent wineserver for the prefix; `wineserver -p` returns once it listens."""
    start = time.monotonic()
    subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=60)
    return 1000 * (time.monotonic() - start)


def make_prefix(env):
    if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
        print(f"measure_wine.py: making the Wine prefix {env['WINEPREFIX']}", file=sys.stderr)
        subprocess.run(["wineboot", "-i"], env=dict(os.environ, DISPLAY="", **env), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False, timeout=300)
        end_wine(env)


def cpu_shares(groups, seconds=measure.CPU_SECONDS):
    """The CPU share of each group of processes ({name: [pid]}) over the same seconds; a process that
    starts or ends meanwhile is left out."""
    def sample(pids):
        taken = {}
        for pid in pids:
            try:
                taken[pid] = measure.cpu_sample(pid)
            except OSError:
                pass
        return taken

    pids = {pid for group in groups.values() for pid in group}
    before, start = sample(pids), time.monotonic()
    time.sleep(seconds)
    after, elapsed = sample(pids), time.monotonic() - start
    return {name: 100 * sum(measure.cpu_seconds_between(before[p], after[p]) for p in group
                            if p in before and p in after) / elapsed
            for name, group in groups.items()}


def wine_cpu(prefix, pid):
    """CPU of the .exe's process alone, with the wineserver, and of every process of the prefix."""
    server = wineserver_pid(prefix)
    return cpu_shares({"exe": [pid], "server": [pid] + ([server] if server else []),
                       "prefix": list(prefix_processes(prefix))})


class WineProgram(harness.Zorb):
    """A Windows program started through wine; wine's process becomes the program's, and its windows carry
    that pid."""

    def __init__(self, session, exe, env, args=(), cwd=harness.REPO):
        super().__init__(session, args=(exe, *args), cwd=cwd, env=env, binary="wine")

    def _find_window(self, timeout=60):
        return super()._find_window(timeout)


def bare_cpu_and_memory(session, bare, env, prefix):
    client = WineProgram(session, bare, env)
    time.sleep(1)
    cpu = wine_cpu(prefix, client.process.pid)
    peak = measure.status_mib(client.process.pid, "VmHWM")
    client.kill()
    return cpu, peak


def zorb_title_and_play(session, zorb, env, prefix):
    """CPU on the title and in play (on the level whose enemies cannot reach the hero), and the peak memory."""
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace")
        game = WineProgram(session, zorb, env, args=("--trace", trace), cwd=measure.walled_in_media(tmp))
        pid = game.process.pid
        time.sleep(1)
        cpu = {"title": wine_cpu(prefix, pid)}
        measure.enter_play(game, trace)
        game.key_down("Right")
        time.sleep(0.3)
        game.key_up("Right")
        cpu["play"] = wine_cpu(prefix, pid)
        if not measure.wait_for_scene(trace, {1}, 1):
            raise RuntimeError("zorb.exe left play while its CPU was measured")
        peak = measure.status_mib(pid, "VmHWM")
        game.kill()
    return cpu, peak


def first_present_ms(session, exe, env):
    return measure.first_sent_present_ms(session, "wine", env, args=(exe,), clock=WINE_CLOCK, timeout=60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3, help="launches of each program per figure")
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--build", default=os.path.join(harness.REPO, "build-windows"),
                        help="the Windows build with -DZORB_TOOLS=ON")
    parser.add_argument("--zorb", help="zorb.exe (default: in --build)")
    parser.add_argument("--bare", help="bare_win32_client.exe (default: in --build)")
    parser.add_argument("--prefix", help="the Wine prefix, made when missing (default: wineprefix in --build)")
    args = parser.parse_args()
    zorb = os.path.abspath(args.zorb or os.path.join(args.build, "zorb.exe"))
    bare = os.path.abspath(args.bare or os.path.join(args.build, "tools", "bare_client", "bare_win32_client.exe"))
    prefix = os.path.abspath(args.prefix or os.path.join(args.build, "wineprefix"))
    for exe in (zorb, bare):
        if not os.path.isfile(exe):
            sys.exit(f"measure_wine.py: {exe} is not built (the Windows build, with -DZORB_TOOLS=ON for the bare "
                     "client)")
    env = wine_environment(prefix)
    make_prefix(env)

    startup = {"bare": [], "zorb": []}
    cold = {}
    cpu = {"bare": {}, "zorb": {}}
    peak = {"bare": [], "zorb": []}
    session = harness.XSession()
    # Wine's desktop belongs to its server, and the server to one X display: one for this session.
    session.env.update(env)
    try:
        end_wine(session.env)
        for name, exe in (("bare", bare), ("zorb", zorb)):
            cold[name] = first_present_ms(session, exe, {})
            end_wine(session.env)
        server_start = start_wineserver_ms(session.env)
        # Wine's services (explorer.exe's desktop, services.exe, rpcss...) start with the first program.
        services_start = first_present_ms(session, zorb, {})
        for _ in range(args.runs):
            startup["bare"].append(first_present_ms(session, bare, {}))
            startup["zorb"].append(first_present_ms(session, zorb, {}))
        for _ in range(args.runs):
            shares, memory = bare_cpu_and_memory(session, bare, {}, prefix)
            for group, value in shares.items():
                cpu["bare"].setdefault(("title", group), []).append(value)
                cpu["bare"].setdefault(("play", group), []).append(value)
            peak["bare"].append(memory)
            screens, memory = zorb_title_and_play(session, zorb, {}, prefix)
            for screen, shares in screens.items():
                for group, value in shares.items():
                    cpu["zorb"].setdefault((screen, group), []).append(value)
            peak["zorb"].append(memory)
    finally:
        end_wine(session.env)
        session.close()

    figure, ratio = measure.figure, measure.ratio
    rows = [("Start-up, wineserver prestarted and warm: exec of wine to the first present that shows",
             figure(startup["zorb"], "ms"), figure(startup["bare"], "ms"), ratio(startup["zorb"], startup["bare"])),
            ("Start-up with Wine cold: no wineserver yet (one launch)", f"{cold['zorb']:.0f} ms",
             f"{cold['bare']:.0f} ms", ratio([cold["zorb"]], [cold["bare"]])),
            ("Start of the wineserver alone (`wineserver -p`, one)", f"{server_start:.0f} ms", "", ""),
            ("Start-up, first launch after `wineserver -p`: Wine's services start with it (one)",
             f"{services_start:.0f} ms", "", "")]
    groups = (("exe", "the .exe's process"), ("server", "with the wineserver"), ("prefix", "all of Wine's processes"))
    for screen, where in (("title", "on the title"), ("play", "during play, ×1")):
        for group, whose in groups:
            zorb_values, bare_values = cpu["zorb"].get((screen, group), []), cpu["bare"].get((screen, group), [])
            rows.append((f"CPU {where}, {whose}", figure(zorb_values, "%", 2), figure(bare_values, "%", 2),
                         ratio(zorb_values, bare_values)))
    rows.append(("Peak memory (VmHWM of the .exe's process)", figure(peak["zorb"], "MiB"), figure(peak["bare"], "MiB"),
                 ratio(peak["zorb"], peak["bare"])))
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True, check=False).stdout.strip()
    measure.print_table(rows, ("Measure", "zorb.exe", "bare Win32 client", "ratio"), args.markdown,
                        f"{wine} on Xvfb 1280 × 1024 with openbox, no sound driver; medians of {args.runs} launches "
                        "of each, with the range.")


if __name__ == "__main__":
    main()
