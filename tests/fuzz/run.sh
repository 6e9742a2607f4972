#!/bin/sh
# run.sh -- runs every fuzz target for a while over its seed corpus; fails on the first finding.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS_EACH]     (default 25 s; the build needs -DZORB_FUZZ=ON)
# New inputs go to a temporary corpus that is thrown away; a finding is kept in BUILD_DIR/fuzz-findings.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="${2:-25}"
findings="$build/fuzz-findings"
# libFuzzer looks for leaks after inputs too; the system libraries' own are listed here.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan.supp}"
mkdir -p "$findings"
status=0
for target in level picture replay_input; do
  work="$(mktemp -d)"
  log="$work/log"
  # 10 s for one input is a hang; a single allocation over 512 MB is a finding too.
  if "$build/tests/fuzz/fuzz_$target" "$work" "$here/corpus/$target" -max_total_time="$seconds" -timeout=10 \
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
