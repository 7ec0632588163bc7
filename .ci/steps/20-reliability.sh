#!/usr/bin/env bash
# Reliability across builds, after the README workflow and the sanitizer workflow have passed:
#   1. every 32-bit pattern through the four conversions (the default build), and a slice of the
#      trigonometry's long run: 5 * 10^7 fresh arguments per function, seeded by the commit;
#   2. the golden digest from more builds: GCC -O0, Clang -O2 (with the C++ layer's tests and
#      header checks), -march=x86-64-v3 with both compilers (these three also run the
#      trigonometry's MPFR tests), aarch64 under qemu-user (plus its environment and threaded
#      tests), and aarch64 with the sanitizers; every one of them but the last also runs the
#      point-array forms against the per-point calls (arrays_test, the arrays' forms tests);
#   3. no fused multiply-add instruction in the README's build (its AVX2 forms) nor in any
#      library built for a CPU that has FMA;
#   4. ThreadSanitizer on the threaded test;
#   5. the fuzzers: their seed corpora, the digest under Clang's sanitizers, then a bounded run
#      of each.
# About 6 minutes on 2 cores once the tools are installed. Longer runs: "Reliability checks" in
# README.md.
. "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../lib/common.sh"

FUZZ_SECONDS="${KELVOR_FUZZ_SECONDS:-60}"

ci_install "${KELVOR_CI_BASE[@]}" clang-14 libclang-rt-14-dev g++-aarch64-linux-gnu qemu-user binutils

# ---- 1. exhaustive conversions ------------------------------------------------------------
ci_lap "exhaustive conversions"
ctest --preset exhaustive

# A different slice of the long run for every commit (about 16 s of CPU time): sine and cosine,
# tangent and atan2 on 5 * 10^7 arguments each, every result against the runtime's and MPFR
# deciding where they differ. The seed is the commit's hash (printed) and the threads are two,
# so a failure replays with KELVOR_TRIG_LONG_SEED set to it (each mismatch is printed too).
ci_lap "trigonometry: a slice of the long run"
slice_seed=$(git rev-parse HEAD 2>/dev/null || date -u +%Y%m%d%H%M%S)
KELVOR_TRIG_LONG_SEED="$slice_seed" KELVOR_TRIG_LONG_SINCOS=50000000 KELVOR_TRIG_LONG_OTHERS=50000000 \
  KELVOR_TRIG_LONG_THREADS=2 build/default/tests/trig_long_test

# ---- 2. the digest from further builds ----------------------------------------------------
# digest_build NAME TARGETS -- CMAKE_ARGS...: configures build/ci-NAME and builds the targets.
digest_build() {
  local name=$1 targets=$2
  shift 3
  cmake -S . -B "build/ci-$name" -G Ninja -Wno-dev "$@" >"build/ci-$name.configure.log" 2>&1 ||
    { cat "build/ci-$name.configure.log"; return 1; }
  cmake --build "build/ci-$name" --target $targets
}
mkdir -p build

# The point-array calls: their vector forms and the exported calls against the per-point calls.
arrays_forms='--gtest_filter=MapPointsForms.*:IncludePointsForms.*'
arrays_tests() {
  "$1/tests/arrays_test" --gtest_brief=1
  "$1/tests/forms_test" --gtest_brief=1 "$arrays_forms"
}

ci_lap "digest and the point-array forms: GCC -O0"
digest_build gcc-O0 "digest_test arrays_test forms_test" -- -DCMAKE_BUILD_TYPE=Debug
build/ci-gcc-O0/tests/digest_test --gtest_brief=1
arrays_tests build/ci-gcc-O0

ci_lap "digest, the C++ layer and trigonometry against MPFR: Clang -O2"
# The layer's header-alone checks (C++17 and C++20, warnings as errors) with Clang as well.
digest_build clang-O2 "digest_test trig_test layer_test kelvor_hpp_alone_cxx17 kelvor_hpp_alone_cxx20 arrays_test forms_test" -- \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14
build/ci-clang-O2/tests/digest_test --gtest_brief=1
build/ci-clang-O2/tests/trig_test --gtest_brief=1
build/ci-clang-O2/tests/layer_test --gtest_brief=1
arrays_tests build/ci-clang-O2

