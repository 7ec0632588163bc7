#!/usr/bin/env bash
# Installs the peers from Debian's packages, builds kelvor-bench in Release, runs it once and
# writes bench/RESULTS.md. Run from anywhere inside a clone; needs root (or sudo) for apt-get.
#   KELVOR_BENCH_NO_INSTALL=1   skip the package installation
#   KELVOR_BENCH_BUILD=DIR      build directory (default build/bench)
#   KELVOR_BENCH_REPETITIONS=N  repetitions per benchmark (default 5)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${KELVOR_BENCH_BUILD:-$root/build/bench}
reps=${KELVOR_BENCH_REPETITIONS:-5}
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo

if [ "${KELVOR_BENCH_NO_INSTALL:-0}" != 1 ]; then
  apt="$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y"
  $sudo apt-get -o DPkg::Lock::Timeout=120 update -q
  $apt install cmake ninja-build g++ pkg-config python3 libbenchmark-dev \
    libcairo2-dev libagg-dev lib2geom-dev libboost-dev
  # Qt is large; it joins the comparison when it installs within ten minutes.
  timeout 600 $apt install qtbase5-dev || echo "run.sh: qtbase5-dev not installed; Qt left out" >&2
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_BUILD_BENCH=ON \
  -DBUILD_TESTING=OFF -DKELVOR_BUILD_EXAMPLES=OFF
cmake --build "$build" --target kelvor-bench

# One core, the last, when taskset is there: less migration noise on a busy machine.
pin=()
if command -v taskset >/dev/null; then
  cpu=$(( $(nproc) - 1 ))
  pin=(taskset -c "$cpu")
  export KELVOR_BENCH_CPU="core $cpu"
fi
json="$build/kelvor-bench.json"
"${pin[@]}" "$build/bench/kelvor-bench" --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
  --benchmark_out="$json" --benchmark_out_format=json
KELVOR_BENCH_REPETITIONS=$reps python3 "$here/report.py" "$json" > "$here/RESULTS.md"
echo "run.sh: wrote $here/RESULTS.md"
