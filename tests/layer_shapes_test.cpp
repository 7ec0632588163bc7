// The C++ layer gives the bits of the C-style calls on boxes, outlines, the implicit form and the
// bounds of chains: each check makes one layer call and the records-and-pointers call it stands
// for on the same seeded inputs (ordinary values, NaNs with payloads, infinities, subnormals,
// reversed and degenerate boxes) and compares every word. The matrices are in layer_test.cpp.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "kelvor/kelvor.hpp"
#include "support/layer_support.h"
#include "support/bits.h"

namespace kelvor::test {
namespace {

using ::testing::AssertionResult;

// ---- boxes ------------------------------------------------------------------------------------

// The box after a modifier, through the layer and through the C call.
template <class Layer, class C>
AssertionResult SameModifier(const Inputs& in, Layer layer, C c) {
  box b = BoxOf(in);
  _tagAARect r = BoxOf(in);
  layer(b);
  c(&r);
  return Same<_tagAARect>(b, r);
}

const std::vector<LayerCheck> kBoxChecks = {
    {"box()",
     [](const Inputs&) {
       _tagAARect c;
       boxInit(&c);
       return Both(Same<_tagAARect>(box(), c), Same<_tagAARect>(box::empty(), c));
     }},
    {"box::include",
     [](const Inputs& in) {
       _tagPoint p = PointOf(in, 0);
       return SameModifier(in, [&](box& b) { b.include(p); }, [&](_tagAARect* r) { boxIncludePoint(r, &p); });
     }},
    {"box::contains",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       _tagPoint p = PointOf(in, 0);
       return Same(box(r).contains(p), boxPtIn(&r, &p));
     }},
    {"box::center",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       _tagPoint c;
       boxCenter(&r, &c);
       return Same(box(r).center(), c);
     }},
    {"box::offset",
     [](const Inputs& in) {
       _tagPoint d = PointOf(in, 1);
       return SameModifier(in, [&](box& b) { b.offset(d); }, [&](_tagAARect* r) { boxOffset(r, &d); });
     }},
    {"box::inflate",
     [](const Inputs& in) {
       const float a = FloatOf(in, 0), b = FloatOf(in, 1), c = FloatOf(in, 2), d = FloatOf(in, 3);
       return Both(
           Both(SameModifier(in, [&](box& x) { x.inflate(a); }, [&](_tagAARect* r) { boxInflate(r, a); }),
                SameModifier(in, [&](box& x) { x.inflate(a, b); }, [&](_tagAARect* r) { boxInflate(r, a, b); })),
           SameModifier(in, [&](box& x) { x.inflate(a, b, c, d); },
                        [&](_tagAARect* r) { boxInflate(r, a, b, c, d); }));
     }},
    {"box::scale",
     [](const Inputs& in) {
       const float a = FloatOf(in, 0), b = FloatOf(in, 1);
       return Both(SameModifier(in, [&](box& x) { x.scale(a); }, [&](_tagAARect* r) { boxScale(r, a); }),
                   SameModifier(in, [&](box& x) { x.scale(a, b); }, [&](_tagAARect* r) { boxScale(r, a, b); }));
     }},
    {"box::flip",
     [](const Inputs& in) {
       const bool x = (in.flags & 1u) != 0, y = (in.flags & 2u) != 0;
       return Both(
           Both(SameModifier(in, [&](box& b) { b.flip(x, y); }, [&](_tagAARect* r) { boxFlip(r, x, y); }),
                SameModifier(in, [](box& b) { b.flip_x(); }, [](_tagAARect* r) { boxFlipX(r); })),
           Both(SameModifier(in, [](box& b) { b.flip_y(); }, [](_tagAARect* r) { boxFlipY(r); }),
                SameModifier(in, [](box& b) { b.flip_xy(); }, [](_tagAARect* r) { boxFlipXY(r); })));
     }},
    {"box::from_rect",
     [](const Inputs& in) {
       tagRECT rect = RectOf(in);
       _tagAARect c;
       rect2box(&rect, &c);
       return Same<_tagAARect>(box::from_rect(rect), c);
     }},
    {"box::to_rect",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       tagRECT c;
       box2rect(&c, &r);
       return Same(box(r).to_rect(), c);
     }},
};

TEST(LayerBox, GivesTheBitsOfTheCStyleCalls) { RunLayerChecks(kBoxChecks); }

// ---- outlines -----------------------------------------------------------------------------------

bool Reverse(const Inputs& in) { return (in.flags & 1u) != 0; }
int Quarter(const Inputs& in) { return static_cast<int>(in.i[0]); }

template <std::size_t N>
AssertionResult SameArray(const std::array<point, N>& layer, const _tagPoint (&c)[N]) {
  return SameChain(layer.data(), N, c, N);
}

