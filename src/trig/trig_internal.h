// The pieces of the library's trigonometry (trig.h), for the scalar functions and for other
// evaluation orders (batched forms).
//
// The results are the correctly rounded doubles, which are unique: any evaluation that is
// right gives the same bits. The scalar sin and cos of a finite x, |x| >= 2^-27, run these
// steps, and a batched form can run the same ones lane by lane (same tables, coefficients and
// bounds), taking step 4 for a lane whose test fails:
//   1. ReduceFast(x): x = quadrant * pi/2 + (hi + lo) + e, |hi| <= 0.7854, |lo| <= ulp(hi)/2,
//      |e| <= abs_err + kReduceRelErr * |hi|.
//   2. EvalSinCosFast(hi, lo, quadrant): sin x and cos x from quadrant * pi/2 + hi + lo as
//      unnormalized double-doubles, within kSinRelErr or kCosRelErr of the exact value,
//      relative (sin x has the sine's bound in even quadrants and the cosine's in odd ones,
//      cos x the other).
//   3. RoundChecked(v, kErr * |v.hi| + abs_err): the nearest double to v.hi + v.lo, and true
//      when every real within the error of it rounds to that same double, which is then the
//      correctly rounded result.
//   4. Where step 3 fails: SinCosAccurate(x), which is always correct.
// Steps 1 to 3 use the tables of trig_tables.inc and the coefficients below; steps 2 and 3
// are written once (lanes::EvalSinCos, lanes::RoundSinCos in sincos_lanes.h) for the scalar
// and batched forms.
// tests/trig_paths_test.cpp checks the bounds of step 2 against MPFR (SinCos.FastPathStaysWithin...).
#ifndef KELVOR_SRC_TRIG_TRIG_INTERNAL_H
#define KELVOR_SRC_TRIG_TRIG_INTERNAL_H

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/bit_cast.h"
#include "trig/trig.h"
#include "trig/trig_tables.h"

#include "foundation/double_double.h"

