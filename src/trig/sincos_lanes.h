// The fast path of sin and cos, written once over a lane type: the Cody-Waite reduction, the
// evaluation from the table and the rounding tests, for the scalar functions (trig_scalar.h)
// and the batched forms (trig_batch_kernel.h).
#ifndef KELVOR_SRC_TRIG_SINCOS_LANES_H
#define KELVOR_SRC_TRIG_SINCOS_LANES_H

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/bit_cast.h"
#include "foundation/double_double.h"
#include "trig/trig_internal.h"
#include "trig/trig_tables.h"

namespace kelvor::detail {

// ---- The fast path of sin and cos, once for every lane type ---------------------------------
// Written once over a lane type L: double is the one-lane case (SinCos and Tan in trig.cpp),
// and the batched forms instantiate it with their groups of lanes (trig_batch_kernel.h), so
// that every lane runs the same IEEE operations in the same order as the scalar path and gets
// the same bits. An L has +, - and * on each lane, rounding as double does, is made from a
// double (the same value in every lane), and comes with these operations, which only move bits:
//   AsWords(v) and FromWords(w): the lanes' bit patterns as unsigned 64-bit integers
//     (Words<L>: std::uint64_t for double), which have &, |, ^, ~, << by a constant, == and a
//     conversion from std::uint64_t;
//   Abs(v), CopySign(m, s) (|m| with the sign of s); a < b and a == b, each lane's truth as a Mask<L> (bool for double), with &, and
//     Select(m, a, b): a where m holds, b elsewhere;
//   TableRow(ti): the low bits of 1.5 * 2^52 + i, the table row i of each lane (at most 403,
//     which lanes that may hold more, of results no one uses, ensure);
//   SinCosRow(row, col): kSinCosTable[row][col] and [col + 1] of each lane, as a pair.
namespace lanes {

[[gnu::always_inline]] inline std::uint64_t AsWords(double v) { return BitCast<std::uint64_t>(v); }
[[gnu::always_inline]] inline double FromWords(std::uint64_t w) { return BitCast<double>(w); }
[[gnu::always_inline]] inline double Abs(double v) { return std::fabs(v); }  // an and-mask
// |m| with the sign of s: two masks and an or, in the registers of doubles.
[[gnu::always_inline]] inline double CopySign(double m, double s) { return std::copysign(m, s); }
[[gnu::always_inline]] inline double Select(bool m, double a, double b) { return m ? a : b; }
// The row of ti = 1.5 * 2^52 + i (EvalSinCos): the low bits of its significand.
[[gnu::always_inline]] inline std::uint64_t TableRow(double ti) { return AsWords(ti) & 0x1FFu; }
[[gnu::always_inline]] inline DoubleDouble SinCosRow(std::uint64_t row, std::uint64_t col) {
  return DoubleDouble{kSinCosTable[row][col], kSinCosTable[row][col + 1]};
}

template <class L>
using Words = decltype(AsWords(std::declval<L>()));
template <class L>
using Mask = decltype(std::declval<L>() == std::declval<L>());

// v with its sign bit flipped where sign (a word of kSignBit or 0) has it: exact.
template <class L>
[[gnu::always_inline]] inline L FlipSign(L v, Words<L> sign) {
  return FromWords(AsWords(v) ^ sign);
}

// x = quadrant * pi/2 + y + e: the reduction's result, the quadrant in the low two bits of a
// word of each lane.
template <class L>
struct Reduction {
  DD<L> y;
  Words<L> quadrant;
  L abs_err;  // |e| <= abs_err + kReduceRelErr * |y.hi|
};

// Cody-Waite: y = x - k (P1 + P2 + P3) for kr = 1.5 * 2^52 + k, k an integer with |k| < 2^20
// and |x - k pi/2| <= pi/4 + 2^-32 (CodyWaite below; k = 0 leaves y = x exactly). k P1 and
// k P2 are exact (20 + 33 bits); x - k P1 is exact by Sterbenz's lemma (x and k P1 within a
// factor 2 for k != 0); the TwoSums are exact. |k P3| <= 2^-48.7, so k P3 rounds within
// 2^-121.7 |k|, s.lo - k P3 within 2^-106 |y| + 2^-121.7 |k|, and pi/2 beyond the three parts
// (1.0086e-37 < 2^-122.5) times k stays below 2^-122.5 |k|: |e| <= 2^-106 |y| + 2^-120.3 |k|,
// below the 2^-120 |k| given. The quadrant is k mod 4, the low bits of kr's significand.
template <class L>
[[gnu::always_inline]] inline Reduction<L> CodyWaiteFrom(L x, L kr) {
  // proof: begin cody-waite
  const L k = kr - kRoundInteger;  // exact
  const L t1 = x - k * kHalfPi1;
  const DD<L> s = TwoSum(t1, -(k * kHalfPi2));
  const L lo = s.lo - k * kHalfPi3;
  return Reduction<L>{TwoSum(s.hi, lo), AsWords(kr) & 3u, Abs(k) * kCodyWaiteErr};
  // proof: end cody-waite
}

// k = round(x * 2/pi) (x * 2/pi rounded, then to the nearest integer: |x| < 2^20 keeps it
// below 2^51 and |y| at most pi/4 + 2^-32). Rounded otherwise than to nearest, k may be
// off by one and |y| up to pi/2: callers check |y.hi| <= 0.7854, which EvalSinCos needs.
template <class L>
[[gnu::always_inline]] inline Reduction<L> CodyWaite(L x) {
  return CodyWaiteFrom(x, x * kTwoOverPiD + kRoundInteger);
}

// yh as a table row and the rest: yh = +-i/512 + z, the sign that of yh. Exact because:
//   * |yh| * 512 is exact (a power of two; |yh| <= 0.7854 and yh = 0 or |yh| >= 2^-1000);
//   * the sum with 1.5 * 2^52 rounds it to the nearest integer i (kRoundInteger), i <= 403,
//     and ti - 1.5 * 2^52 = i exactly;
//   * |z| <= 2^-10, and for i >= 1 |yh| and i/512 are within a factor 2 of each other
//     ((i - 1/2)/512 <= |yh| <= (i + 1/2)/512), so yh -+ i/512 is exact (Sterbenz).
// The nearest row is what the bounds assume; adding 1/2 and truncating is not the same (for
// |yh| * 512 = 1/2 - 2^-54 the sum rounds up to 1 and takes row 1).
// In another rounding mode the sum rounds v up or down, so i <= 403 and z is exact all the
// same, except for v < 1/2 rounded up to 1: such a v (row 0 to nearest) goes in as 0.
template <class L>
struct TableOffset {
  Words<L> row;       // i
  Words<L> negative;  // yh's sign bit
  L z;
};

template <class L>
[[gnu::always_inline]] inline TableOffset<L> NearestRow(L yh) {
  // proof: begin sincos-row
  const L v = Abs(yh) * 512.0;
  const L ti = Select(v < 0.5, L(0.0), v) + kRoundInteger;
  // i/512 takes yh's sign by CopySign: the same double as flipping the sign bit of +i/512 where
  // yh is negative (+0 included), without a trip through the integer registers (scalar case).
  const L z = yh - CopySign((ti - kRoundInteger) * 0x1p-9, yh);
  return TableOffset<L>{TableRow(ti), AsWords(yh) & kSignBit, z};
  // proof: end sincos-row
}

// sin t and cos t for t = z + yl (|z| <= 2^-10, |yl| <= 2^-53 |yh|) by short polynomials, as
// sin t = z + st and cos t = 1 + hc, with z in halves for the exact products that follow.
template <class L>
struct SmallAngle {
  DD<L> zs;  // z = zs.hi + zs.lo, 26 significant bits each
  L st;      // sin t - z
  L hc;      // cos t - 1
};

template <class L>
[[gnu::always_inline]] inline SmallAngle<L> EvalSmallAngle(L z, L yl) {
  // proof: begin sincos-small-angle
  const L z2 = z * z, z4 = z2 * z2;  // z2 within 2^-53 z^2 <= 2^-73
  // ps = sin z - z: |ps| <= 2^-22.5 |z|, five roundings of 2^-53 on it (z2, z z2, the sum with
  // kS3, its product and kS3's own) plus the truncation: within 2^-73.2 |z|.
  const L ps = (z * z2) * ((kS3 + z2 * kS5) + z4 * kS7);
  // st = sin t - z = yl + ps - yl z^2/2, leaving out yl (sin z - z) and yl^2 (below 2^-100 |z|);
  // |st| <= 2^-32.5 (and <= 2^-22.5 |z|), rounded twice.
  const L st = (yl - yl * (0.5 * z2)) + ps;
  // cos t - 1 = h + cr: h = -z2/2 (exact halving; z2's rounding moves it by 2^-74),
  // cr = z^4/24 - z^6/720 - yl z, within 2^-95; |h| <= 2^-21, |cr| <= 2^-44.5. Their sum hc is
  // rounded: within 2^-74 beside the 2^-74 of z2.
  const L h = -0.5 * z2;
  const L cr = (z4 * kC4 + z4 * (z2 * kC6)) - yl * z;
  return SmallAngle<L>{Split(z), st, h + cr};
  // proof: end sincos-small-angle
}

// S' = sin(q pi/2 + a) and C' = cos(q pi/2 + a) for a = +-i/512 (the sign of yh): the table's
// S = sin |a| = S.hi + S.lo and C = cos |a| = C.hi + C.lo (within 2^-80), swapped in odd
// quadrants and with signs flipped (exact), so every quadrant runs the same operations. The
// hi parts have 26 significant bits, so their products with z's halves are exact. Row 0 is
// {0, 0, 1, 0}.
template <class L>
struct RotatedRow {
  DD<L> s;  // S'
  DD<L> c;  // C'
};

template <class L>
[[gnu::always_inline]] inline RotatedRow<L> RowInQuadrant(Words<L> row, Words<L> negative, Words<L> quadrant) {
  using W = Words<L>;
  // proof: begin sincos-quadrant
  // S' is +-S in even quadrants and +-C in odd ones (columns k, k + 1 of row i, k = 2 (q & 1)),
  // C' the other one. Their signs, as sign bits (q1 = bit 1 of q, odd = bit 0, neg = yh < 0):
  //   sin(q pi/2 + a): q1 ^ (neg & !odd)      cos(q pi/2 + a): q1 ^ (odd & !neg)
  // (q = 0: +sin a, cos a; q = 1: cos a, -sin a; q = 2: -sin a, -cos a; q = 3: -cos a, sin a).
  const W q1 = (quadrant << 62) & kSignBit, odd = quadrant << 63;
  const W sin_sign = q1 ^ (negative & ~odd), cos_sign = q1 ^ (odd & ~negative);
  const W k = (quadrant & 1u) << 1;
  const DD<L> srow = SinCosRow(row, k), crow = SinCosRow(row, k ^ 2u);
  return RotatedRow<L>{DD<L>{FlipSign(srow.hi, sin_sign), FlipSign(srow.lo, sin_sign)},
                       DD<L>{FlipSign(crow.hi, cos_sign), FlipSign(crow.lo, cos_sign)}};
  // proof: end sincos-quadrant
}

// x = q pi/2 + y, y = a + z + yl with a = +-i/512 from the table (NearestRow) and t = z + yl:
//   sin x = S' cos t + C' sin t,  cos x = C' cos t - S' sin t.
template <class L>
[[gnu::always_inline]] inline SinCosPairs<L> EvalSinCos(L yh, L yl, Words<L> quadrant) {
  const TableOffset<L> a = NearestRow(yh);
  const SmallAngle<L> t = EvalSmallAngle(a.z, yl);
  const RotatedRow<L> p = RowInQuadrant<L>(a.row, a.negative, quadrant);
  // proof: begin sincos-eval
  const L sh = p.s.hi, sl = p.s.lo, ch = p.c.hi, cl = p.c.lo, z = a.z, st = t.st, hc = t.hc;
  const DD<L> zs = t.zs;
  // S' and C' rounded to double (within 2^-53 of them), for the products with st and hc.
  const L sf = sh + sl, cf = ch + cl;
  SinCosPairs<L> r;
  // sin x = S' + C' z + C' st + S' (cos t - 1). In even quadrants this is +-sin y:
  // S' + C'.hi zs.hi is exact as a pair (|S'.hi| >= sin(1/512) > 2^-10 >= |C' z|, or S' = 0);
  // the low part adds its terms from the smallest up (below 2^-26 |S'| + 2^-26 |z|, then
  // C' st, then S' hc), so five errors are at the scale of S' (cos t - 1) (|S'| 2^-21): z2's,
  // hc's, sf's, sf hc's rounding and the last sum's, 2^-74 |S'| each. With |sin y| >= |S|/2,
  // >= |z| (1 - 2^-20) and >= 2^-10 when S != 0 those are 2^-70.7 |sin y|; then ps inside
  // C' st (2^-73.2 |sin y|), st's two roundings and C' st's (2^-85.5 or 2^-75.5 |z| each, so
  // 2^-75.5 |sin y| each), the earlier sums (2^-79), the table (2^-79) and the rest below
  // 2^-85: in all 2^-70.7 (1 + 2^-2.5 + 3 * 2^-4.8 + 2 * 2^-8.3 + 2^-14.3) < 2^-70.33 |sin y|.
  // In odd quadrants it is +-cos y, computed as below for cos x in even ones: |S'| = C >= 0.7
  // keeps the first sum exact, and the errors are those of the cosine.
  const DD<L> s = FastTwoSum(sh, ch * zs.hi);
  const L s_small = (s.lo + ch * zs.lo) + (sl + cl * z);
  r.sin = DD<L>{s.hi, (s_small + cf * st) + sf * hc};
  // cos x = C' - S' z - S' st + C' (cos t - 1); in even quadrants +-cos y, |cos y| >= 0.7. In
  // the same order: five errors of 2^-75 (2^-72.2 |cos y|), the rest below 2^-78 (2^-77.5
  // |cos y|): in all below 2^-72.1 |cos y|. In odd quadrants +-sin y, with the sine's errors
  // (|C'| = S, |S' z| <= 2^-10 <= |S|, or S = 0).
  const DD<L> c = FastTwoSum(ch, -(sh * zs.hi));
  const L c_small = (c.lo - sh * zs.lo) + (cl - sl * z);
  r.cos = DD<L>{c.hi, (c_small - sf * st) + cf * hc};
  // proof: end sincos-eval
  return r;
}

// The rounding test of RoundChecked on every lane: *out = v.hi + v.lo, and the lanes where
// that is certain to be the nearest double to the exact value.
template <class L>
[[gnu::always_inline]] inline Mask<L> RoundTest(DD<L> v, L err, L* out) {
  if constexpr (std::is_same_v<L, double>) LogRoundingTest(v, err);
  const L r = v.hi + v.lo;
  *out = r;
  return Mask<L>((v.hi + (v.lo - err) == r) & (v.hi + (v.lo + err) == r));
}

// The fast path's rounding tests of both results, with the bounds that swap in odd quadrants
// (sin x is then +-cos y): the lanes where both are decided, s and c their values.
template <class L>
[[gnu::always_inline]] inline Mask<L> RoundSinCos(const SinCosPairs<L>& v, Words<L> quadrant, L abs_err,
                                                  L* s, L* c) {
  const Mask<L> odd = (quadrant & 1u) == Words<L>(1u);
  const L sin_rel = Select(odd, L(kCosRelErr), L(kSinRelErr));
  const L cos_rel = Select(odd, L(kSinRelErr), L(kCosRelErr));
  // Both tests run (no short cut): one branch for the scalar path instead of two.
  const Mask<L> sin_ok = RoundTest(v.sin, sin_rel * Abs(v.sin.hi) + abs_err, s);
  const Mask<L> cos_ok = RoundTest(v.cos, cos_rel * Abs(v.cos.hi) + abs_err, c);
  return Mask<L>(sin_ok & cos_ok);
}

}  // namespace lanes

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_TRIG_SINCOS_LANES_H
