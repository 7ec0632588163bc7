#!/usr/bin/env bash
# tests/windows/soak.sh [--runs N] [--load N] [--jobs N] PRESET...
#
# Runs the whole suite of each Windows preset (mingw64, mingw32) N times in a row under Wine,
# by default 50, while N busy processes load the machine beside it (by default one per
# processor), and counts the runs that failed, the tests that failed, the programs that
# crashed and the programs that wine-run.sh started again because Wine could not set up their
# process. A suite that fails now and then under load blocks every later change, so a change
# to the Windows build or its test setup should pass this with 0 before it lands.
#
# Builds each preset first. Each run's ctest log is kept in build/<preset>/soak/run-<k>.log,
# with the notes of any restarts at its end.
# Prints one summary line per preset and exits 1 if any run failed.
set -euo pipefail

runs=50
load=$(nproc)
jobs=$(nproc)
presets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    mingw64|mingw32) presets+=("$1"); shift ;;
    *) echo "soak.sh: unknown argument '$1' (presets: mingw64 mingw32)" >&2; exit 2 ;;
  esac
done
[ ${#presets[@]} -gt 0 ] || { echo "soak.sh: name a preset: mingw64, mingw32 or both" >&2; exit 2; }
cd "$(dirname "$(readlink -f "$0")")/../.."

busy=()
stop_load() {
  [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
  busy=()
}
trap stop_load EXIT

status=0
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" >/dev/null
  logs="build/$preset/soak"
  rm -rf "$logs" && mkdir -p "$logs"

  for _ in $(seq "$load"); do
    bash -c 'while :; do :; done' &
    busy+=($!)
  done
  failed_runs=0 failed_tests=0 crashes=0 restarts=0 tests=0
  start=$SECONDS
  for k in $(seq "$runs"); do
    log="$logs/run-$k.log"
    if ! ctest --preset "$preset" -j "$jobs" >"$log" 2>&1; then
      failed_runs=$((failed_runs + 1))
      echo "  $preset run $k failed: $log" >&2
    fi
    failed_tests=$((failed_tests + $(grep -c '\*\*\*Failed\|\*\*\*Exception\|\*\*\*Timeout' "$log" || true)))
    crashes=$((crashes + $(grep -c '\*\*\*Exception' "$log" || true)))
    # Every test's output, passed or not, is in ctest's own log of the run; the restarts'
    # notes are kept at the end of the run's log.
    notes=$(grep 'wine-run.sh: Wine could not set up' "build/$preset/Testing/Temporary/LastTest.log" || true)
    if [ -n "$notes" ]; then
      printf '%s\n' "$notes" >>"$log"
      restarts=$((restarts + $(printf '%s\n' "$notes" | wc -l)))
    fi
    tests=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
  done
  stop_load
  elapsed=$((SECONDS - start))
  echo "$preset: $runs runs of $tests tests beside $load busy processes on $(nproc) processors," \
       "$((elapsed / runs)) s a run: $failed_runs failed runs, $failed_tests failed tests, $crashes crashed programs," \
       "$restarts programs started again"
  [ "$failed_runs" -eq 0 ] || status=1
done
exit $status
