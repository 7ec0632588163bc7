// BezierBounds: the tightest float box of a chain of cubic Bezier parts. The ends of the parts
// are points of the curve and floats already; a part adds to an edge only where a control
// point lies beyond it, and then by the floor (or ceiling) of its interior extremum
// (part_minimum.cpp). Taking the floor part by part gives the floor of the least value, since
// rounding down to a float is monotone.

#include "bounds/part_minimum.h"
#include "foundation/numeric.h"
#include "kelvor/arrays.h"
#include "kelvor/box.h"

namespace {

using kelvor::detail::FloatBits;
using kelvor::detail::PartLowerEdge;

template <bool kY>
float Coordinate(const _tagPoint& p) {
  if constexpr (kY) return p.y;
  else return p.x;
}
bool IsNaN(float v) { return v != v; }
bool NotFinite(float v) { return (FloatBits(v) & 0x7F800000u) == 0x7F800000u; }  // inf or NaN
float Min(float a, float b) { return b < a ? b : a; }
float Max(float a, float b) { return b > a ? b : a; }
float PlusZero(float v) { return v == 0 ? 0.0f : v; }  // a zero edge is +0

// Both edges of the axis become its first NaN, copied (it keeps its bits).
template <bool kY>
void NaNAxis(const _tagPoint* pts, int n, float& lo, float& hi) {
  for (int i = 0; i <= 3 * n; ++i) {
    const float v = Coordinate<kY>(pts[i]);
    if (IsNaN(v)) {
      lo = hi = v;
      return;
    }
  }
}

// The two edges of one axis of the chain of n parts.
template <bool kY>
void AxisBounds(const _tagPoint* pts, int n, float& lo, float& hi) {
  lo = hi = Coordinate<kY>(pts[0]);
  bool nan = IsNaN(lo);
  for (int i = 1; i <= n; ++i) {
    const float v = Coordinate<kY>(pts[3 * i]);
    nan |= IsNaN(v);
    lo = Min(lo, v);
    hi = Max(hi, v);
  }
  if (nan) return NaNAxis<kY>(pts, n, lo, hi);
  for (int i = 0; i < n; ++i) {
    const _tagPoint* part = pts + 3 * i;
    const float q1 = Coordinate<kY>(part[1]), q2 = Coordinate<kY>(part[2]);
    if (NotFinite(q1) || NotFinite(q2)) {
      if (IsNaN(q1) || IsNaN(q2)) return NaNAxis<kY>(pts, n, lo, hi);
      // No real cubic: the part stands for the hull of its control coordinates, whose ends
      // are in already.
      lo = Min(lo, Min(q1, q2));
      hi = Max(hi, Max(q1, q2));
      continue;
    }
    // The curve lies within its control coordinates, and the ends are in already, so a part
    // whose inner coordinates do not pass an edge cannot move it.
    const bool below = Min(q1, q2) < lo, above = Max(q1, q2) > hi;
    if (!(below || above)) continue;
    const float q0 = Coordinate<kY>(part[0]), q3 = Coordinate<kY>(part[3]);
    if (NotFinite(q0) || NotFinite(q3)) {  // an infinite end: the hull again
      lo = Min(lo, Min(q1, q2));
      hi = Max(hi, Max(q1, q2));
      continue;
    }
    if (below) lo = Min(lo, PartLowerEdge(q0, q1, q2, q3));
    if (above) hi = Max(hi, -PartLowerEdge(-q0, -q1, -q2, -q3));
  }
  lo = PlusZero(lo);
  hi = PlusZero(hi);
}

}  // namespace

void BezierBounds(_tagAARect* box, const _tagPoint* pts, int count) {
  if (count < 1 || (count - 1) % 3 != 0) {
    boxInit(box);  // not a chain: the empty box, from the host's current infinities
    return;
  }
  const int n = (count - 1) / 3;
  float l, t, r, b;
  AxisBounds<false>(pts, n, l, r);
  AxisBounds<true>(pts, n, t, b);
  box->left = l;
  box->top = t;
  box->right = r;
  box->bottom = b;
}
