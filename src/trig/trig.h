// The library's sine, cosine, tangent and two-argument arctangent: each returns the correctly
// rounded double (the double nearest to the exact value, which is never a tie) for every double
// argument, so the same source gives the same bits on every platform and compiler. Built from
// IEEE double +, -, *, / and integer operations only: no runtime trigonometry, no long double, no
// contraction into fused multiply-adds (the library is compiled with -ffp-contract=off). On
// processors that have it, SinCos and Tan form their exact products with the fused multiply-add
// written out (trig_scalar.h), which gives the same values as the plain operations.
//
// Special values follow C's Annex F: sin, cos, tan of a NaN or an infinity are NaN; sin and tan
// keep the sign of a zero; atan2 has its full table of signed zeros and infinities.
//
// Each function has a fast path (reduction by pi/2, double-double evaluation, a rounding test)
// and an accurate path (multi-word fixed point, good to far better than 2^-200) that runs only
// when the rounding test cannot decide. The pieces are declared in trig_internal.h and
// sincos_lanes.h so that other evaluation orders (batched forms) can reproduce the same
// definition exactly.
#ifndef KELVOR_SRC_TRIG_TRIG_H
#define KELVOR_SRC_TRIG_TRIG_H

#include <cstdint>

#include "foundation/bit_cast.h"

namespace kelvor::detail {

struct SinCosResult {
  double sin;
  double cos;
};

// The correctly rounded sine and cosine of r, sharing one reduction.
SinCosResult SinCos(double r);

// The correctly rounded tangent of r.
double Tan(double r);

// The correctly rounded angle of the point (x, y), in (-pi, pi].
double Atan2(double y, double x);

// ---- For callers that store floats ----------------------------------------------------------
// A float computed from a correctly rounded double v by a monotone map g (g(v) = float(v), or
// float(-v * scale)) is decided by any enclosure of v that g maps to one float at both ends. The
// enclosures below come from plain double evaluations, about 2^-48 wide: g's two ends disagree
// for about one argument in 2^23, and only there does the correctly rounded function run. The
// floats are the same bits as g(correctly rounded value) by construction.

// v between lo and hi (in either order) for the correctly rounded value v.
struct Bracket {
  double lo;
  double hi;
};

// g(v) for the v inside b, for a map g from doubles to floats that is monotone (either way) and
// whose results take their signs from the argument's (zeros included), as float(-v * scale)
// does: when g(lo) and g(hi) have the same bits, so does g of every value between them. False
// when they differ or are NaN (then *out is left alone).
template <class G>
bool DecideFloat(Bracket b, G g, float* out) {
  const float lo = g(b.lo), hi = g(b.hi);
  if (BitCast<std::uint32_t>(lo) != BitCast<std::uint32_t>(hi) || lo != lo) return false;
  *out = lo;
  return true;
}

// Enclosures of SinCos(r).sin and SinCos(r).cos; false outside 2^-27 <= |r| < 2^20 (NaN too).
bool SinCosBrackets(double r, Bracket* sin, Bracket* cos);

// float(SinCos(r).sin) and float(SinCos(r).cos), the same bits, mostly without SinCos.
struct SinCosFloats {
  float sin;
  float cos;
};
SinCosFloats SinCosToFloat(double r);

// An enclosure of Atan2(y, x) for y and x that hold floats (widened to double), both finite and
// nonzero; false for any other argument.
bool Atan2OfFloatsBracket(double y, double x, Bracket* out);

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_TRIG_TRIG_H
