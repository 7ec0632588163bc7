// The fast path of a part's lower edge: the minimum's value in double (then double-double) with
// a proven error bound, and a rounding test that decides the float below it or hands over to the
// exact decision (exact_minimum.cpp).
//
// Notation: q0..q3 the part's control coordinates, D(t) = A t^2 + 2B t + C a third of the
// derivative, Δ = B^2 - AC, t* the root where the minimum lies (A t* + B = √Δ), u = 2^-53.
//
// 1. Exact coefficients. Every q_i is a multiple of 2^k (k the least exponent of a unit in the
//    last place among them) and below 2^(k+48) in magnitude when the spread test passes; then
//    A, B, C, 3B, 3C and every partial sum are multiples of 2^k below 2^(k+53), so double holds
//    them exactly, and Δ (in units of 2^2k, below 2^103) is exact in 128-bit integer arithmetic.
// 2. Any root t of double precision (the stable form of the quadratic formula). With h = t - t*
//    and d = D(t) = 2√Δ h + A h^2: where A t + B = √Δ + A h > 0, h is the root of that quadratic
//    nearer zero, h = d / (√Δ + √(Δ + A d)), so |h| <= |d| / √Δ =: H (bound on t* - t).
// 3. The value: cubic(t) - cubic(t*) = 3√Δ h^2 + A h^3 = h^2 (3√Δ + A h), which lies in
//    [0, H^2 (3√Δ + |A| H)] =: [0, R] under the same sign condition. So the minimum is in
//    [V - R, V] for V the exact value at t.
// 4. V first by plain Horner in double: |fl(V) - V| <= γ_6 * Σ|coefficients| (degree 3,
//    |t| <= 1), and γ_6 = 6u / (1 - 6u) < 2^-50.4. Where the rounding test below cannot decide
//    on that, V again by the compensated Horner scheme (error-free products and sums): the
//    double-double h + c satisfies |h + c - V| <= γ_6^2 * Σ|coefficients| (Graillat, Langlois
//    and Louvet), and γ_6^2 < 2^-100; 2^-1000 more covers products that lose bits to underflow.
// 5. The rounding test: a float g is surely at most the minimum when (h - g) + (c - E) >= 0
//    and the next float surely above it when (h - g') + (c + E') < 0, with h - g exact
//    (Sterbenz: g within a float of h, both normal) and the offsets widened by their own
//    rounding. A sum of two doubles has the sign of its exact value, so the tests are proofs.
//    Where neither value decides, the exact decision does (exact_minimum.cpp).
// Every computed bound is a sum or product of a few non-negative terms, each widened by a
// factor (1 + 2^-50) (or 2^-49, 2^-48) or a term 2^-51|x| that covers its own rounding errors;
// proofs/error_bounds.sollya checks each of these margins (ctest Bounds.ErrorBoundMargins).
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "bounds/part_minimum.h"
#include "bounds/wide.h"
#include "foundation/double_double.h"
#include "foundation/numeric.h"