# FMA instructions in a library's disassembly (x86 and aarch64 spellings, scalar and vector),
# outside the scalar trigonometry's fused form (src/trig/trig_fma.cpp: SinCosFused and
# TanFused), whose fused operations are written-out exact products.
no_fma() {
  local objdump=$1 lib=$2
  local found
  found=$("$objdump" -d --no-show-raw-insn -C "$lib" | awk '
    /^[0-9a-f]+ <.*>:$/ { fn = $0; fused = fn ~ /::(SinCos|Tan)Fused\(double\)>:$/; next }
    !fused && $0 ~ /[[:space:]]v?fn?m(add|sub)[0-9a-z]*[[:space:]]|[[:space:]]fml[as][[:space:]]/ { print fn " " $0 }')
  if [ -n "$found" ]; then
    echo "FAIL: $lib contains fused multiply-add instructions outside the fused trigonometry:"
    echo "$found" | head -20
    return 1
  fi
  echo "no fused multiply-add in $lib outside the fused trigonometry"
}

# The README's build carries the AVX2 forms (compiled for the avx2 target alone): no FMA there
# either, whatever the processor that runs CI.
no_fma objdump "$(readlink -f build/default/src/libkelvor.so)"

if grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo; then
  for cxx in g++ clang++-14; do
    ci_lap "digest and trigonometry against MPFR: $cxx -march=x86-64-v3"
    digest_build "v3-$cxx" "digest_test trig_test arrays_test forms_test" -- -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS=-march=x86-64-v3
    build/ci-v3-$cxx/tests/digest_test --gtest_brief=1
    build/ci-v3-$cxx/tests/trig_test --gtest_brief=1
    arrays_tests "build/ci-v3-$cxx"
    no_fma objdump "$(readlink -f build/ci-v3-$cxx/src/libkelvor.so)"
  done
else
  echo "-- this CPU has no AVX2/FMA: the x86-64-v3 digests are skipped"
fi

ci_lap "digest, environment, threads, arrays and the scalar trigonometry's forms: aarch64 under qemu"
digest_build aarch64 "digest_test environment_test threads_test host_variables_test dlopen_host_test arrays_test forms_test trig_forms_test" -- \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake
ctest --test-dir build/ci-aarch64 --output-on-failure \
  -R '^(Digest|FpEnvironment|Threads|HostVariables|DlopenHost|MultPoints|BoxIncludePoints|BoxMap|BoxMapVariables|ArraysAllocation|MapPointsForms|IncludePointsForms|ScalarTrigForms)\.'
no_fma aarch64-linux-gnu-objdump "$(readlink -f build/ci-aarch64/src/libkelvor.so)"

# The sanitizers on aarch64 too. LeakSanitizer cannot run under qemu-user, hence detect_leaks=0
# (test discovery runs the program at build time).
ci_lap "digest: aarch64 with AddressSanitizer and UndefinedBehaviorSanitizer, under qemu"
export ASAN_OPTIONS=detect_leaks=0
sanitize="-fsanitize=address,undefined,float-cast-overflow"
digest_build aarch64-asan digest_test -- -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake \
  "-DCMAKE_CXX_FLAGS=-O1 -fno-omit-frame-pointer $sanitize -fno-sanitize-recover=all" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitize"
qemu-aarch64 -L /usr/aarch64-linux-gnu build/ci-aarch64-asan/tests/digest_test --gtest_brief=1
unset ASAN_OPTIONS

# ---- 4. ThreadSanitizer -------------------------------------------------------------------
ci_lap "ThreadSanitizer"
cmake --workflow --preset tsan

# ---- 5. fuzzing -----------------------------------------------------------------------------
ci_lap "fuzzer: seed corpus and the digest under Clang's sanitizers"
cmake --workflow --preset fuzz
# run_fuzzer <what> <binary> <seconds> <seed corpus> <artifact prefix>: the fuzzer for that
# long on a fresh corpus beside the seeds, its closing statistics shown; a stop fails the step.
fuzz_corpora=()
trap 'rm -rf "${fuzz_corpora[@]}"' EXIT
run_fuzzer() {
  local what=$1 binary=$2 seconds=$3 seeds=$4 prefix=$5
  local corpus log=build/fuzz/ci-${prefix}run.log rc=0
  ci_lap "${what}: ${seconds} s"
  corpus=$(mktemp -d)
  fuzz_corpora+=("$corpus")
  ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/${binary}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/${prefix}" "$corpus" "$seeds" >"$log" 2>&1 || rc=$?
  grep -E '^#[0-9]+ +DONE|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log" || true
  if [ "$rc" -ne 0 ]; then
    tail -n 80 "$log"
    echo "FAIL: the ${what} stopped (exit $rc); the input is in build/fuzz/${prefix}crash-*"
    exit 1
  fi
}
run_fuzzer "fuzzer" kelvor_fuzz "$FUZZ_SECONDS" fuzz/corpus ""
run_fuzzer "point-array fuzzer" arrays_fuzz "${KELVOR_ARRAYS_FUZZ_SECONDS:-20}" fuzz/corpus-arrays arrays-

ci_lap "reliability checks passed"
