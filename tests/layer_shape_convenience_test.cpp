// The conveniences of the C++ layer on boxes and outlines that do arithmetic of their own (box
// sizes and set operations) or put exported calls together (rounded rectangles, points and
// tangents on an ellipse, arcs by signed sweep): each against its definition in the header, on
// the seeded inputs by bits, and on small fixtures where the definition meets a convention (the
// empty box, touching edges). Points, matrices and printing are in layer_convenience_test.cpp.
#include <array>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "kelvor/kelvor.hpp"
#include "support/layer_support.h"
#include "support/bits.h"

namespace kelvor::test {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// ---- boxes --------------------------------------------------------------------------------------

// The two ends of an axis in either order, edges included: boxPtIn's test with >= for >.
bool BetweenWithEnds(float v, float a, float b) {
  if (!(a >= b)) return v >= a && !(v > b);
  return v >= b && v <= a;
}

const std::vector<LayerCheck> kBoxChecks = {
    {"box::width and height",
     [](const Inputs& in) {
       const box b = BoxOf(in);
       return Both(Same(b.width(), Stored(double(b.right) - double(b.left))),
                   Same(b.height(), Stored(double(b.bottom) - double(b.top))));
     }},
    {"box::include(box)",
     [](const Inputs& in) {
       const box a = BoxOf(in);
       // The second box: the corners of two seeded points.
       const point p = PointOf(in, 0), q = PointOf(in, 1);
       const box o(p.x, p.y, q.x, q.y);
       box want = a;
       if (!(o.left >= a.left)) want.left = o.left;
       if (!(o.top >= a.top)) want.top = o.top;
       if (o.right > a.right) want.right = o.right;
       if (o.bottom > a.bottom) want.bottom = o.bottom;
       box grown = a;
       grown.include(o);
       return Both(Same<_tagAARect>(grown, want), Same<_tagAARect>(a.united(o), want));
     }},
    {"box::intersected",
     [](const Inputs& in) {
       const box a = BoxOf(in);
       const point p = PointOf(in, 0), q = PointOf(in, 1);
       const box o(p.x, p.y, q.x, q.y);
       box want = a;
       if (o.left > a.left) want.left = o.left;
       if (o.top > a.top) want.top = o.top;
       if (o.right < a.right) want.right = o.right;
       if (o.bottom < a.bottom) want.bottom = o.bottom;
       return Same<_tagAARect>(a.intersected(o), want);
     }},
    {"box::intersects",
     [](const Inputs& in) {
       const box a = BoxOf(in);
       const point p = PointOf(in, 0), q = PointOf(in, 1);
       const box o(p.x, p.y, q.x, q.y);
       const bool want = a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom;
       return Both(Same(a.intersects(o), want), Same(o.intersects(a), want));
     }},
    {"box::contains_with_edges",
     [](const Inputs& in) {
       const box a = BoxOf(in);
       const point p = PointOf(in, 0);
       const bool want = BetweenWithEnds(p.x, a.left, a.right) && BetweenWithEnds(p.y, a.top, a.bottom);
       // Wherever the strict test holds, the one with edges holds too.
       if (a.contains(p) && !want) return AssertionFailure() << "strictly inside but not with edges";
       return Same(a.contains_with_edges(p), want);
     }},
};

TEST(LayerBox, ConveniencesAreTheirDefinitions) { RunLayerChecks(kBoxChecks); }

TEST(LayerBox, EmptyBoxAndEdgesFixtures) {
  const box empty;
  const box b(0, 0, 10, 10);
  // The empty box contains every point (both tests) and intersects nothing; its width is
  // -infinity; uniting with it changes nothing, and it united with b is b.
  EXPECT_TRUE(empty.contains(point{1e30f, -1e30f}));
  EXPECT_TRUE(empty.contains_with_edges(point{1e30f, -1e30f}));
  EXPECT_FALSE(empty.intersects(b));
  EXPECT_FALSE(b.intersects(empty));
  EXPECT_BITS(empty.width(), 0xFF800000u);
  EXPECT_TRUE(b.united(empty) == b);
  EXPECT_TRUE(empty.united(b) == b);
  EXPECT_TRUE(b.intersected(empty) == empty);
  // Edges: outside the strict test, inside the one with edges.
  for (const point p : {point{0, 5}, point{10, 5}, point{5, 0}, point{5, 10}, point{0, 0}}) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    EXPECT_FALSE(b.contains(p));
    EXPECT_TRUE(b.contains_with_edges(p));
  }
  EXPECT_FALSE(b.contains_with_edges(point{5, 10.000001f}));
  EXPECT_TRUE(box(10, 10, 0, 0).contains_with_edges(point{0, 10}));  // either order of edges
  // Touching boxes do not intersect; their intersection has zero width.
  const box right_of_b(10, 0, 20, 10);
  EXPECT_FALSE(b.intersects(right_of_b));
  EXPECT_TRUE(b.intersected(right_of_b) == box(10, 0, 10, 10));
  EXPECT_TRUE(b.intersects(box(9.5f, 9.5f, 20, 20)));
  EXPECT_TRUE(b.intersected(box(5, -5, 20, 5)) == box(5, 0, 10, 5));
  // Disjoint boxes: the intersection comes out reversed (left > right), as defined.
  EXPECT_TRUE(b.intersected(box(20, 20, 30, 30)) == box(20, 20, 10, 10));
  EXPECT_TRUE(box(0, 0, 10, 10).include(box(-5, 2, 3, 20)) == box(-5, 0, 10, 20));
  EXPECT_BITS(box(1, 2, 4, 8).width(), 0x40400000u);   // 3
  EXPECT_BITS(box(1, 2, 4, 8).height(), 0x40C00000u);  // 6
  EXPECT_BITS(box(-3e38f, 0, 3e38f, 0).width(), 0x7F800000u);  // beyond the floats
}

