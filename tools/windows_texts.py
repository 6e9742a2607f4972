#!/usr/bin/env python3
"""windows_texts.py -- text files as every Windows editor reads them, rewritten in place: each line ended
by CR LF (Notepad before Windows 10 shows a file of LF-only lines as one line), and with --bom the UTF-8
byte-order mark, without which older Notepad reads a file in the ANSI code page.

    tools/windows_texts.py [--bom FILE]... FILE|FOLDER...

A FOLDER stands for each *.txt in it.
The build runs it on the texts of zorb-windows.zip (cmake/windows.cmake). A file already so is left as it is.
"""

import argparse
import os
import sys

BOM = b"\xef\xbb\xbf"


def windows_text(data, bom):
    """The bytes with every line end CR LF, and the byte-order mark at the start when bom (never twice)."""
    if data.startswith(BOM):
        data = data[len(BOM):]
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    text = b"\r\n".join(lines)
    return (BOM if bom else b"") + text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bom", action="append", default=[], metavar="FILE", help="also gets a byte-order mark")
    parser.add_argument("files", nargs="*", metavar="FILE")
    args = parser.parse_args()
    paths = []
    for path in args.bom + args.files:
        if os.path.isdir(path):
            paths += sorted(os.path.join(path, name) for name in os.listdir(path) if name.endswith(".txt"))
        else:
            paths.append(path)
    for path in paths:
        try:
            with open(path, "rb") as f:
                data = f.read()
            made = windows_text(data, path in args.bom)
            if made != data:
                with open(path, "wb") as f:
                    f.write(made)
        except OSError as e:
            sys.exit(f"windows_texts.py: {path}: {e.strerror}")


if __name__ == "__main__":
    main()
