#!/bin/sh
# run.sh -- runs every fuzz target for a while over its seed corpus; fails on the first finding.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS_EACH]     (default 25 s; the build needs -DZORB_FUZZ=ON)
# New inputs go to a temporary corpus that is thrown away; a finding is kept in BUILD_DIR/fuzz-findings.
# The seeds are the test fixtures and the shipped media where they serve, read where they are, and
# tests/fuzz/corpus for what only the fuzzers need.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$1"
seconds="${2:-25}"
findings="$build/fuzz-findings"
# libFuzzer looks for leaks after inputs too; the system libraries' own are listed here.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan.supp}"
mkdir -p "$findings"
status=0
# The seed folders and files of each target.
seeds() {
  case "$1" in
    level) echo "$repo/tests/fixtures/levels -seed_inputs=$(ls "$repo"/media/map*.txt | paste -sd, -)" ;;
    picture) echo "$here/corpus/picture -seed_inputs=$repo/media/renga.bmp,$repo/media/tama.bmp,$repo/media/zorb3.bmp" ;;
    replay_input) echo "$here/corpus/replay_input" ;;
    level_code | recording_code) echo "$here/corpus/$1" ;;
  esac
}
for target in level picture replay_input level_code recording_code; do
  work="$(mktemp -d)"
  log="$work/log"
  # 10 s for one input is a hang; a single allocation over 512 MB is a finding too.
  # shellcheck disable=SC2046 # the seeds are words without spaces
  if "$build/tests/fuzz/fuzz_$target" "$work" $(seeds "$target") -max_total_time="$seconds" -timeout=10 \
      -malloc_limit_mb=512 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: $runs inputs in ${seconds} s, no finding"
  else
    echo "fuzz_$target: FINDING (kept in $findings):"
    grep -v '^#\|^INFO\|^\s*NEW_FUNC' "$log" | tail -40
    status=1
  fi
  rm -rf "$work"
done
exit $status
