#!/usr/bin/env python3
"""check_replays.py -- plays every tests/replays/*.script through zorb-replay and compares its trace with
the expected *.trace beside it; and every *.rec, a recording kept as the recording format has it (of a
script's game, or made by the game itself with --record), against the *.trace of its name (every older
recording still plays). A mismatch names the first differing frame and field.

    check_replays.py [--update] [--zorb-replay PATH] [--lang en|ja] [NAME...]

A PATH ending in .js is zorb-replay built for node (the web build's), and is run with node.

--lang plays them with the game's texts in that language: the traces are the same in every language.

--update rewrites the expected traces from what the game does now (from the scripts; a recording is
never the source of a trace): use it only for a change of behaviour that is meant, and look at the diff
before committing it.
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


def first_difference(expected_lines, actual_lines):
    for number, (want, got) in enumerate(zip(expected_lines, actual_lines), start=1):
        if want == got:
            continue
        want, got = json.loads(want), json.loads(got)
        for key in list(want) + [k for k in got if k not in want]:
            if want.get(key) != got.get(key):
                return f"frame {want.get('frame', number)}, field {key}: expected {want.get(key)}, got {got.get(key)}"
        return f"line {number} differs in layout"
    if len(expected_lines) != len(actual_lines):
        return f"expected {len(expected_lines)} frames, got {len(actual_lines)}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--zorb-replay", default=os.path.join(REPO, "build", "zorb-replay"))
    parser.add_argument("--lang")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    if args.update and args.lang:
        parser.error("--update writes the traces as the game plays without --lang")
    language = ["--lang", args.lang] if args.lang else []

    scripts = sorted(glob.glob(os.path.join(HERE, "*.script")))
    if not args.update:
        scripts += sorted(glob.glob(os.path.join(HERE, "*.rec")))
    if args.names:
        scripts = [s for s in scripts if os.path.splitext(os.path.basename(s))[0] in args.names]
    failures = 0
    for script in scripts:
        stem, kind = os.path.splitext(script)
        name = os.path.basename(stem) + (" (recording)" if kind == ".rec" else "")
        expected_path = stem + ".trace"
        with tempfile.NamedTemporaryFile(suffix=".trace") as actual:
            runner = ["node", args.zorb_replay] if args.zorb_replay.endswith(".js") else [args.zorb_replay]
            run = subprocess.run(runner + [script, "--media", os.path.join(HERE, "media"), "--trace",
                                  actual.name] + language, capture_output=True, text=True, timeout=120)
            if run.returncode != 0:
                print(f"{name}: zorb-replay exited with {run.returncode}\n{run.stderr}")
                failures += 1
                continue
            actual_bytes = open(actual.name, "rb").read()
            actual_lines = actual_bytes.decode().splitlines()
        if args.update:
            with open(expected_path, "w") as f:
                f.write("\n".join(actual_lines) + "\n")
            print(f"{name}: expected trace written ({len(actual_lines)} frames)")
            continue
        if not os.path.exists(expected_path):
            print(f"{name}: no expected trace; make it with {os.path.relpath(__file__, REPO)} --update {name}")
            failures += 1
            continue
        expected_bytes = open(expected_path, "rb").read()
        difference = first_difference(expected_bytes.decode().splitlines(), actual_lines)
        if not difference and expected_bytes != actual_bytes:
            difference = "the same lines, but not the same bytes"
        if difference:
            print(f"{name}: {difference}")
            print(f"  if the change is meant: {os.path.relpath(__file__, REPO)} --update {name}")
            failures += 1
        else:
            print(f"{name}: ok ({len(actual_lines)} frames)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
