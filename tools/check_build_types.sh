#!/bin/sh
# check_build_types.sh -- builds zorb (tests, benchmarks and tools too) in every CMake build type with
# GCC and with clang, every warning an error, and says which build failed. Too slow for every test run
# on a small machine: run it by hand after changing build flags or bumping a compiler.
#
#   tools/check_build_types.sh [BUILD_ROOT]    (default: build-types; one folder per compiler and type)
set -eu
cd "$(dirname "$0")/.."
root=${1:-build-types}
jobs=${JOBS:-$(nproc)}
failed=""
for compiler in gcc:g++ clang:clang++; do
  cc=${compiler%%:*}
  cxx=${compiler#*:}
  for type in Debug Release RelWithDebInfo MinSizeRel; do
    dir="$root/$cc-$type"
    log="$dir.log"
    mkdir -p "$root"
    if cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
         -DZORB_WERROR=ON -DZORB_TESTS=ON -DZORB_BENCHMARKS=ON -DZORB_TOOLS=ON >"$log" 2>&1 &&
       nice cmake --build "$dir" -j"$jobs" >>"$log" 2>&1; then
      echo "ok      $cc $type"
    else
      echo "FAILED  $cc $type (see $log)"
      failed="$failed $cc-$type"
    fi
  done
done
[ -z "$failed" ] || { echo "failed:$failed" >&2; exit 1; }