namespace kelvor::detail {

// x = quadrant * pi/2 + (y.hi + y.lo) + e (mod 2 pi).
struct Reduced {
  DoubleDouble y;
  int quadrant;    // 0..3
  double abs_err;  // |e| <= abs_err + kReduceRelErr * |y.hi|
};
// The reductions' bounds: the relative part, shared (src/trig/proofs/bound_reduction.py:75,
// 2^-103.4 needed), and the absolute parts of the Cody-Waite reduction, times |k| (:76, 2^-120.4
// needed), and of the huge one (:77, 2^-105.3 needed), for the operations marked cody-waite
// (sincos_lanes.h) and huge-reduction in trig.cpp.
inline constexpr double kReduceRelErr = 0x1p-102;
inline constexpr double kCodyWaiteErr = 0x1p-120;
inline constexpr double kHugeReduceErr = 0x1p-104;

// For finite x with 2^-27 <= |x|: Cody-Waite below 2^20, the exact reduction beyond.
Reduced ReduceFast(double x);
// The exact reduction (Payne-Hanek), for finite |x| >= 2^20 (it is correct for any finite x).
Reduced ReduceHuge(double x);

// sin and cos of quadrant * pi/2 + y, y = hi + lo, |hi| <= 0.7854, |lo| <= ulp(hi)/2,
// 2^-1000 <= |hi| or hi == 0. Each result is an unnormalized pair: |lo| <= 2^-20.9 |hi|.
template <class L>
struct SinCosPairs {
  DD<L> sin;
  DD<L> cos;
};
using SinCosDD = SinCosPairs<double>;
SinCosDD EvalSinCosFast(double hi, double lo, int quadrant);
// Relative error bounds of EvalSinCosFast, with the reduction's relative part and the
// rounding test's own rounding: derived table row by table row by Gappa on the operations
// marked sincos-row, sincos-small-angle, sincos-quadrant and sincos-eval (sincos_lanes.h),
// src/trig/proofs/bound_sincos_fast.py:184 (sine, 2^-70.73 needed) and :185 (cosine,
// 2^-71.77), against the 2^-69.75 and 2^-71 used. (The prose at lanes::EvalSinCos and its
// steps sketches where the error comes from; the script is the proof.)
inline constexpr double kSinRelErr = 0x1.3p-70;
inline constexpr double kCosRelErr = 0x1p-71;

// Tan's rounding test takes (kSinRelErr + kCosRelErr + kTanQuotientErr) kTanMargin |t| and
// the reduction's error times kTanMargin (1 + t^2): the double-double quotient's own error and
// the second-order terms of combining the sine's and the cosine's errors, derived at
// src/trig/proofs/bound_tan.py:44 and :46 (the operations marked tan-quotient in trig_scalar.h).
inline constexpr double kTanQuotientErr = 0x1p-99;
inline constexpr double kTanMargin = 0x1.00068db8bac71p+0;  // 1.0001 rounded

// The relative half-widths of the float enclosures, SinCosBrackets' (its ends v (1 -+ w)) and
// Atan2OfFloatsBracket's (v -+ w |v|), from plain double evaluations: derived table row by
// table row by Gappa, src/trig/proofs/bound_sincos_brackets.py:120 (2^-49.61 needed) and
// bound_atan2_bracket.py:101 (2^-49.81 needed), against the 2^-48 used.
inline constexpr double kSinCosBracketWidth = 0x1p-48;
inline constexpr double kAtan2BracketWidth = 0x1p-48;

// Relative error bound of atan2's fast path, with the rounding test's own rounding: derived
// table row by table row and case by case by Gappa on the operations marked atan2-eval in
// atan2.cpp, src/trig/proofs/bound_atan2.py:138 (2^-69.53 needed), against the 2^-68.91 used.
inline constexpr double kAtanRelErr = 0x1.1p-69;

// The fast path's constants. Taylor coefficients, rounded to nearest (each within 2^-54
// relative of 1/n!): with the table's step of 1/512 the reduced |z| is at most 2^-10, where the
// truncation of sin after z^7 is below z^9/9! < 2^-98 |z| and that of cos after z^6 below
// z^8/8! < 2^-95.
inline constexpr double kS3 = -1.0 / 6.0;
inline constexpr double kS5 = 1.0 / 120.0;
inline constexpr double kS7 = -1.0 / 5040.0;
inline constexpr double kC4 = 1.0 / 24.0;
inline constexpr double kC6 = -1.0 / 720.0;
inline constexpr double kTwoOverPiD = 0x1.45f306dc9c883p-1;  // 2/pi rounded
// For |v| < 2^51, rounded to nearest, v + 1.5 * 2^52 lies in [2^52, 2^53), where the doubles
// are the integers: it is 1.5 * 2^52 + n for n the integer nearest to v, n is in the low bits of
// its significand (two's complement for n < 0), and subtracting 1.5 * 2^52 gives n exactly.
inline constexpr double kRoundInteger = 0x1.8p52;
inline constexpr double kCodyWaiteLimit = 1048576.0;  // 2^20: |k| < 2^20, k * kHalfPi1..2 exact
inline constexpr std::uint64_t kSignBit = 1ULL << 63;

// sin, cos and tan of a NaN or an infinity (r is one of them). A NaN argument comes back with
// its sign and payload, quieted, as the arithmetic of x86 and ARM returns it; an infinity
// gives 0xfff8000000000000 (the invalid operation's NaN on x86, which ARM makes positive): bits
// set here rather than left to the processor, so that they are the same everywhere.
inline double NotFiniteResult(double r) {
  constexpr std::uint64_t kQuiet = 1ULL << 51, kInvalidNaN = 0xfff8000000000000ULL;
  const std::uint64_t w = BitCast<std::uint64_t>(r);
  return BitCast<double>(r != r ? w | kQuiet : kInvalidNaN);
}

// Called with the pair and the error bound of each scalar rounding test once set. The library
// never sets it (a relaxed load and a branch that is never taken); RoundingTests sets it.
extern std::atomic<void (*)(DoubleDouble v, double err)> rounding_test_hook;

[[gnu::always_inline]] inline void LogRoundingTest(DoubleDouble v, double err) {
  if (void (*hook)(DoubleDouble, double) = rounding_test_hook.load(std::memory_order_relaxed)) hook(v, err);
}

// The nearest double to v.hi + v.lo; false when the interval of half-width err around it holds
// a rounding boundary (then *out is left alone). err must bound the distance of v.hi + v.lo to
// the exact value plus 2^-53 (|v.lo| + err) (2^-73.9 |v.hi| when |v.lo| <= 2^-20.9 |v.hi|).
inline bool RoundChecked(DoubleDouble v, double err, double* out) {
  LogRoundingTest(v, err);
  const double r = v.hi + v.lo;
  // Rounding is monotone: when both ends of the interval round to r, everything between does.
  // Each end is off by at most 2^-53 (|v.lo| + err) from the exact end.
  if (v.hi + (v.lo - err) != r || v.hi + (v.lo + err) != r) return false;
  *out = r;
  return true;
}

// The accurate paths: correct for every finite argument (trig_accurate.cpp, atan2_accurate.cpp).
SinCosResult SinCosAccurate(double x);  // 2^-27 <= |x|
double TanAccurate(double x);           // 2^-27 <= |x|
double Atan2Accurate(double y, double x);  // finite, nonzero y and x

// Called on entry to each accurate path once set. The library never sets it (a null pointer
// read and a branch beside a path of thousands of operations); AccurateCalls sets it.
extern std::atomic<void (*)()> accurate_path_hook;
void CountAccurateCall();  // each accurate path's first step

// The calls of the accurate paths made on this thread since the first call of AccurateCalls
// in the process, for the tests that measure the fast paths' share. Nothing in the library
// calls it, so the counter exists only in a program that does.
inline unsigned long long& AccurateCalls() {
  thread_local unsigned long long calls = 0;
  static const bool hooked = [] {
    accurate_path_hook.store([] { ++AccurateCalls(); }, std::memory_order_relaxed);
    return true;
  }();
  static_cast<void>(hooked);
  return calls;
}

// The pairs and error bounds of the first four rounding tests on this thread since count was
// last cleared, in the order they ran (SinCos: the sine's, then the cosine's), so that a test
// can hold each bound a fast path hands the rounding test to the exact error of its pair. As
// with AccurateCalls, the log exists only in a program that calls this.
struct RoundingTestLog {
  struct Entry {
    DoubleDouble v;
    double err;
  };
  Entry entries[4];
  int count;
};
inline RoundingTestLog& RoundingTests() {
  thread_local RoundingTestLog log{};
  static const bool hooked = [] {
    rounding_test_hook.store(
        [](DoubleDouble v, double err) {
          if (RoundingTestLog& l = RoundingTests(); l.count < 4) l.entries[l.count++] = {v, err};
        },
        std::memory_order_relaxed);
    return true;
  }();
  static_cast<void>(hooked);
  return log;
}

// Bits [i, i + 32) of a bit string kept in 64-bit words, bit 0 of words[0] its most significant
// (the digits of 2/pi in trig_tables.inc), as an integer; bits past the end read as 0.
template <std::size_t N>
std::uint32_t BitWindow(const std::uint64_t (&words)[N], int i) {
  const int w = i / 64, o = i % 64;
  const std::uint64_t hi = words[w];
  const std::uint64_t lo = w + 1 < static_cast<int>(N) ? words[w + 1] : 0;
  const std::uint64_t v = o == 0 ? hi : (hi << o) | (lo >> (64 - o));
  return static_cast<std::uint32_t>(v >> 32);
}

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_TRIG_TRIG_INTERNAL_H
