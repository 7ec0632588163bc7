// The scalar sine, cosine and tangent, written once over the way they form exact products, and
// compiled twice: the plain form (trig.cpp), whose exact products are Dekker's, and the form
// for processors with a fused multiply-add (trig_fma.cpp), whose exact products are one
// product and one fused multiply-subtract. The library calls the one chosen while it loads
// (SinCos and Tan in trig.cpp).
//
// Why both forms give the same bits, operation for operation: an exact product of a and b is
// the pair (p, e) with p = a * b rounded and e = a * b - p, and that pair is unique. Dekker's
// product (TwoProduct in foundation/double_double.h, after Veltkamp's split) finds it whenever
// the split cannot overflow (|a|, |b| < 2^995) and the partial products cannot underflow (the exponents
// of a and b add up to at least -970, so that a * b - p, a multiple of 2^(ea + eb - 104), is a
// multiple of 2^-1074 too); fma(a, b, -p) finds it under the second condition alone. Where
// both hold they give the same pair, and every other operation of the two forms is the same
// IEEE operation on the same operands (no contraction in either: -ffp-contract=off, and the
// fused operation is written out, never formed by the compiler). So every intermediate value,
// every rounding test and every result is the same, and the error bounds of one are those of
// the other. The one product the forms compute differently, q * d.hi in TanBody, stays well
// inside both conditions: |q| = |tan x| < 2^64 and 2^-64 < |d.hi| <= 1 for every double x the
// fast path takes (no double comes within 2^-62 of a nonzero multiple of pi/2, and |x| >= 2^-27),
// so the exponents add up to at least -65.
//
// The fast path of sin and cos itself (lanes::EvalSinCos) forms no such product: its products
// with the reduced argument z are exact because the table's high parts have 26 bits and z is
// split into halves (Split), a plain subtraction sequence that both forms run as it stands. A
// fused form of those products (p = C z, e = fma(C, z, -p)) would be another operation
// sequence with other intermediate values and its own bound, and is not done.
#ifndef KELVOR_SRC_TRIG_TRIG_SCALAR_H
#define KELVOR_SRC_TRIG_TRIG_SCALAR_H

#include <cmath>
#include <cstdint>

#include "trig/sincos_lanes.h"
#include "trig/trig.h"
#include "trig/trig_internal.h"

namespace kelvor::detail {

// Dekker's exact product: the baseline form's, for any processor.
struct DekkerProducts {
  [[gnu::always_inline]] static DoubleDouble TwoProduct(double a, double b) { return detail::TwoProduct(a, b); }
};

// The body of ReduceFast, inlined into SinCos and Tan (a call would pass its results through
// memory): Cody-Waite below 2^20 (lanes::CodyWaite), the exact reduction beyond.
[[gnu::always_inline]] inline lanes::Reduction<double> ReduceFastInline(double x) {
  if (!(std::fabs(x) < kCodyWaiteLimit)) {
    const Reduced h = ReduceHuge(x);
    return lanes::Reduction<double>{h.y, static_cast<std::uint64_t>(h.quadrant), h.abs_err};
  }
  const double kr = x * kTwoOverPiD + kRoundInteger;
  const lanes::Reduction<double> r = lanes::CodyWaiteFrom(x, kr);
  // A host that rounds otherwise than to nearest gets k from floor or ceil, and |y| up to pi/2:
  // the next multiple is taken then, so that the table index stays in range (the results are
  // defined for round-to-nearest only, but never read outside the table). kr +- 1 is exact.
  if (std::fabs(r.y.hi) > 0.7854) return lanes::CodyWaiteFrom(x, kr + (r.y.hi > 0 ? 1.0 : -1.0));
  return r;
}

// SinCos: the fast path, then the accurate one where its rounding test cannot decide. It forms
// no exact product, so both forms run it as it stands (the fused form only in the fma target's
// encoding).
[[gnu::always_inline]] inline SinCosResult SinCosBody(double r) {
  const double ar = std::fabs(r);
  // |r| < 2^-27: sin r = r (1 - r^2/6 ...) and cos r = 1 - r^2/2 lie within a quarter ulp of r
  // and 1 (for subnormal r too). NaN and infinities: NaN.
  if (ar < 0x1p-27) return SinCosResult{r, 1.0};
  if (!(ar <= 0x1.fffffffffffffp1023)) return SinCosResult{NotFiniteResult(r), NotFiniteResult(r)};
  const lanes::Reduction<double> red = ReduceFastInline(r);
  const SinCosDD v = lanes::EvalSinCos(red.y.hi, red.y.lo, red.quadrant);
  SinCosResult out;
  if (lanes::RoundSinCos(v, red.quadrant, red.abs_err, &out.sin, &out.cos)) return out;
  return SinCosAccurate(r);
}

// Tan: sin x / cos x from the same evaluation, as a double-double quotient.
template <class Products>
[[gnu::always_inline]] inline double TanBody(double r) {
  const double ar = std::fabs(r);
  // |r| < 2^-27: tan r = r (1 + r^2/3 ...) lies within a quarter ulp of r.
  if (ar < 0x1p-27) return r;
  if (!(ar <= 0x1.fffffffffffffp1023)) return NotFiniteResult(r);
  const lanes::Reduction<double> red = ReduceFastInline(r);
  const SinCosDD v = lanes::EvalSinCos(red.y.hi, red.y.lo, red.quadrant);
  // tan x = sin x / cos x as a double-double quotient n / d (both normalized first): q =
  // n.hi / d.hi, then the remainder n - q d (exact product, rounded differences) over d.hi.
  // The quotient's own error and the operands' relative errors combine to below (kSinRelErr +
  // kCosRelErr + kTanQuotientErr) kTanMargin, as src/trig/proofs/bound_tan.py derives.
  // proof: begin tan-quotient
  const DoubleDouble n = FastTwoSum(v.sin.hi, v.sin.lo), d = FastTwoSum(v.cos.hi, v.cos.lo);
  const double q = n.hi / d.hi;
  const DoubleDouble qd = Products::TwoProduct(q, d.hi);
  const double rem = (((n.hi - qd.hi) - qd.lo) + n.lo) - q * d.lo;
  const DoubleDouble t = FastTwoSum(q, rem / d.hi);
  const double at = std::fabs(t.hi);
  // The reduction's error e (relative part included) moves tan by e (1 + tan^2).
  const double red_err = (red.abs_err + kReduceRelErr * std::fabs(red.y.hi)) * (1.0 + at * (at + 0x1p-40));
  double out;
  if (RoundChecked(t, (kSinRelErr + kCosRelErr + kTanQuotientErr) * kTanMargin * at + red_err * kTanMargin, &out)) {
    return out;
  }
  // proof: end tan-quotient
  return TanAccurate(r);
}

// The two forms, for the tests and the bench; the library calls SinCos and Tan (trig.h).
// SinCosBaseline and TanBaseline run anywhere. The fused forms exist where the build targets x86
// (compiled for the fma target, run only where the processor and the operating system allow
// it) or a processor that always has a fused multiply-add (64-bit ARM); FusedForm() gives them
// where this process can run them, and null pointers elsewhere.
SinCosResult SinCosBaseline(double r);
double TanBaseline(double r);
struct ScalarForm {
  SinCosResult (*sincos)(double);
  double (*tan)(double);
};
ScalarForm FusedForm();

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_TRIG_TRIG_SCALAR_H
