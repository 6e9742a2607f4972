#!/bin/sh
# run_web_tests.sh -- the browser leg: builds the page and zorb-replay with Emscripten, checks the wasm
# build's replays, screens and mazes against the native build's, then plays the page in headless Chromium.
#
#   tests/web/run_web_tests.sh NATIVE_ZORB_REPLAY [BUILD_DIR]    (default: build/web, as ctest runs it)
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build_dir=$(mkdir -p "${2:-$source_dir/build/web}" && cd "${2:-$source_dir/build/web}" && pwd)

echo "== building the page with Emscripten in $build_dir"
emcmake cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON >"$build_dir/configure.log" 2>&1 ||
  { tail -40 "$build_dir/configure.log"; exit 1; }
cmake --build "$build_dir" -j2 >"$build_dir/build.log" 2>&1 || { tail -40 "$build_dir/build.log"; exit 1; }

echo "== the replays on wasm, byte for byte, and the same with the texts in English"
python3 "$source_dir/tests/replays/check_replays.py" --zorb-replay "$build_dir/zorb-replay.js"
python3 "$source_dir/tests/replays/check_replays.py" --zorb-replay "$build_dir/zorb-replay.js" --lang en

echo "== the screens on wasm, pixel for pixel"
python3 "$source_dir/tests/web/compare_screens.py" --native "$native" --wasm "$build_dir/zorb-replay.js"

echo "== the maze generator on wasm, maze for maze"
ZORB_WEB_DIR="$build_dir" node --test "$source_dir/tests/web/maze_gen.test.mjs"

echo "== the page in Chromium"
reference="$build_dir/reference"
mkdir -p "$reference"
# In English, as the page speaks to the tests' browser (an English one).
"$native" "$source_dir/tests/web/screens.script" --media "$source_dir/media" --lang en \
  --screenshot "1:$reference/title.bmp" --screenshot "60:$reference/count.bmp" >/dev/null
cd "$source_dir/tests/web"
# The packages come from the lock file; installed again only when it changed.
[ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error
# One file after the other: the pace is measured with the machine to itself. Each file starts its own
# Chromium with a new profile, and each game its own context: no service worker or setting of one run or
# test is met by another.
ZORB_WEB_DIR="$build_dir" ZORB_REFERENCE_DIR="$reference" node --test --test-concurrency=1 page.test.mjs \
  layout.test.mjs conventions.test.mjs visit.test.mjs
echo "== the functions the page calls, the level workshop, shared games and generated mazes, against the native build"
ZORB_WEB_DIR="$build_dir" ZORB_NATIVE_REPLAY="$native" ZORB_NATIVE_LEVEL="$(dirname "$native")/tools/level_check/zorb-level" \
  node --test --test-concurrency=1 exports.test.mjs workshop.test.mjs mazes.test.mjs