// ---- outlines -----------------------------------------------------------------------------------

// The four corner boxes of the rounded rectangle's definition, in its order.
std::array<box, 4> CornerBoxes(const box& b, float rx, float ry) {
  const float xl = Stored(double(b.left) + double(rx)), xr = Stored(double(b.right) - double(rx));
  const float yt = Stored(double(b.top) + double(ry)), yb = Stored(double(b.bottom) - double(ry));
  return {box(xr, b.top, b.right, yt), box(xr, yb, b.right, b.bottom), box(b.left, yb, xl, b.bottom),
          box(b.left, b.top, xl, yt)};
}

const std::vector<LayerCheck> kOutlineChecks = {
    {"rounded_rectangle",
     [](const Inputs& in) {
       const box b = BoxOf(in);
       const float rx = FloatOf(in, 0), ry = FloatOf(in, 1);
       const std::array<point, 25> pts = rounded_rectangle(b, rx, ry);
       const std::array<box, 4> corners = CornerBoxes(b, rx, ry);
       for (int k = 0; k < 4; ++k) {
         // A straight part from the end of the last corner, then the corner: RoundingQuarter
         // k + 1 on its box.
         _tagPoint quarter[4];
         _tagAARect corner = corners[static_cast<std::size_t>(k)];
         RoundingQuarter(quarter, k + 1, false, &corner);
         const point* part = &pts[6 * static_cast<std::size_t>(k)];
         const point join[3] = {part[0], quarter[0], quarter[0]};
         const AssertionResult r = Both(SameChain(part + 1, 3, join, 3), SameChain(part + 3, 4, quarter, 4));
         if (!r) return AssertionFailure() << "part " << 2 * k << " or " << 2 * k + 1 << r.message();
       }
       // It closes where it began, and one radius is both.
       const std::array<point, 25> same = rounded_rectangle(b, rx);
       const std::array<point, 25> both = rounded_rectangle(b, rx, rx);
       return Both(SameChain(&pts[24], 1, &pts[0], 1), SameChain(same.data(), 25, both.data(), 25));
     }},
    {"ellipse_point and ellipse_tangent",
     [](const Inputs& in) {
       const box b = BoxOf(in);
       const float degrees = FloatOf(in, 4);
       // The point is where every arc from that angle starts.
       _tagPoint chain[4];
       _tagAARect r = b;
       BezierArc(chain, 0, &r, degrees, degrees);
       const point unit = ellipse_point(box(-1, -1, 1, 1), degrees);
       const float rx = Stored((double(b.right) - double(b.left)) * 0.5);
       const float ry = Stored((double(b.bottom) - double(b.top)) * 0.5);
       const point tangent{Stored(-(double(rx) * double(unit.y))), Stored(double(ry) * double(unit.x))};
       return Both(Same(ellipse_point(b, degrees), chain[0]), Same(ellipse_tangent(b, degrees), tangent));
     }},
    {"arc_sweep",
     [](const Inputs& in) {
       const box b = BoxOf(in);
       const float start = FloatOf(in, 4), sweep = FloatOf(in, 5);
       const float end = Stored(double(start) + double(sweep));
       const bool back = sweep < 0;
       const float from = back ? end : start, to = back ? start : end;
       if (ArcParts(from, to) > kMaxArcParts) return AssertionSuccess();  // gigabytes of points
       std::vector<point> want = arc(b, from, to);
       if (back) want = std::vector<point>(want.rbegin(), want.rend());
       const std::vector<point> pts = arc_sweep(b, start, sweep);
       std::vector<point> view(3 * static_cast<std::size_t>(ArcParts(from, to)) + 1);
       const outline_result written = arc_sweep(view, b, start, sweep);
       if (!written || written.count != want.size()) {
         return AssertionFailure() << "into a view: " << written.count << " of " << written.needed;
       }
       return Both(SameChain(pts.data(), pts.size(), want.data(), want.size()),
                   SameChain(view.data(), written.count, want.data(), want.size()));
     }},
};

