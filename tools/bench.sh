#!/bin/sh
# bench.sh -- builds an optimised zorb and runs its benchmarks: the cost of a play frame beside one plain
# fill of the back buffer, a blit, a text, the line reader; a generated maze, and the figures of 10,000
# mazes of each difficulty, each checked by the level checker (half a minute). Extra arguments go to
# Google Benchmark (--benchmark_filter=Maze for the mazes alone). JOBS sets the build's parallel jobs
# (default: every core).
set -eu
cd "$(dirname "$0")/.."
tools/install_deps.sh bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZORB_BENCHMARKS=ON >/dev/null
cmake --build build-bench -j"${JOBS:-$(nproc)}" --target zorb_bench
exec build-bench/bench/zorb_bench --benchmark_min_time=0.5 "$@"
