#!/usr/bin/env python3
"""compare_screens.py -- plays the replay scripts through the native zorb-replay and the one built for
node, with the shipped pictures, and checks that every screen they pass through (title, dot count, play,
clear, game over, quit), at its first, middle and last frame, is the same picture, pixel for pixel, texts
included; and that the replays still pass through every screen.

    compare_screens.py --native PATH --wasm PATH.js [--keep DIR]

--keep DIR leaves the screenshots there (NAME-FRAME-native.bmp, NAME-FRAME-wasm.bmp) to look at.
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
REPLAYS = os.path.join(REPO, "tests", "replays")


# Every screen the game has: title, dot count, play (levels 1 to 4, one look), game over, clear, quit.
SCREENS = {"title": {0}, "dot count": {5}, "play": {1, 2, 3, 4}, "game over": {8}, "clear": {9}, "quit": {10}}


def frames_to_shoot(trace_path):
    """The first, the middle and the last frame of each run of one scene, with the scene of each."""
    scenes = [json.loads(line)["scene"] for line in open(trace_path)]
    frames, start = {}, 0
    for i in range(1, len(scenes) + 1):
        if i == len(scenes) or scenes[i] != scenes[start]:
            for frame in (start + 1, (start + i) // 2 + 1, i):
                frames[frame] = scenes[start]
            start = i
    return frames


def media_folder(work):
    """The shipped pictures and sound with the replays' own levels."""
    folder = os.path.join(work, "media")
    os.makedirs(folder)
    for path in glob.glob(os.path.join(REPO, "media", "*")):
        if not path.endswith(".txt"):
            os.symlink(path, os.path.join(folder, os.path.basename(path)))
    for path in glob.glob(os.path.join(REPLAYS, "media", "*.txt")):
        os.symlink(path, os.path.join(folder, os.path.basename(path)))
    return folder


def shoot(command, script, media, frames, out, suffix):
    args = command + [script, "--media", media]
    for frame in frames:
        args += ["--screenshot", f"{frame}:{os.path.join(out, f'{frame}-{suffix}.bmp')}"]
    run = subprocess.run(args, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {run.returncode}: {run.stderr[-500:]}")


def differing_pixels(a, b):
    if len(a) != len(b):
        return -1
    # 24-bit rows after a 54-byte header: count the pixels whose three bytes differ anywhere.
    return sum(1 for i in range(54, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--keep")
    args = parser.parse_args()
    failures = 0
    shown = set()
    with tempfile.TemporaryDirectory() as work:
        media = media_folder(work)
        for script in sorted(glob.glob(os.path.join(REPLAYS, "*.script"))):
            name = os.path.basename(script)[:-len(".script")]
            scenes = frames_to_shoot(script[:-len(".script")] + ".trace")
            frames = sorted(scenes)
            shown.update(scenes.values())
            out = args.keep or work
            os.makedirs(out, exist_ok=True)
            prefix = os.path.join(out, name)
            os.makedirs(prefix, exist_ok=True)
            shoot([args.native], script, media, frames, prefix, "native")
            shoot(["node", args.wasm], script, media, frames, prefix, "wasm")
            for frame in frames:
                native = open(os.path.join(prefix, f"{frame}-native.bmp"), "rb").read()
                wasm = open(os.path.join(prefix, f"{frame}-wasm.bmp"), "rb").read()
                if native != wasm:
                    print(f"{name}: frame {frame} differs in {differing_pixels(native, wasm)} pixels")
                    failures += 1
            print(f"{name}: frames {', '.join(map(str, frames))} {'differ' if failures else 'are the same'}")
    # The replays must keep passing through every screen, or this comparison no longer covers them all.
    unseen = [screen for screen, codes in SCREENS.items() if not codes & shown]
    if unseen:
        print(f"no replay shows {', '.join(unseen)}")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