TEST(LayerOutline, ConveniencesAreTheirDefinitions) { RunLayerChecks(kOutlineChecks); }

TEST(LayerOutline, RoundedRectangleRunsClockwiseFromTheTopEdge) {
  const std::array<point, 25> pts = rounded_rectangle(box(0, 0, 100, 50), 10, 5);
  // The ends of the eight parts: the top edge from (10, 0) to (90, 0), the top-right corner to
  // (100, 5), the right edge down, the bottom-right corner, the bottom edge leftwards, the
  // bottom-left corner, the left edge up, the top-left corner back to the start.
  const point kEnds[9] = {{10, 0},  {90, 0}, {100, 5}, {100, 45}, {90, 50},
                          {10, 50}, {0, 45}, {0, 5},   {10, 0}};
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(same_bits(pts[3 * static_cast<std::size_t>(k)], kEnds[k]));
  }
  // The top-right corner's first control point: 90 + 10 * kappa along the top edge.
  const float kappa = FromBits(0x3F0D6289u);
  EXPECT_TRUE(same_bits(pts[4], point{Stored(90 + 10 * double(kappa)), 0}));
  // The straight parts' control points are their ends.
  EXPECT_TRUE(same_bits(pts[1], pts[0]) && same_bits(pts[2], pts[3]));
}

TEST(LayerOutline, EllipsePointAndTangentFixtures) {
  const box b(0, 0, 200, 100);
  // 0 degrees: the middle of the right edge, moving down (+y) as the angle grows.
  EXPECT_TRUE(same_bits(ellipse_point(b, 0), point{200, 50}));
  EXPECT_TRUE(same_bits(ellipse_tangent(b, 0), point{FromBits(0x80000000u), 50}));  // -(100 * +0)
  // 90 degrees: the middle of the bottom edge, moving left. deg2rad is one ulp above pi/180,
  // so the cosine there is a residue, not 0.
  const point bottom = ellipse_point(b, 90);
  EXPECT_BITS(bottom.y, 0x42C80000u);  // 100
  EXPECT_NEAR(bottom.x, 100, 1e-4);
  const point moving = ellipse_tangent(b, 90);
  EXPECT_BITS(moving.x, 0xC2C80000u);  // -100
  EXPECT_NEAR(moving.y, 0, 1e-5);
  // The tangent points along the arc that starts there: its first control point lies ahead.
  const std::vector<point> part = arc(b, 30, 60);
  const point ahead = part[1] - part[0], t = ellipse_tangent(b, 30);
  EXPECT_GT(dot(ahead, t), 0);
  EXPECT_NEAR(double(ahead.x) * t.y - double(ahead.y) * t.x, 0, 1e-2);
}

TEST(LayerOutline, ArcSweepDrawsNegativeSweepsBackwards) {
  const box circle(-1, -1, 1, 1);
  // A quarter turn back from 0: from the right (1, 0) up to the top (0, -1), the reversed
  // points of the arc from -90 to 0.
  const std::vector<point> back = arc_sweep(circle, 0, -90);
  const std::vector<point> forward = arc(circle, -90, 0);
  ASSERT_EQ(back.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) EXPECT_TRUE(same_bits(back[k], forward[6 - k])) << k;
  EXPECT_TRUE(same_bits(back[0], point{1, 0}));
  EXPECT_BITS(back[6].y, 0xBF800000u);  // -1
  // Two turns back are two turns, not one raised by 360 degrees: 9 parts.
  EXPECT_EQ(arc_sweep(circle, 0, -720).size(), 28u);
  EXPECT_EQ(arc_sweep(circle, 0, 720).size(), 28u);
  // A view too small is refused with nothing written, as for arc().
  std::array<point, 6> six{};
  const outline_result refused = arc_sweep(point_span(six), circle, 0, -90);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.needed, 7u);
  EXPECT_EQ(refused.ec, std::errc::value_too_large);
  for (const point& p : six) EXPECT_TRUE(same_bits(p, point{0, 0}));
}

}  // namespace
}  // namespace kelvor::test
