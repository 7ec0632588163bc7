// The exact decision for the lower edge of a part: sign tests on integers, no rounding.
//
// Every finite float is an integer multiple of 2^-149, so with P_i = q_i * 2^149 the part's
// coordinate is the cubic with Bernstein coefficients P_0..P_3 (integers below 2^277). Its
// derivative is 3 D(t) with D(t) = A t^2 + 2B t + C,
//   A = P3 - 3 P2 + 3 P1 - P0,  B = P2 - 2 P1 + P0,  C = P1 - P0,
// and Δ = B^2 - A C. A local minimum exists only for Δ > 0, at the root where D turns from
// negative to positive: A t + B = +√Δ, t* = (-B + √Δ) / A (t* = -C / 2B when A = 0, B > 0).
//
// Whether a float g is at most the minimum is the sign of Q(t*) for Q = cubic - g, whose
// constant coefficient is c0 = P0 - G. Dividing Q by D leaves the remainder
//   Q(t) mod D(t) = (-2Δ t + A c0 - B C) / A,
// so at t* (after multiplying by A^2 > 0) the sign of Q(t*) is that of u - 2Δ√Δ with
//   u = 2ΔB + A^2 c0 - ABC,
// which is >= 0 exactly when u > 0 and u^2 >= 4Δ^3. With A = 0 it is the sign of 4B c0 - 3C^2.
// Sizes: A < 2^280, Δ < 2^559, u < 2^841, u^2 < 2^1682: within BigInt's 1920 bits.
#include <cstdint>

#include "bounds/big_int.h"
#include "bounds/part_minimum.h"
#include "foundation/numeric.h"

namespace kelvor::detail {

namespace {

// q * 2^149 as an integer: the significand shifted by the exponent above the least subnormal.
BigInt Scaled(float q) {
  const std::uint32_t w = FloatBits(q);
  const int field = static_cast<int>((w >> 23) & 0xFFu);
  std::int64_t m = w & 0x7FFFFFu;
  int shift = 0;
  if (field != 0) {
    m |= 0x800000;
    shift = field - 1;  // value m * 2^(field - 150) = (m << (field - 1)) * 2^-149
  }
  return BigInt::Shifted((w >> 31) != 0 ? -m : m, shift);
}

// sqrt(d) > x, for d > 0.
bool RootAbove(const BigInt& d, const BigInt& x) { return x.Sign() < 0 || Compare(x * x, d) < 0; }
// sqrt(d) < x, for d > 0.
bool RootBelow(const BigInt& d, const BigInt& x) { return x.Sign() > 0 && Compare(x * x, d) > 0; }

class ExactPart {
 public:
  ExactPart(float q0, float q1, float q2, float q3)
      : ExactPart(Scaled(q0), Scaled(q1), Scaled(q2), Scaled(q3)) {}

  // A local minimum with t* strictly inside (0, 1).
  bool HasInteriorMinimum() const {
    if (delta_.Sign() <= 0) return false;  // no sign change of D: monotone
    const int sa = a_.Sign();
    if (sa == 0) {  // D linear: a minimum when it rises, at -C / 2B
      return b_.Sign() > 0 && c_.Sign() < 0 && (c_ + b_.Times(2)).Sign() > 0;
    }
    const BigInt apb = a_ + b_;
    if (sa > 0) return RootAbove(delta_, b_) && RootBelow(delta_, apb);  // 0 < -B + √Δ < A
    return RootBelow(delta_, b_) && RootAbove(delta_, apb);              // A < -B + √Δ < 0
  }

  // The terms of MinimumAtLeast's test that do not depend on g, formed once for the part's
  // search: u = u0 + A^2 c0 against 4 Δ^3 (u0 = 2ΔB - ABC), or for A = 0 the sign of
  // 4B c0 - 3C^2.
  void PrepareTests() {
    if (a_.Sign() == 0) {
      b4_ = b_.Times(4);
      c2x3_ = c_ * c_.Times(3);
      return;
    }
    u0_ = (delta_ * b_).Times(2) - a_ * b_ * c_;
    a2_ = a_ * a_;
    delta3x4_ = (delta_ * delta_ * delta_).Times(4);
  }

  // g <= the value at the interior minimum (HasInteriorMinimum() holds, PrepareTests() ran).
  bool MinimumAtLeast(float g) const {
    KELVOR_COUNT(exact_tests);
    const BigInt c0 = p0_ - Scaled(g);
    if (a_.Sign() == 0) return (b4_ * c0 - c2x3_).Sign() >= 0;
    const BigInt u = u0_ + a2_ * c0;
    if (u.Sign() <= 0) return false;
    return Compare(u * u, delta3x4_) >= 0;
  }

 private:
  ExactPart(const BigInt& p0, const BigInt& p1, const BigInt& p2, const BigInt& p3)
      : p0_(p0),
        a_(p3 - p2.Times(3) + p1.Times(3) - p0),
        b_(p2 - p1.Times(2) + p0),
        c_(p1 - p0),
        delta_(b_ * b_ - a_ * c_) {}

  BigInt p0_, a_, b_, c_, delta_;
  BigInt b4_, c2x3_, u0_, a2_, delta3x4_;  // PrepareTests
};

// Floats in their order as unsigned words: -max .. -0, +0 .. +max map to increasing keys.
std::uint32_t Key(float v) {
  const std::uint32_t w = FloatBits(v);
  return (w >> 31) != 0 ? ~w : w | 0x80000000u;
}
float FromKey(std::uint32_t k) { return FloatFromBits((k >> 31) != 0 ? k & 0x7FFFFFFFu : ~k); }

float Min(float a, float b) { return b < a ? b : a; }

}  // namespace

float ExactLowerEdge(float q0, float q1, float q2, float q3, double estimate) {
  ExactPart part(q0, q1, q2, q3);
  if (!part.HasInteriorMinimum()) return kNoMinimum;
  part.PrepareTests();
  // The curve lies in the hull of its control coordinates, so the least of them is at most the
  // minimum; the lesser end caps what the minimum can change.
  const float cap = Min(q0, q3);
  if (part.MinimumAtLeast(cap)) return kNoMinimum;
  std::uint32_t lo = Key(Min(Min(q0, q1), Min(q2, q3)));  // MinimumAtLeast holds here
  std::uint32_t hi = Key(cap);                            // and fails here
  // First the float at or below the estimate and its neighbour: where the estimate is good,
  // two tests settle it. A NaN or far estimate only costs the bisection below.
  if (estimate >= -0x1.fffffep127 && estimate <= 0x1.fffffep127) {  // false for NaN
    const float near = RoundToFloat(estimate);  // finite: the range test holds
    const std::uint32_t k = Key(near);
    if (k > lo && k < hi) {
      if (part.MinimumAtLeast(near)) {
        lo = k;
        if (lo + 1 < hi && !part.MinimumAtLeast(FromKey(lo + 1))) hi = lo + 1;
      } else {
        hi = k;
        if (hi - 1 > lo && part.MinimumAtLeast(FromKey(hi - 1))) lo = hi - 1;
      }
    }
  }
  while (hi - lo > 1) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (part.MinimumAtLeast(FromKey(mid))) lo = mid;
    else hi = mid;
  }
  return FromKey(lo);
}

}  // namespace kelvor::detail
