#!/bin/sh
# test.sh -- installs what is missing, builds zorb and runs every test: once as built for players
# (Release), once with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run), the
# threads of the sound and the window under ThreadSanitizer, then each fuzz target for a short while, while
# the release is made a second time and compared with the first.
set -eu
cd "$(dirname "$0")"
tools/install_deps.sh test
jobs="$(nproc)"

# As players build it (Release), with every warning an error and the tests and benchmarks built too.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZORB_WERROR=ON -DZORB_TESTS=ON -DZORB_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"
# All but the release, which comes last (below).
ctest --test-dir build --output-on-failure -j"$jobs" --label-exclude release

# The sanitizers need clang for libFuzzer, so one build serves the sanitized tests and the fuzz targets.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORB_WERROR=ON -DZORB_TESTS=ON -DZORB_SANITIZE=ON -DZORB_FUZZ=ON >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The end-to-end tests measure a real window's timing, which a sanitized build cannot keep, and the
# Windows leg builds with its own compiler: both run above.
ctest --test-dir build-asan --output-on-failure -j"$jobs" --exclude-regex '^(e2e|windows_wine)'

# ThreadSanitizer on what runs threads: the sound's tests, and the real game started under Xvfb until its
# title shows, then closed. Only those two targets are built.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORB_WERROR=ON -DZORB_TESTS=ON -DZORB_TSAN=ON >/dev/null
cmake --build build-tsan -j"$jobs" --target zorb zorb_sound_tests
TSAN_OPTIONS="halt_on_error=1:exitcode=66" build-tsan/tests/linux/zorb_sound_tests
TSAN_OPTIONS="halt_on_error=1:exitcode=66" python3 tests/e2e/start_and_close_test.py --zorb build-tsan/zorb
# The release made twice and compared (ctest -L release, tests/release): while the fuzz targets, which run for
# a fixed time on one processor, leave another to its second, fresh build.
ctest --test-dir build --output-on-failure --label-regex release >build/release-test.log 2>&1 &
release_test=$!
fuzz_status=0
tests/fuzz/run.sh build-asan 20 || fuzz_status=$?
release_status=0
wait "$release_test" || release_status=$?
cat build/release-test.log
[ "$fuzz_status" -eq 0 ] && [ "$release_status" -eq 0 ]
