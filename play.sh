#!/bin/sh
# play.sh -- installs what is missing, builds zorb and starts it.
set -eu
cd "$(dirname "$0")"
tools/install_deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target zorb
exec build/zorb "$@"
