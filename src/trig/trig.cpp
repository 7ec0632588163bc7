// The fast paths of the library's trigonometry: reduction by pi/2, double-double evaluation from
// tables and short Taylor polynomials, and a rounding test. Every bound below is a bound on the
// exact error of the operations as written (round to nearest, no contraction); the rounding
// test turns them into correctly rounded results, and trig_accurate.cpp decides the rest.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/bit_cast.h"
#include "foundation/cpu.h"
#include "foundation/numeric.h"
#include "trig/trig_internal.h"
#include "trig/trig_scalar.h"
#include "trig/trig_tables.h"

namespace kelvor::detail {
namespace {

// Bits [i, i + 32) of 2/pi as an integer.
std::uint32_t TwoOverPiBits(int i) { return BitWindow(kTwoOverPi, i); }

DoubleDouble Negate(DoubleDouble v) { return DoubleDouble{-v.hi, -v.lo}; }

double Magnitude(double v) { return std::fabs(v); }  // an and-mask, never a call

std::uint64_t Word(double v) { return BitCast<std::uint64_t>(v); }

}  // namespace

std::atomic<void (*)(DoubleDouble, double)> rounding_test_hook{nullptr};

Reduced ReduceHuge(double x) {
  // x = (4k + quadrant + f) * pi/2 with |f| <= 1/2. The quadrant and f come from the product of
  // x's 53-bit significand with 192 bits of 2/pi taken at x's exponent, in 32-bit limbs: the
  // bits of 2/pi above that window only add multiples of 4 to the product, and those below it
  // move f by less than 2^-137. f is kept to its first 106 fraction bits (truncated: 2^-106).
  const std::uint64_t bits = BitCast<std::uint64_t>(x) & ~(1ULL << 63);
  const int ex = static_cast<int>(bits >> 52) - 1075;  // |x| = m * 2^ex
  const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int i0 = ex - 2 > 0 ? ex - 2 : 0;

  std::uint32_t w[6];  // w[0] most significant
  for (int k = 0; k < 6; ++k) w[k] = TwoOverPiBits(i0 + 32 * k);
  const std::uint32_t mm[2] = {static_cast<std::uint32_t>(m >> 32), static_cast<std::uint32_t>(m)};
  std::uint32_t p[8] = {};  // m * w, 256 bits, p[0] most significant
  for (int a = 1; a >= 0; --a) {
    std::uint64_t carry = 0;
    for (int b = 5; b >= 0; --b) {
      const int idx = a + b + 1;
      const std::uint64_t t = std::uint64_t(mm[a]) * w[b] + p[idx] + carry;
      p[idx] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    p[a] += static_cast<std::uint32_t>(carry);
  }

  // The product is x * 2/pi scaled by 2^(i0 + 192 - ex): q fraction bits below the point.
  const int q = i0 + 192 - ex;
  auto bit_at = [&](int pos) -> std::uint64_t {
    const int idx = 7 - pos / 32;
    return idx < 0 || idx > 7 ? 0u : (p[idx] >> (pos % 32)) & 1u;
  };
  int quadrant = static_cast<int>(bit_at(q) | bit_at(q + 1) << 1);
  std::uint64_t a = 0, b = 0;  // the top 106 fraction bits
  for (int k = 1; k <= 53; ++k) a = a << 1 | bit_at(q - k);
  for (int k = 54; k <= 106; ++k) b = b << 1 | bit_at(q - k);
  const bool upper_half = (a >> 52 & 1) != 0;
  DoubleDouble f = TwoSum(double(a) * 0x1p-53, double(b) * 0x1p-106);  // both exact
  if (upper_half) {
    f = TwoSum(f.hi - 1.0, f.lo);  // f.hi - 1 is exact for f.hi in [1/2, 1]
    quadrant = (quadrant + 1) & 3;
  }
  // y = f * pi/2 with pi/2 = kHalfPiHi + kHalfPiLo (within 2^-107 relative): the product's
  // rounding and the constant's error stay below 2^-106, so |e| < 2^-106 + 2^-137 + 2^-106 in
  // f * pi/2 < 2^-104.
  // proof: begin huge-reduction
  const DoubleDouble t = TwoProduct(f.hi, kHalfPiHi);
  const double lo = t.lo + (f.hi * kHalfPiLo + f.lo * kHalfPiHi);
  DoubleDouble y = TwoSum(t.hi, lo);
  // proof: end huge-reduction
  if (x < 0) {
    y = Negate(y);
    quadrant = (4 - quadrant) & 3;
  }
  return Reduced{y, quadrant, kHugeReduceErr};
}

namespace {

// Factors of +-1 by quadrant * 2 + (yh < 0) for the plain evaluation below: S' = kFs * (S or
// C), C' = kFc * (C or S). At namespace scope, so that they are not copied to the stack at each
// call.
constexpr double kFs[8] = {1.0, -1.0, 1.0, 1.0, -1.0, 1.0, -1.0, -1.0};
constexpr double kFc[8] = {1.0, 1.0, -1.0, 1.0, -1.0, -1.0, 1.0, -1.0};

// sin x and cos x for x = quadrant * pi/2 + y in plain double, for callers that round to float
// (SinCosBrackets). The same steps as lanes::EvalSinCos with y's low part and the low terms
// left out. With u = 2^-53, T the exact value and S, C, z as there (|z| <= 2^-10, S = sin |a|
// and C = cos |a| for the table's a):
//   sf, cf (the table's pairs rounded): u |S| + 2^-80 and u C + 2^-80;
//   ps = sin z - z, |ps| <= 2^-22.5 |z|: five roundings and the truncation (z^7/5040 <=
//   2^-72.3 |z|) give 2^-72 |z|; hc = cos z - 1, |hc| <= 2^-21: four roundings and the
//   truncation (z^6/720 <= 2^-69.4) give 2^-69;
//   the products and sums: u |T| for the last sum, u (|z| + 2^-21) for the one before, 2u |z|
//   for cf z (cf's rounding and the product's), below u 2^-20 for the rest.
// sin y for i > 0 (|a| >= 2^-9 >= 2 |z|): |S| <= |a| <= 2 |y| <= 2.22 |T| and |z| <= |y| <=
// 1.11 |T|, |T| >= 2^-10.1: in all u |T| (1 + 2.22 + 3.33) + 2^-69.5 < 6.7 u |T|. For i = 0
// (S = 0, C = 1) it is z + ps, within 1.1 u |T|. cos y (|T| >= 0.7, the role of S taken by
// C): below 2.6 u |T|. In odd quadrants sin x is +-cos y and cos x is +-sin y. An error d in
// y moves sin y by at most |d| <= 1.11 |T| |d / y| and cos y by |d sin y| <= 0.8 |T| |d / y|.
struct SinCosPlain {
  double sin;
  double cos;
};
[[gnu::always_inline]] inline SinCosPlain EvalSinCosPlainInline(double yh, int quadrant) {
  // proof: begin sincos-plain
  const int negative = static_cast<int>(Word(yh) >> 63);
  const int sel = quadrant * 2 + negative;
  // n = yh * 512 rounded to an integer (|n| <= 403), in floating point for z and from the low
  // bits of the sum for the table's row: fewer dependent steps than a conversion to int and
  // back. z = yh - n/512 is exact as in lanes::EvalSinCos (Sterbenz for n != 0).
  const double tn = yh * 512.0 + kRoundInteger;
  const double z = yh - (tn - kRoundInteger) * 0x1p-9;
  const int n = static_cast<int>(static_cast<std::int32_t>(Word(tn)));
  const int i = n < 0 ? -n : n;
  const double z2 = z * z;
  const double ps = (z * z2) * (kS3 + z2 * kS5);  // sin z - z
  const double hc = z2 * (-0.5 + z2 * kC4);       // cos z - 1
  const int k = (quadrant & 1) * 2;
  const double sf = kFs[sel] * (kSinCosTable[i][k] + kSinCosTable[i][k + 1]);
  const double cf = kFc[sel] * (kSinCosTable[i][2 - k] + kSinCosTable[i][3 - k]);
  // sin x = S' cos z + C' sin z, cos x = C' cos z - S' sin z (S', C' as in lanes::EvalSinCos).
  return SinCosPlain{sf + (cf * z + (cf * ps + sf * hc)), cf - (sf * z + (sf * ps - cf * hc))};
  // proof: end sincos-plain
}

// Enclosures of the correctly rounded sin r and cos r from plain double evaluations, for
// 2^-27 <= |r| < 2^20.
[[gnu::always_inline]] inline bool SinCosBracketsInline(double r, Bracket* sin, Bracket* cos) {
  const double ar = Magnitude(r);
  if (!(ar >= 0x1p-27 && ar < kCodyWaiteLimit)) return false;
  // y = r - k (P1 + P2 + P3) as in lanes::CodyWaite, without the pairs: r - k P1 and k P2 are
  // exact there, the next difference rounds by u |y| + 2^-101 (|k P3| < 2^-48), k P3 by
  // 2^-101, the last difference by u |y|, and pi/2 beyond the parts times k stays below
  // 2^-102.5: |y - (r - k pi/2)| <= 2u |y| + 2^-99.7 (mod 2 pi).
  // proof: begin sincos-brackets
  const double k = (r * kTwoOverPiD + kRoundInteger) - kRoundInteger;
  const double y = ((r - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  // Other rounding modes than to nearest may leave |y| up to pi/2: outside the table.
  if (!(Magnitude(y) <= 0.7854)) return false;
  const int quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
  const SinCosPlain v = EvalSinCosPlainInline(y, quadrant);
  // Each value is within (6.7 + 2 * 1.11) u |T| + 2^-99.7 < 2^-49.8 |T| + 2^-99.7 of the exact T,
  // and the correctly rounded c within u |T| of T: |c - v| <= 2^-49.6 |T| + 2^-99.7, below
  // 2^-49.5 |v| for |v| >= 2^-40 (smaller values are left to SinCos). The ends v (1 -+ 2^-48)
  // are rounded by u |v| (1 + 2^-48) each: 2^-48 - 2^-52.9 > 2^-49.5, so they enclose c. They
  // are products of v alone (no sum after them), which keeps the chain of dependent operations
  // short; for negative v the ends come in the other order.
  if (!(Magnitude(v.sin) >= 0x1p-40 && Magnitude(v.cos) >= 0x1p-40)) return false;
  constexpr double kBelow = 1.0 - kSinCosBracketWidth, kAbove = 1.0 + kSinCosBracketWidth;
  *sin = Bracket{v.sin * kBelow, v.sin * kAbove};
  *cos = Bracket{v.cos * kBelow, v.cos * kAbove};
  // proof: end sincos-brackets
  return true;
}

}  // namespace

Reduced ReduceFast(double x) {
  const lanes::Reduction<double> r = ReduceFastInline(x);
  return Reduced{r.y, static_cast<int>(r.quadrant), r.abs_err};
}

SinCosDD EvalSinCosFast(double yh, double yl, int quadrant) {
  return lanes::EvalSinCos(yh, yl, static_cast<std::uint64_t>(quadrant));
}

SinCosResult SinCosBaseline(double r) { return SinCosBody(r); }

double TanBaseline(double r) { return TanBody<DekkerProducts>(r); }

namespace {

// The form of SinCos and Tan that this process runs: the plain one until the library has
// loaded, then the fused one where the processor has it (FusedForm) and the test switch
// (KELVOR_TEST_BASELINE, foundation/cpu.h) does not ask for the baseline. Both give the same
// bits; the choice costs one indirect jump per call, always to the same place.
std::atomic<SinCosResult (*)(double)> sincos_form{SinCosBaseline};
std::atomic<double (*)(double)> tan_form{TanBaseline};

[[maybe_unused]] const bool scalar_form_chosen = [] {
  const ScalarForm fused = FusedForm();
  if (fused.sincos != nullptr && !BaselineForced(TestSwitchValue())) {
    sincos_form.store(fused.sincos, std::memory_order_relaxed);
    tan_form.store(fused.tan, std::memory_order_relaxed);
  }
  return true;
}();

}  // namespace

SinCosResult SinCos(double r) { return sincos_form.load(std::memory_order_relaxed)(r); }

double Tan(double r) { return tan_form.load(std::memory_order_relaxed)(r); }

bool SinCosBrackets(double r, Bracket* sin, Bracket* cos) { return SinCosBracketsInline(r, sin, cos); }

SinCosFloats SinCosToFloat(double r) {
  // Rounding to float is monotone and keeps v's sign, so DecideFloat's test applies; here both
  // results are tested at once (one branch), and none is NaN.
  Bracket bs, bc;
  if (SinCosBracketsInline(r, &bs, &bc)) {
    const float s0 = RoundToFloat(bs.lo), s1 = RoundToFloat(bs.hi);
    const float c0 = RoundToFloat(bc.lo), c1 = RoundToFloat(bc.hi);
    if (((FloatBits(s0) ^ FloatBits(s1)) | (FloatBits(c0) ^ FloatBits(c1))) == 0) return SinCosFloats{s0, c0};
  }
  const SinCosResult sc = SinCos(r);
  return SinCosFloats{RoundToFloat(sc.sin), RoundToFloat(sc.cos)};
}

}  // namespace kelvor::detail