const std::vector<LayerCheck> kOutlineChecks = {
    {"ellipse",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       _tagPoint c[13];
       BezierEllipse(c, &r);
       return SameArray(ellipse(r), c);
     }},
    {"top_half",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       _tagPoint c[7];
       TopHalfEllipse(c, Reverse(in), &r);
       return SameArray(top_half(r, Reverse(in)), c);
     }},
    {"bottom_half",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       _tagPoint c[7];
       BottomHalfEllipse(c, Reverse(in), &r);
       return SameArray(bottom_half(r, Reverse(in)), c);
     }},
    {"rounding_quarter",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       _tagPoint c[4];
       RoundingQuarter(c, Quarter(in), Reverse(in), &r);
       return SameArray(rounding_quarter(r, Quarter(in), Reverse(in)), c);
     }},
    {"fitted_rounding_quarter",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       _tagPoint c[4];
       RoundingQuarter2(c, Quarter(in), Reverse(in), &r);
       return SameArray(fitted_rounding_quarter(r, Quarter(in), Reverse(in)), c);
     }},
    {"arc",
     [](const Inputs& in) {
       _tagAARect r = BoxOf(in);
       const float start = FloatOf(in, 4), end = FloatOf(in, 5);
       const int n = ArcParts(start, end);
       if (arc_parts(start, end) != n) {
         return ::testing::AssertionFailure() << "arc_parts " << arc_parts(start, end) << ", ArcParts " << n;
       }
       if (n > kMaxArcParts) return ::testing::AssertionSuccess();  // gigabytes of points
       std::vector<_tagPoint> c(3 * static_cast<std::size_t>(n) + 1);
       const int parts = BezierArc(c.data(), 0, &r, start, end);
       const std::size_t count = 3 * static_cast<std::size_t>(parts) + 1;
       const std::vector<point> layer = arc(r, start, end);
       // Into a view of exactly the size needed, the same points and their count.
       std::vector<point> view(3 * static_cast<std::size_t>(n) + 1);
       const outline_result written = arc(view, r, start, end);
       if (!written || written.count != count || written.needed != view.size()) {
         return ::testing::AssertionFailure() << "into a view: " << written.count << " of " << written.needed;
       }
       return Both(SameChain(layer.data(), layer.size(), c.data(), count),
                   SameChain(view.data(), count, c.data(), count));
     }},
};

TEST(LayerOutline, GivesTheBitsOfTheCStyleCalls) { RunLayerChecks(kOutlineChecks); }

// ---- the implicit form ------------------------------------------------------------------------

const std::vector<LayerCheck> kImplicitChecks = {
    {"implicit_cubic",
     [](const Inputs& in) {
       _tagPoint p[4] = {PointOf(in, 0), PointOf(in, 1), PointOf(in, 2), PointOf(in, 3)};
       _tagMatrix a, b, c;
       ImplicitizeBezier(&p[0], &p[1], &p[2], &p[3], &a, &b, &c);
       const implicit_cubic from_points(p[0], p[1], p[2], p[3]);
       const implicit_cubic from_array(std::array<point, 4>{p[0], p[1], p[2], p[3]});
       return Both(Both(Same<_tagMatrix>(from_points.a(), a), Same<_tagMatrix>(from_points.b(), b)),
                   Both(Same<_tagMatrix>(from_points.c(), c),
                        Both(Same<_tagMatrix>(from_array.a(), a), Same<_tagMatrix>(from_array.c(), c))));
     }},
    {"implicit_cubic::value",
     [](const Inputs& in) {
       _tagPoint p[4] = {PointOf(in, 0), PointOf(in, 1), PointOf(in, 2), PointOf(in, 3)};
       _tagMatrix a, b, c;
       ImplicitizeBezierV(p, &a, &b, &c);
       const implicit_cubic f(p);
       // Mostly points near the curve, some anywhere.
       _tagPoint q = {FloatOf(in, 0), FloatOf(in, 1)};
       const float x = FloatOf(in, 2), y = FloatOf(in, 3);
       return Both(Same(f.value(q), TestPtVsBezier(&q, &a, &b, &c)),
                   Same(f.value(x, y), TestPtVsBezier(x, y, &a, &b, &c)));
     }},
    {"implicit_value",
     [](const Inputs& in) {
       _tagPoint p[4] = {PointOf(in, 0), PointOf(in, 1), PointOf(in, 2), PointOf(in, 3)};
       const float x = FloatOf(in, 0), y = FloatOf(in, 1);
       return Same(implicit_value(p, x, y), TestPtVsBezier2(x, y, p));
     }},
};

TEST(LayerImplicit, GivesTheBitsOfTheCStyleCalls) { RunLayerChecks(kImplicitChecks); }

// ---- bounds of chains -------------------------------------------------------------------------

const std::vector<LayerCheck> kBoundsChecks = {
    {"bounds",
     [](const Inputs& in) {
       const _tagPoint p[7] = {PointOf(in, 0), PointOf(in, 1), PointOf(in, 2), PointOf(in, 3),
                               PointOf(in, 2), PointOf(in, 1), PointOf(in, 0)};
       _tagAARect one, two, none;
       BezierBounds(&one, p, 4);
       BezierBounds(&two, p, 7);
       BezierBounds(&none, p, 5);
       const std::vector<point> chain(p, p + 7);
       const point_span view(const_cast<point*>(p), 4);
       return Both(Both(Same<_tagAARect>(bezier_bounds(p, 4), one), Same<_tagAARect>(bezier_bounds(view), one)),
                   Both(Same<_tagAARect>(bezier_bounds(chain), two),
                        Both(Same<_tagAARect>(bezier_bounds(p), two), Same<_tagAARect>(bezier_bounds(p, 5), none))));
     }},
};

TEST(LayerBounds, GivesTheBitsOfTheCStyleCalls) { RunLayerChecks(kBoundsChecks); }

}  // namespace
}  // namespace kelvor::test