namespace kelvor::detail {

#ifdef KELVOR_BOUNDS_COUNT_PATHS
BoundsPathCounts& PathCounts() {
  static BoundsPathCounts counts;
  return counts;
}
#endif

namespace {

constexpr double kWiden = 1 + 0x1p-50;

double Abs(double v) { return v < 0 ? -v : v; }

// The float after or before v (v finite); the step from the largest float gives infinity, the
// step below +0 the negative least subnormal.
float NextUp(float v) {
  const std::uint32_t w = FloatBits(v);
  if (w == 0x80000000u) return FloatFromBits(1u);
  return FloatFromBits((w >> 31) != 0 ? w - 1 : w + 1);
}
float NextDown(float v) {
  const std::uint32_t w = FloatBits(v);
  if (w == 0) return FloatFromBits(0x80000001u);
  return FloatFromBits((w >> 31) != 0 ? w + 1 : w - 1);
}

// The largest float at most v, for |v| <= the largest float.
float FloorToFloat(double v) {
  const float f = RoundToFloat(v);
  return double(f) <= v ? f : NextDown(f);
}

// The rounding test. The value lies in [h + off_low, h + off_high]; finds the float g with
// g <= value < next(g), where the bounds prove it. h - g is exact (Sterbenz: g is within a
// float of h and both are normal), and a sum of two doubles has the sign of its exact value,
// so each comparison is a proof.
bool DecideFloor(double h, double off_low, double off_high, float& out) {
  const double mag = Abs(h);
  if (!(mag >= 0x1p-125 && mag <= 0x1.fffffep127)) return false;
  const float f = FloorToFloat(h);
  for (const float g : {f, NextDown(f), NextUp(f)}) {
    const bool at_least = (h - double(g)) + off_low >= 0;
    const bool next_above = (h - double(NextUp(g))) + off_high < 0;
    if (at_least && next_above) {
      out = g;
      return true;
    }
  }
  return false;
}

// Δ = b^2 - a c for |a|, |b|, |c| < 2^51, exactly, as 128 bits: true where it is positive.
bool PositiveDelta(std::int64_t a, std::int64_t b, std::int64_t c, Wide& delta) {
  auto mag = [](std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  };
  const Wide bb = MulWide(mag(b), mag(b)), ac = MulWide(mag(a), mag(c));
  if ((a < 0) != (c < 0) && a != 0 && c != 0) {  // a c < 0: Δ = b^2 + |a c|
    delta.lo = bb.lo + ac.lo;
    delta.hi = bb.hi + ac.hi + (delta.lo < bb.lo ? 1 : 0);
    return true;
  }
  if (bb.hi < ac.hi || (bb.hi == ac.hi && bb.lo <= ac.lo)) return false;  // b^2 <= a c
  delta.lo = bb.lo - ac.lo;
  delta.hi = bb.hi - ac.hi - (bb.lo < ac.lo ? 1 : 0);
  return true;
}

// Spread: all four below 2^(k+48), k their least unit exponent, which for exponent fields
// is: the greatest field at most 24 above the least (a subnormal counts as field 1, zeros
// are multiples of every unit and left out). hi_field is 0 where all four are zero.
struct Fields {
  std::uint32_t lo, hi;
};
Fields ExponentFields(float q0, float q1, float q2, float q3) {
  std::uint32_t lo_field = 255, hi_field = 0;
  for (const float q : {q0, q1, q2, q3}) {
    const std::uint32_t w = FloatBits(q) & 0x7FFFFFFFu;
    if (w == 0) continue;
    const std::uint32_t field = w >> 23 != 0 ? w >> 23 : 1;
    lo_field = field < lo_field ? field : lo_field;
    hi_field = field > hi_field ? field : hi_field;
  }
  return Fields{lo_field, hi_field};
}

// A part whose coordinates spread too far for exact coefficients in double: the exact decision
// alone. A rough estimate (any value will do) orders its search.
float WideSpreadLowerEdge(float q0, float q1, float q2, float q3, double a, double b, double c) {
  KELVOR_COUNT(exact);
  KELVOR_COUNT(wide);
  const double disc = b * b - a * c;
  const double t = a != 0 ? (std::sqrt(disc > 0 ? disc : 0) - b) / a : -c / (2 * b);
  const double est = ((a * t + 3 * b) * t + 3 * c) * t + double(q0);
  return ExactLowerEdge(q0, q1, q2, q3, est);
}

// √Δ in real units from Δ in units of 2^2k, exactly; false where D has no sign change that
// makes a minimum.
bool RootOfDelta(double a, double b, double c, int k, double& root) {
  const double unit = PowerOfTwo(-k);  // 2^-k: exact scaling of the coefficients to integers
  const std::int64_t ia = static_cast<std::int64_t>(a * unit);
  const std::int64_t ib = static_cast<std::int64_t>(b * unit);
  const std::int64_t ic = static_cast<std::int64_t>(c * unit);
  Wide delta;
  if (!PositiveDelta(ia, ib, ic, delta)) return false;  // D keeps its sign: monotone
  if (ia == 0 && ib < 0) return false;  // D linear and falling: a maximum, not a minimum
  // √Δ in real units: the integer in double (relative error below 2.01u), the root and the
  // scaling back (exact) give below 2.1u in all; sqrt is the IEEE operation (one instruction).
  const double delta_d = double(delta.hi) * 0x1p64 + double(delta.lo);  // hi < 2^39: exact
  root = std::sqrt(delta_d) * PowerOfTwo(k);
  return true;
}

// The minimum's root by the stable form: no cancellation between -B and √Δ. Any t will do
// (its error is bounded afterwards), so its root comes from Δ in plain double, which does not
// wait for the exact integer; where that Δ cancels, t is poor and the bounds say so.
double StableRoot(double a, double b, double c) {
  const double disc = b * b - a * c;
  const double root_t = std::sqrt(disc > 0 ? disc : 0);
  if (a == 0) return -c / (2.0 * b);
  if (b <= 0) return (root_t - b) * (1.0 / a);
  return c / -(b + root_t);
}

// The rounding tests on the minimum, for t within H (big_h) of t* and both inside (0, 1): first
// on the plain Horner value at t (estimate), then on the compensated one. True with the float
// in g where either decides.
bool DecideValue(double a, double b, double c, double p0, double t, double big_h, double root_hi,
                 double estimate, float& g) {
  const double coef_sum = ((Abs(p0) + 3.0 * Abs(c)) + (3.0 * Abs(b) + Abs(a))) * kWiden;
  const double r = big_h * big_h * (3.0 * root_hi + Abs(a) * big_h) * (1 + 0x1p-48);
  // First the plain Horner value: its error is at most γ_6 Σ|coefficients| < 2^-50 of that
  // sum, which decides all but a few in 10^6 of the ordinary parts. (Products
  // that underflow add at most a few 2^-1074; Σ|coefficients| >= 2^-149, so the slack
  // between γ_6 and 2^-50 covers them.)
  const double eps1 = 0x1p-50 * coef_sum;
  if (DecideFloor(estimate, -((eps1 + r) * kWiden), eps1 * kWiden, g)) {
    KELVOR_COUNT(fast);
    return true;
  }
  // V = cubic(t) = ((A t + 3B) t + 3C) t + q0 as h + c, compensated.
  double h = a, corr = 0;
  for (const double coef : {3.0 * b, 3.0 * c, p0}) {
    // Dekker's product and Knuth's sum: each pair is exactly the product, the sum (barring
    // underflow, which the 2^-1000 below covers).
    const DoubleDouble prod = TwoProduct(h, t);
    const DoubleDouble sum = TwoSum(prod.hi, coef);
    h = sum.hi;
    corr = corr * t + (prod.lo + sum.lo);
  }
  const double eps = 0x1p-100 * coef_sum + 0x1p-1000;
  const double e_low = (eps + r) * kWiden, e_high = eps;
  const double off_low = (corr - e_low) - 0x1p-51 * (Abs(corr) + e_low);
  const double off_high = (corr + e_high) + 0x1p-51 * (Abs(corr) + e_high);
  if (DecideFloor(h, off_low, off_high, g)) {
    KELVOR_COUNT(fast);
    KELVOR_COUNT(compensated);
    return true;
  }
  return false;
}

}  // namespace

float PartLowerEdge(float q0, float q1, float q2, float q3) {
  const Fields fields = ExponentFields(q0, q1, q2, q3);
  if (fields.hi == 0) return kNoMinimum;  // all four zero
  const int k = static_cast<int>(fields.lo) - 150;
  const double p0 = q0, p1 = q1, p2 = q2, p3 = q3;
  const double c = p1 - p0;                   // exact under the spread test
  const double b = (p2 - p1) - c;
  const double a = (p3 - p0) - 3.0 * (p2 - p1);
  if (fields.hi - fields.lo > 24) return WideSpreadLowerEdge(q0, q1, q2, q3, a, b, c);
  double root;
  if (!RootOfDelta(a, b, c, k, root)) return kNoMinimum;
  const double root_lo = root * (1 - 0x1p-50), root_hi = root * kWiden;
  // 1 / root_lo, its rounding covered by the factor of H below; off the path of t.
  const double inv_root = 1.0 / root_lo;

  const double t = StableRoot(a, b, c);
  const double at = Abs(t);
  const double d = (a * t + 2.0 * b) * t + c;
  const double d_mag = Abs(d) + 0x1p-50 * ((Abs(a) * at + 2.0 * Abs(b)) * at + Abs(c));
  const double w = a * t + b;
  const bool certified = w > 0x1p-50 * (Abs(a) * at + Abs(b));  // √Δ + A h > 0
  const double big_h = d_mag * inv_root * (1 + 0x1p-49);          // |t* - t| <= H
  const double estimate = ((a * t + 3.0 * b) * t + 3.0 * c) * t + p0;  // orders an exact search
  if (certified) {
    if (t + big_h < 0 || t - big_h > 1) return kNoMinimum;  // t* outside [0, 1]
    float g;
    if (t - big_h > 0 && t + big_h < 1 && DecideValue(a, b, c, p0, t, big_h, root_hi, estimate, g)) {
      return g;
    }
  }
  KELVOR_COUNT(exact);
  KELVOR_COUNT(undecided);
  return ExactLowerEdge(q0, q1, q2, q3, estimate);
}

}  // namespace kelvor::detail
