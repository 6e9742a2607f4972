#!/usr/bin/env python3
"""pack_zip.py -- a zip that is the same bytes wherever and whenever it is made, for the Windows zip and the
page's: its entries sorted by name, each with the one time given (SOURCE_DATE_EPOCH, the commit's), no owner,
and the permissions it is given rather than those of the files as built (the programs named 755, the folders
755, every other file 644).

    pack_zip.py --output FILE.zip --from DIR [--time SECONDS] [--program PATH]... NAME...

Each NAME, a file or a folder with all it holds, is read from DIR and stored under its path from DIR. The zip
is written beside FILE.zip first and then put in its place, so that a build stopped half-way leaves no
half a zip.
"""

import argparse
import os
import stat
import sys
import time
import zipfile


def entries(root, names):
    """Every folder and file under the names, as paths from root with "/", sorted."""
    found = set()
    for name in names:
        path = os.path.join(root, name)
        if not os.path.exists(path):
            raise SystemExit(f"pack_zip.py: {path}: no such file or folder")
        if os.path.isdir(path):
            for folder, _, files in os.walk(path):
                found.add(os.path.relpath(folder, root).replace(os.sep, "/") + "/")
                found.update(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/") for f in files)
        else:
            found.add(os.path.relpath(path, root).replace(os.sep, "/"))
    return sorted(found)


def zip_time(seconds):
    """A zip's time has no zone and starts in 1980: the time given, in UTC, from 1980 on."""
    return max(time.gmtime(seconds)[:6], (1980, 1, 1, 0, 0, 0))


def pack(output, root, names, seconds, programs):
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in entries(root, names):
            info = zipfile.ZipInfo(name, zip_time(seconds))
            info.create_system = 3  # Unix, so that unzip sets the permissions below
            path = os.path.join(root, name)
            if name.endswith("/"):
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10  # 0x10: a folder, for Windows
                archive.writestr(info, b"")
                continue
            info.external_attr = (stat.S_IFREG | (0o755 if name in programs else 0o644)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--output", required=True)
    parser.add_argument("--from", dest="root", required=True)
    parser.add_argument("--time", type=int, default=None, help="seconds since 1970 (default: SOURCE_DATE_EPOCH)")
    parser.add_argument("--program", action="append", default=[], help="a file, as stored, that is a program")
    parser.add_argument("names", nargs="+")
    args = parser.parse_args()
    seconds = args.time
    if seconds is None:
        if "SOURCE_DATE_EPOCH" not in os.environ:
            parser.error("give --time or set SOURCE_DATE_EPOCH: the zip's one time")
        seconds = int(os.environ["SOURCE_DATE_EPOCH"])
    pack(os.path.abspath(args.output), args.root, args.names, seconds, set(args.program))
    return 0


if __name__ == "__main__":
    sys.exit(main())
