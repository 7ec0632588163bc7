// The library's numeric build flags, applied to a pattern GCC 12.2 miscompiles at -O2: its SLP
// vectoriser computes the float intermediates cx and rx as one pair of doubles and then uses
// them unrounded, moving the point 7 units in the last place. This file is built with the
// library's own floating-point options at -O2, so it fails if those options stop protecting it.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "support/bits.h"

namespace {

struct Point { float x, y; };
struct Box { float l, t, r, b; };

// The shape that triggers the fault: both coordinates built in one expression and stored as a
// pair, from four float intermediates.
Point Store(double x, double y) { return Point{static_cast<float>(x), static_cast<float>(y)}; }

// noipa keeps GCC from specialising the function for the test's constant box.
#if defined(__clang__)
__attribute__((noinline))
#else
__attribute__((noipa))
#endif
void EllipsePoint(Point* out, const Box* box, float angle) {
  const auto cx = static_cast<float>((double(box->l) + double(box->r)) * 0.5);
  const auto cy = static_cast<float>((double(box->t) + double(box->b)) * 0.5);
  const auto rx = static_cast<float>((double(box->r) - double(box->l)) * 0.5);
  const auto ry = static_cast<float>((double(box->b) - double(box->t)) * 0.5);
  auto point_at = [&](double theta) {
    return Store(double(cx) + double(rx) * std::cos(theta), double(cy) + double(ry) * std::sin(theta));
  };
  out[0] = point_at(angle);
}

TEST(NumericFlags, FloatIntermediatesStayRounded) {
  using kelvor::test::FromBits;
  const Box box{-62.0f, -55.5f, FromBits(0x3B01F84Eu), 81.0f};
  Point p{};
  EllipsePoint(&p, &box, FromBits(0xBE80D300u));
  EXPECT_BITS(p.x, 0xBF7961C1u);
}

}  // namespace
