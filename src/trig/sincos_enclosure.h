// Enclosures of the correctly rounded sine and cosine on a group of lanes at once, from a plain
// double evaluation without tables: a Cody-Waite reduction by pi/2 in three parts, then minimax
// polynomials for sin and cos on |y| <= 0.7854, no fused multiply-add. For each lane the
// correctly rounded SinCos(x).sin lies between the two ends sin_lo and sin_hi (cos likewise),
// which have the sign of that value and are never zero; a caller that stores floats through
// maps monotone in that value decides each float from the two ends (both the same bits) and
// leaves the rest to SinCos. Lanes the evaluation does not take are marked undecided.
//
// The bound behind kEnclosureBelow and kEnclosureAbove is derived, from the constants and the
// operations below as written, by src/trig/proofs/sincos_enclosure.py (a test of the default
// suite), which fails if a constant here is changed without it.
//
// The lanes are GCC vector types (two doubles for SSE2 and NEON, four for AVX2); each lane
// operation rounds as the scalar one does and -ffp-contract=off keeps products and sums apart.
// Included by the files that compile one form each, under their own target.
#ifndef KELVOR_SRC_TRIG_SINCOS_ENCLOSURE_H
#define KELVOR_SRC_TRIG_SINCOS_ENCLOSURE_H

#include "trig/trig_internal.h"

namespace kelvor::detail::enclosure {
// Internal linkage: each form's file compiles its own copy under its own target, and no copy
// can stand in for another's at link time.
namespace {

// ---- constants read by the proof script: keep one per line, as `name = hex;` -----------------
// The reduction takes the trigonometry's own constants (trig_internal.h, trig_tables.inc), which
// the script reads from there: pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 (+ below 2^-120), the first
// two of 33 significant bits, so that their products with an integer k, |k| < 2^20, are exact;
// 2/pi rounded (kTwoOverPiD); and kRoundInteger = 1.5 * 2^52, whose sum with v, |v| < 2^51,
// rounds v to an integer.
// Taken on |x| < kEncLimit only: |k| < 2^20 there.
constexpr double kEncLimit = 0x1p20;
// Below kEncTiny SinCos returns (x, 1) exactly: the lanes take those values.
constexpr double kEncTiny = 0x1p-27;
// The reduced argument, |y| <= kEncReducedLimit (other rounding modes than to nearest can leave
// more: such lanes are undecided).
constexpr double kEncReducedLimit = 0x1.921ff2e48e8a7p-1;  // 0.7854
// Results below kEncSmallest are undecided: there the reduction's absolute error would count.
constexpr double kEncSmallest = 0x1p-40;
// sin y = y + y^3 (S3 + S5 y^2 + ... + S11 y^8) and cos y = 1 - y^2/2 + y^4 (C4 + ... + C10 y^6), minimax
// on |y| <= 0.7854 relative to sin and cos (within 2^-47.4 and 2^-42.8).
constexpr double kEncS3 = -0x1.55555555520b5p-3;
constexpr double kEncS5 = 0x1.1111110c73882p-7;
constexpr double kEncS7 = -0x1.a019f9242978bp-13;
constexpr double kEncS9 = 0x1.71d763b30d577p-19;
constexpr double kEncS11 = -0x1.a95eb4aa8a2fep-26;
constexpr double kEncC4 = 0x1.5555554e922cbp-5;
constexpr double kEncC6 = -0x1.6c16b7ebbdf47p-10;
constexpr double kEncC8 = 0x1.a010bc2838531p-16;
constexpr double kEncC10 = -0x1.24186a17953ccp-22;
// The ends v * (1 -+ e): a product of v alone keeps its sign and keeps it from zero.
constexpr double kEnclosureBelow = 0x1.ffffffffff000p-1;  // 1 - 2^-41
constexpr double kEnclosureAbove = 0x1.0000000000800p+0;  // 1 + 2^-41
// ---- end of the constants read by the proof script ----------------------------------------

// The bits of a vector read as another vector type of the same size. Defined here, not taken
// from BitCast, so that it is compiled under the including file's target like its callers.
template <class To, class From>
inline To LaneBits(From v) {
  static_assert(sizeof(To) == sizeof(From), "LaneBits keeps the size");
  return __builtin_bit_cast(To, v);
}

// V is a vector of doubles, M the matching vector of 64-bit integers (the result type of its
// comparisons: all ones or all zeros per lane).
template <class V, class M>
struct SinCosEnclosure {
  V sin_lo, sin_hi, cos_lo, cos_hi;
  M decided;
};

template <class V, class M>
inline V Select(M mask, V a, V b) {  // a where mask is set, b elsewhere
  return LaneBits<V>((LaneBits<M>(a) & mask) | (LaneBits<M>(b) & ~mask));
}

template <class V, class M>
inline V Magnitude(V v) {
  return LaneBits<V>(LaneBits<M>(v) & (M{} + 0x7fffffffffffffffLL));
}

template <class V, class M>
[[gnu::always_inline]] inline SinCosEnclosure<V, M> EncloseSinCos(V x) {
  const V ax = Magnitude<V, M>(x);
  // k = round(x * 2/pi); the integer's low bits are the quadrant.
  const V tk = x * kTwoOverPiD + kRoundInteger;
  const V k = tk - kRoundInteger;
  // x - k P1 is exact (Sterbenz) and so are the products k P1, k P2.
  const V y = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const V z = y * y;
  const V z2 = z * z;
  // Estrin's grouping (pairs of terms, then pairs of pairs), which shortens the chain of
  // dependent operations; the bits and the proof depend on this exact grouping.
  const V ps = (kEncS3 + z * kEncS5) + z2 * ((kEncS7 + z * kEncS9) + z2 * kEncS11);
  const V sy = y + (y * z) * ps;
  const V qc = (kEncC4 + z * kEncC6) + z2 * (kEncC8 + z * kEncC10);
  const V cy = 1.0 + (-0.5 * z + z2 * qc);
  // Quadrant q: sin x = sin y, cos y, -sin y, -cos y; cos x = cos y, -sin y, -cos y, sin y.
  const M q = LaneBits<M>(tk);
  const M odd = -(q & 1);
  // Bit 1 of q + 1 is bit 1 of q xor bit 0, formed without the sum (which a NaN's payload in
  // q could overflow).
  const M sign_s = (q & 2) << 62, sign_c = ((q ^ (q << 1)) & 2) << 62;
  const V s = LaneBits<V>(LaneBits<M>(Select<V, M>(odd, cy, sy)) ^ sign_s);
  const V c = LaneBits<V>(LaneBits<M>(Select<V, M>(odd, sy, cy)) ^ sign_c);
  const M fast = M(ax < kEncLimit) & M(Magnitude<V, M>(y) <= kEncReducedLimit) &
                 M(Magnitude<V, M>(s) >= kEncSmallest) & M(Magnitude<V, M>(c) >= kEncSmallest);
  const M tiny = M(ax < kEncTiny);  // NaN fails both tests
  const V one = V{} + 1.0;
  SinCosEnclosure<V, M> e;
  e.sin_lo = Select<V, M>(tiny, x, s * kEnclosureBelow);
  e.sin_hi = Select<V, M>(tiny, x, s * kEnclosureAbove);
  e.cos_lo = Select<V, M>(tiny, one, c * kEnclosureBelow);
  e.cos_hi = Select<V, M>(tiny, one, c * kEnclosureAbove);
  e.decided = fast | tiny;
  return e;
}

}  // namespace
}  // namespace kelvor::detail::enclosure

#endif  // KELVOR_SRC_TRIG_SINCOS_ENCLOSURE_H
