#!/bin/sh
# serve_web.sh -- serves the browser build (default build-web) on 127.0.0.1 and prints its address.
#
#   tools/serve_web.sh [DIR] [PORT]     (default port: 8012)
set -eu
dir=${1:-"$(dirname "$0")/../build-web"}
port=${2:-8012}
[ -f "$dir/index.html" ] || {
  echo "serve_web: no page in $dir; build it: emcmake cmake -S . -B build-web && cmake --build build-web" >&2
  exit 1
}
echo "zorb: http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 "$(dirname "$0")/serve_web.py" "$dir" "$port"
