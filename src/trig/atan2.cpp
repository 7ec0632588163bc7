// atan2's fast path: the ratio of the smaller to the larger component reduced against a table
// of arctangents, a short Taylor polynomial in double-double, and the rounding test of
// trig_internal.h; atan2_accurate.cpp decides the rest. Every bound below is a bound on the exact
// error of the operations as written (round to nearest, no contraction).
#include <cmath>
#include <cstdint>

#include "foundation/bit_cast.h"
#include "foundation/numeric.h"
#include "trig/trig_internal.h"
#include "trig/trig_tables.h"

namespace kelvor::detail {
namespace {

double Magnitude(double v) { return std::fabs(v); }  // an and-mask, never a call

double WithSignOf(double v, double sign) {
  const std::uint64_t s = BitCast<std::uint64_t>(sign) & (1ULL << 63);
  return BitCast<double>((BitCast<std::uint64_t>(v) & ~(1ULL << 63)) | s);
}

// floor(log2 |v|) for finite nonzero v, subnormals included.
int Exponent(double v) {
  const std::uint64_t bits = BitCast<std::uint64_t>(v) & ~(1ULL << 63);
  const int field = static_cast<int>(bits >> 52);
  if (field != 0) return field - 1023;
  return std::bit_width(bits) - 1 - 1074;
}

// a and b times the one power of two that brings b into [1, 2), in two steps (the power may lie
// beyond the double range); exact where a stays normal, which each caller states.
struct ScaledPair {
  double a, b;
};
ScaledPair ScaleToUnitB(double a, double b) {
  const int sc = -Exponent(b), sc1 = sc / 2;
  const double s1 = PowerOfTwo(sc1), s2 = PowerOfTwo(sc - sc1);
  return ScaledPair{(a * s1) * s2, (b * s1) * s2};
}

// Taylor coefficients of atan (rounded to nearest). With the table's step of 1/256 the reduced
// |w| is at most 2^-9 (and a little), where the truncation after w^9 is below w^11/11 < 2^-93 |w|.
constexpr double kA3 = -1.0 / 3.0;
constexpr double kA5 = 1.0 / 5.0;
constexpr double kA7 = -1.0 / 7.0;
constexpr double kA9 = 1.0 / 9.0;

}  // namespace

namespace {

// By case (|y| > |x|) + 2 (x < 0): the base angle and the sign atan(a/b) is added with.
constexpr double kAtanBaseHi[4] = {0.0, kHalfPiHi, kPiHi, kHalfPiHi};
constexpr double kAtanBaseLo[4] = {0.0, kHalfPiLo, kPiLo, kHalfPiLo};
constexpr double kAtanSign[4] = {1.0, -1.0, -1.0, 1.0};

// |atan(a/b)| for 0 < a < 2^-60 b: a/b (1 - (a/b)^2/3 ...), the correction below 2^-118. The
// quotient as a double-double is within 2^-104 and its products stay normal while
// a/b >= 2^-900, for a and b scaled (b into [1, 2)); below, the accurate path decides. The
// rounding test's bound, kAtanTinyRelErr zh, is derived at src/trig/proofs/bound_atan2_tiny.py:36.
constexpr double kAtanTinyRelErr = 0x1p-100;
double AtanOfTinyRatio(double a, double b, double y, double x) {
  if (a < 0x1p-900 * b) return Magnitude(Atan2Accurate(y, x));
  const ScaledPair scaled = ScaleToUnitB(a, b);
  const double as = scaled.a, bs = scaled.b;
  // proof: begin atan2-tiny
  const double zh = as / bs;
  const DoubleDouble p = TwoProduct(zh, bs);
  const double zl = ((as - p.hi) - p.lo) / bs;
  const DoubleDouble v{zh, zl - zh * (zh * zh) * (1.0 / 3.0)};
  double out;
  if (RoundChecked(v, kAtanTinyRelErr * zh, &out)) return out;
  // proof: end atan2-tiny
  return Magnitude(Atan2Accurate(y, x));
}

// Annex F's table for NaN, zeros and infinities: true with the result in *out where x or y is
// one of them. Zeros and infinities give exact multiples of pi/4, correctly rounded (pi/4 and
// pi/2 are kHalfPiHi scaled by a power of two; 3 pi/4 rounds to 0x1.2d97c7f3321d2p+1).
bool Atan2OfSpecial(double y, double x, double* out) {
  const double ax = Magnitude(x), ay = Magnitude(y);
  if (x != x || y != y) return *out = x + y, true;  // NaN
  const bool x_negative = BitCast<std::uint64_t>(x) >> 63 != 0;
  constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;
  if (ay == 0.0) return *out = WithSignOf(x_negative ? kPiHi : 0.0, y), true;
  if (ax == 0.0) return *out = WithSignOf(kHalfPiHi, y), true;
  const bool x_infinite = ax > 0x1.fffffffffffffp1023, y_infinite = ay > 0x1.fffffffffffffp1023;
  if (y_infinite) {
    if (!x_infinite) return *out = WithSignOf(kHalfPiHi, y), true;
    return *out = WithSignOf(x_negative ? kThreeQuarterPi : 0.5 * kHalfPiHi, y), true;
  }
  if (x_infinite) return *out = WithSignOf(x_negative ? kPiHi : 0.0, y), true;
  return false;
}

// The reduction of a/b (2^-60 b <= a <= b, both finite) against the table: the row j and
// w = (a - c b) / (b + c a) as a double-double, c = j/256.
struct AtanReduction {
  int j;
  double wh, wl;
};
AtanReduction ReduceAgainstTable(double a, double b) {
  // Products below stay exact while a and b are within [2^-560, 2^500]; beyond, both are scaled
  // by one power of two that brings b into [1, 2) (two steps: the power may lie beyond the double
  // range; exact, as a >= 2^-60 b).
  const ScaledPair scaled = b <= 0x1p500 && a >= 0x1p-560 ? ScaledPair{a, b} : ScaleToUnitB(a, b);
  const double as = scaled.a, bs = scaled.b;
  // atan(a/b) = atan(c) + atan(w), c = j/256 a near table point, w = (a - c b) / (b + c a),
  // |w| <= 2^-9 (1 + 2^-18). j rounds p = a/b * 256 (1 - 2^-20) to the nearest integer by the
  // sum with 1.5 * 2^52 (0 <= p <= 256: the sum's significand ends in j, j <= 256, and the
  // difference back is j exactly); j >= 1 only where p >= 1/2, and the slight shift then keeps
  // a and c b within a factor 2 (with a margin of 2^-21), so that a - c b below is exact. c has
  // at most 9 significant bits, so its products with the halves of a split double are exact.
  // In another rounding mode the sum rounds p up or down and all of this holds, except for p
  // below 1/2 rounded up to 1: such a p (row 0 to nearest) goes in as 0.
  const double p = as / bs * (256.0 - 0x1p-12);
  const double tj = (p < 0.5 ? 0.0 : p) + kRoundInteger;
  const int j = static_cast<int>(BitCast<std::uint64_t>(tj) & 511);
  const double c = (tj - kRoundInteger) * 0x1p-8;
  const DoubleDouble asp = Split(as), bsp = Split(bs);
  // num = a - c b exactly: a - c bsp.hi is exact (Sterbenz: a and c bsp.hi within a factor 2
  // for j > 0, bsp.hi being within 2^-26 of b; for j = 0 it is a), then an exact sum.
  // den = b + c a within 2^-78 relative.
  const DoubleDouble num = TwoSum(as - c * bsp.hi, -(c * bsp.lo));
  const DoubleDouble ds = TwoSum(bs, c * asp.hi);
  const DoubleDouble den = FastTwoSum(ds.hi, ds.lo + c * asp.lo);
  // w = num / den as a double-double, within 2^-77 relative.
  const double wh = num.hi / den.hi;
  const DoubleDouble wd = TwoProduct(wh, den.hi);
  const double wl = ((((num.hi - wd.hi) - wd.lo) + num.lo) - wh * den.lo) / den.hi;
  return AtanReduction{j, wh, wl};
}

}  // namespace

double Atan2(double y, double x) {
  double special;
  if (Atan2OfSpecial(y, x, &special)) return special;
  const double ax = Magnitude(x), ay = Magnitude(y);
  const bool x_negative = BitCast<std::uint64_t>(x) >> 63 != 0;
  // The angle is base +- atan(a/b) with a = min(|x|, |y|), b = max, 0 < a/b <= 1:
  //   |y| <= |x|, x > 0: atan(a/b)        |y| > |x|, x > 0: pi/2 - atan(a/b)
  //   |y| <= |x|, x < 0: pi - atan(a/b)   |y| > |x|, x < 0: pi/2 + atan(a/b)
  // and it takes the sign of y. The case is an index into small tables (no branch: the
  // quadrants come in any order).
  const int swap = ay > ax ? 1 : 0;
  const int which = swap + (x_negative ? 2 : 0);
  const double a = ax < ay ? ax : ay, b = ax < ay ? ay : ax;
  if (a < 0x1p-60 * b) {
    // a/b < 2^-60. Beside a base the correction moves it by less than 2^-8 ulp, and pi/2 (so
    // pi) is a quarter of an ulp away from the nearest rounding boundary: the base rounds alone.
    if (which != 0) return WithSignOf(kAtanBaseHi[which], y);
    return WithSignOf(AtanOfTinyRatio(a, b, y, x), y);
  }
  const AtanReduction red = ReduceAgainstTable(a, b);
  const int j = red.j;
  const double wh = red.wh, wl = red.wl;
  // atan w = wh + pa + wc. pa = atan wh - wh, |pa| <= 2^-19.58 |w|: five roundings of 2^-53 on
  // it (w2, the sum with kA3 and kA3's own, the two products) and the truncation (2^-93 |w|)
  // give 2^-70.2 |w|. wc = wl - w2 wl is atan(wh + wl) - atan wh = wl / (1 + wh^2) - ... to
  // within 2^-88 |w| (|wl| <= 2^-51.4 |w|: wh's rounding, num.lo and den.lo; wh^4 wl and its two
  // roundings): without it, wl alone
  // would leave 2^-71 |w| out.
  // proof: begin atan2-eval
  const double w2 = wh * wh;
  const double pa = wh * (w2 * (kA3 + w2 * (kA5 + w2 * (kA7 + w2 * kA9))));
  const double wc = wl - w2 * wl;
  // angle R = base + sign (t + w + pa). The pairs u and v are exact; the low sum rounds four
  // times: three sums at the scale of pa (2^-53 (|pa| + 2^-51 R) each: 2^-72.6 |w| + 2^-104 R)
  // and u.lo + v.lo (2^-105 R). The table and the base are each within 2^-107 R, and w's 2^-77
  // relative moves atan w by 2^-77 |w|. R >= |w| (1 - 2^-17) (R = atan w for j = 0 without a
  // base, R >= 2^-9 for j > 0, R >= pi/4 with a base): in all 2^-70.2 + 3 * 2^-72.6 + 2^-77 +
  // 2^-88 + 2^-102 < 2^-69.5 of R, relative. (The proof is src/trig/proofs/bound_atan2.py, which
  // derives 2^-69.93 from these operations, row by row.)
  const double sign = kAtanSign[which];
  const DoubleDouble u = TwoSum(kAtanBaseHi[which], sign * kAtanTable[j][0]);
  const DoubleDouble v = TwoSum(u.hi, sign * wh);
  const double lo = (u.lo + v.lo) + (kAtanBaseLo[which] + sign * ((kAtanTable[j][1] + wc) + pa));
  const DoubleDouble r = FastTwoSum(v.hi, lo);
  double out;
  if (RoundChecked(r, kAtanRelErr * Magnitude(r.hi), &out)) return WithSignOf(out, y);
  // proof: end atan2-eval
  return Atan2Accurate(y, x);
}

bool Atan2OfFloatsBracket(double y, double x, Bracket* out) {
  // Floats only (a widened float converts back to itself; NaN does not), finite and nonzero.
  if (double(static_cast<float>(x)) != x || double(static_cast<float>(y)) != y) return false;
  const double ax = Magnitude(x), ay = Magnitude(y);
  if (!(ax > 0.0 && ay > 0.0 && ax <= 0x1.fffffep127 && ay <= 0x1.fffffep127)) return false;
  // Atan2's steps in plain double, with u = 2^-53 and V the exact |angle|. a and b are floats in
  // [2^-149, 2^128]: c b (9 + 24 bits) is exact and a - c b too (as in Atan2, or a for j = 0),
  // and nothing below leaves the normal range (|w| >= 2^-286 where it is not 0). b + c a rounds
  // once, the quotient once: w is within 2.01 u |w| of (a - c b) / (b + c a), |w| <= 2^-9
  // (1 + 2^-18), and atan moves by no more. pa = atan w - w (|pa| <= 2^-19.5 |w|): six roundings
  // (2^-69 |w|) and the truncation (w^7/7 <= 2^-56.8 |w|) below 0.11 u |w|. The table is within
  // 2^-107. The sums: u |v| for the last, u |w| for each of the two before it, and u |u0| for the
  // base's (exact without a base). Without a base V >= |w| (j = 0) or V >= 2^-9 >= |w| (1 -
  // 2^-17): below 5.2 u V in all; with one, V >= pi/4 - 2^-9 and |u0| <= V + 2^-9: below
  // 2.1 u V. The correctly rounded value is within u V more: 6.2 u V < 2^-50 V, which the width
  // below covers.
  const bool x_negative = BitCast<std::uint64_t>(x) >> 63 != 0;
  const int which = (ay > ax ? 1 : 0) + (x_negative ? 2 : 0);
  const double a = ax < ay ? ax : ay, b = ax < ay ? ay : ax;
  // j rounds a/b * 256 (1 - 2^-20) to nearest as in Atan2, by the sum with 1.5 * 2^52 (the row
  // from its low bits, c from the difference: no conversion to int and back on the dependent
  // chain).
  // proof: begin atan2-bracket
  const double tj = a / b * (256.0 - 0x1p-12) + kRoundInteger;
  const double c = (tj - kRoundInteger) * 0x1p-8;
  const int j = static_cast<int>(BitCast<std::uint64_t>(tj) & 511);
  const double w = (a - c * b) / (b + c * a);
  const double w2 = w * w;
  const double pa = (w * w2) * (kA3 + w2 * kA5);
  const double sign = kAtanSign[which];
  const double u0 = kAtanBaseHi[which] + sign * kAtanTable[j][0];
  const double v = WithSignOf(u0 + (sign * (w + (kAtanTable[j][1] + pa)) + kAtanBaseLo[which]), y);
  // The width: 2^-48 |v| > 2^-50 V (1 + 2^-48) + the ends' roundings.
  const double width = kAtan2BracketWidth * Magnitude(v);
  *out = Bracket{v - width, v + width};
  // proof: end atan2-bracket
  return true;
}

}  // namespace kelvor::detail
