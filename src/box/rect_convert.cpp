// Conversions between a box and the platform's integer rectangle.
#include <cstdint>

#if defined(_WIN32)
// tagRECT is the platform's own record there.
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#endif

#include "foundation/numeric.h"
#include "kelvor/box.h"

using kelvor::detail::RoundToFloat;

namespace {

// An integer edge as the nearest float, ties to even: exact up to 2^24 in magnitude, and
// 16777217 becomes 16777216. The int32 to double step is exact, so this rounds once.
float EdgeFromInt(std::int32_t v) { return RoundToFloat(double(v)); }

// An edge truncated toward zero. NaN, or a value whose truncation lies outside int32, would
// make the cast undefined: saturate instead (NaN gives 0). The largest float below 2^31 is
// 2147483520 and truncates in range; -2^31 itself is INT32_MIN either way.
// Pinned by Box2Rect.SaturatesOutsideInt32.
std::int32_t EdgeToInt(double v) {
  if (v != v) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483648.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);  // truncates toward zero
}

}  // namespace

void rect2box(tagRECT* rect, _tagAARect* box) {
  const std::int32_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  box->left = EdgeFromInt(l);
  box->top = EdgeFromInt(t);
  box->right = EdgeFromInt(r);
  box->bottom = EdgeFromInt(b);
}

void box2rect(tagRECT* rect, _tagAARect* box) {
  const double l = box->left, t = box->top, r = box->right, b = box->bottom;
  rect->left = EdgeToInt(l);
  rect->top = EdgeToInt(t);
  rect->right = EdgeToInt(r);
  rect->bottom = EdgeToInt(b);
}
