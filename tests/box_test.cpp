// Axis-aligned boxes: the empty box and bounding boxes, centre, offset, inflate, scale, the
// strict point test, flips and the integer rectangle (box_property_test.cpp compares the
// arithmetic with plain references on seeded boxes).
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#if defined(_WIN32)
// There the integer rectangle is the platform's own record.
#  include "support/windows_lean.h"
#endif

#include <gtest/gtest.h>

#include "kelvor/box.h"
#include "support/bits.h"
#include "support/saved_variables.h"

using kelvor::test::Bits;
using kelvor::test::FromBits;
using kelvor::test::Hex;
using kelvor::test::SameFloat;

namespace {

constexpr std::uint32_t kPosInf = 0x7F800000u;
constexpr std::uint32_t kNegInf = 0xFF800000u;
constexpr std::uint32_t kQuietNan = 0x7FC00000u;
// Signalling NaNs (quiet bit clear) with payloads: a trip through double would set bit 22.
constexpr std::uint32_t kSignallingA = 0x7FA00001u;
constexpr std::uint32_t kSignallingB = 0xFF800123u;
constexpr std::uint32_t kSignallingC = 0x7F812345u;
constexpr std::uint32_t kSignallingD = 0xFFBFFFFFu;

const float kNan = FromBits(kQuietNan);
const float kInf = FromBits(kPosInf);

std::string BoxText(const _tagAARect& b) {
  return "(" + Hex(b.left) + ", " + Hex(b.top) + ", " + Hex(b.right) + ", " + Hex(b.bottom) + ")";
}

// Every edge by its bits.
void ExpectBoxBits(const _tagAARect& got, std::uint32_t l, std::uint32_t t, std::uint32_t r,
                   std::uint32_t b) {
  EXPECT_BITS(got.left, l);
  EXPECT_BITS(got.top, t);
  EXPECT_BITS(got.right, r);
  EXPECT_BITS(got.bottom, b);
}

void ExpectBoxBits(const _tagAARect& got, const _tagAARect& want) {
  ExpectBoxBits(got, Bits(want.left), Bits(want.top), Bits(want.right), Bits(want.bottom));
}

// ---- boxInit and boxIncludePoint -----------------------------------------------------------

TEST(BoxInit, MakesTheEmptyBox) {
  _tagAARect box = {1, 2, 3, 4};
  boxInit(&box);
  ExpectBoxBits(box, kPosInf, kPosInf, kNegInf, kNegInf);
}

// Writes the exported infinities as a host may; the fixture puts them back afterwards.
using BoxInitVariables = kelvor::test::WritesVariables;

TEST_F(BoxInitVariables, HostWritesShowAtTheNextCall) {
  _tagAARect box;
  boxInit(&box);
  ExpectBoxBits(box, kPosInf, kPosInf, kNegInf, kNegInf);
  posInf = 5.0f;
  negInf = -7.0f;
  boxInit(&box);
  ExpectBoxBits(box, 0x40A00000u, 0x40A00000u, 0xC0E00000u, 0xC0E00000u);
  // A second write is seen too (nothing is cached), and the values are copied bit for bit.
  posInf = FromBits(kSignallingA);
  negInf = FromBits(0x00000001u);
  boxInit(&box);
  ExpectBoxBits(box, kSignallingA, kSignallingA, 0x00000001u, 0x00000001u);
}

TEST(BoxIncludePoint, GrowsTheEmptyBoxPointByPoint) {
  _tagAARect box;
  boxInit(&box);
  _tagPoint p = {3, 4};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, {3, 4, 3, 4});
  p = {1, 9};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, {1, 4, 3, 9});
  p = {2, 5};  // inside: nothing moves
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, {1, 4, 3, 9});
  p = {-1e30f, 1e30f};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, {-1e30f, 4, 3, 1e30f});
}

TEST(BoxIncludePoint, NanCoordinateReplacesLeftOrTopOnly) {
  _tagAARect box = {1, 4, 3, 9};
  _tagPoint p = {kNan, 5};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, kQuietNan, Bits(4.0f), Bits(3.0f), Bits(9.0f));
  // A NaN left is replaced by the next x whatever it is, here one inside the old extent.
  p = {2, 5};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, {2, 4, 3, 9});

  p = {2, kNan};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, Bits(2.0f), kQuietNan, Bits(3.0f), Bits(9.0f));
  p = {2, 8};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, {2, 8, 3, 9});
}

TEST(BoxIncludePoint, NanRightOrBottomIsNeverReplaced) {
  _tagAARect box = {0, 0, kNan, kNan};
  for (float v : {1e30f, -1e30f, kInf, 0.0f}) {
    SCOPED_TRACE(Hex(v));
    _tagPoint p = {v, v};
    boxIncludePoint(&box, &p);
    EXPECT_BITS(box.right, kQuietNan);
    EXPECT_BITS(box.bottom, kQuietNan);
  }
  EXPECT_BITS(box.left, Bits(-1e30f));
  EXPECT_BITS(box.top, Bits(-1e30f));
}

TEST(BoxIncludePoint, CopiesSignallingNanPayloads) {
  _tagAARect box;
  boxInit(&box);
  _tagPoint p = {FromBits(kSignallingA), FromBits(kSignallingB)};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, kSignallingA, kSignallingB, kNegInf, kNegInf);
  // A finite point replaces the NaN left and top and moves the infinite right and bottom.
  p = {FromBits(0x00000003u), -0.0f};
  boxIncludePoint(&box, &p);
  ExpectBoxBits(box, 0x00000003u, 0x80000000u, 0x00000003u, 0x80000000u);
}

// ---- boxCenter and boxOffset ---------------------------------------------------------------

TEST(BoxCenter, HalvesTheSumsInDouble) {
  struct Case { _tagAARect box; std::uint32_t x, y; };
  const Case kCases[] = {
      {{0, 0, 10, 10}, Bits(5.0f), Bits(5.0f)},
      {{10, 2, 0, -3}, Bits(5.0f), Bits(-0.5f)},  // edge order does not matter
      // 3e38 + 3e38 overflows in float but not in double.
      {{3e38f, -3e38f, 3e38f, -3e38f}, Bits(3e38f), Bits(-3e38f)},
      // The sum of the smallest subnormals is halved before rounding: 1.5 ulp ties to 2.
      {{FromBits(1), FromBits(1), FromBits(2), FromBits(0)}, 0x00000002u, 0x00000000u},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(BoxText(c.box));
    _tagAARect box = c.box;
    _tagPoint p = {-1, -1};
    boxCenter(&box, &p);
    EXPECT_BITS(p.x, c.x);
    EXPECT_BITS(p.y, c.y);
    ExpectBoxBits(box, c.box);  // the box is unchanged
  }
}

TEST(BoxCenter, EmptyBoxGivesNan) {
  _tagAARect box;
  boxInit(&box);
  _tagPoint p = {0, 0};
  boxCenter(&box, &p);
  EXPECT_TRUE(SameFloat(p.x, kNan)) << Hex(p.x);
  EXPECT_TRUE(SameFloat(p.y, kNan)) << Hex(p.y);
}

TEST(BoxOffset, MovesEveryEdge) {
  _tagAARect box = {1, 2, 3, 4};
  _tagPoint d = {10, -20};
  boxOffset(&box, &d);
  ExpectBoxBits(box, {11, -18, 13, -16});
  // The empty box stays empty under a finite offset.
  boxInit(&box);
  boxOffset(&box, &d);
  ExpectBoxBits(box, kPosInf, kPosInf, kNegInf, kNegInf);
}

// ---- boxInflate and boxScale ---------------------------------------------------------------

struct EdgeCase {
  const char* name;
  void (*apply)(_tagAARect*);
  _tagAARect in, want;
};

void RunEdgeCases(const EdgeCase* begin, const EdgeCase* end) {
  for (const EdgeCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << c->name << " on " << BoxText(c->in));
    _tagAARect box = c->in;
    c->apply(&box);
    ExpectBoxBits(box, c->want);
  }
}

TEST(BoxInflate, MovesEdgesInwardsByTheAmounts) {
  const EdgeCase kCases[] = {
      {"d = 1", [](_tagAARect* b) { boxInflate(b, 1.0f); }, {0, 0, 10, 10}, {1, 1, 9, 9}},
      {"d = -1", [](_tagAARect* b) { boxInflate(b, -1.0f); }, {0, 0, 10, 10}, {-1, -1, 11, 11}},
      // On a reversed box a positive amount makes it larger.
      {"d = 1", [](_tagAARect* b) { boxInflate(b, 1.0f); }, {10, 10, 0, 0}, {11, 11, -1, -1}},
      {"dx, dy", [](_tagAARect* b) { boxInflate(b, 1.0f, 2.0f); }, {0, 0, 10, 10}, {1, 2, 9, 8}},
      {"l, t, r, b", [](_tagAARect* b) { boxInflate(b, 1.0f, 2.0f, 3.0f, 4.0f); },
       {0, 0, 10, 10}, {1, 2, 7, 6}},
      {"point", [](_tagAARect* b) { _tagPoint d = {1, 2}; boxInflate(b, &d); },
       {0, 0, 10, 10}, {1, 2, 9, 8}},
      // The first point is the horizontal pair: its y goes to the right edge.
      {"h, v", [](_tagAARect* b) { _tagPoint h = {1, 2}, v = {3, 4}; boxInflate(b, &h, &v); },
       {0, 0, 10, 10}, {1, 3, 8, 6}},
  };
  RunEdgeCases(std::begin(kCases), std::end(kCases));
}

TEST(BoxScale, BlendsTheEdgesAboutTheCentre) {
  const EdgeCase kCases[] = {
      {"s = 2", [](_tagAARect* b) { boxScale(b, 2.0f); }, {0, 0, 10, 10}, {-5, -5, 15, 15}},
      {"s = 0", [](_tagAARect* b) { boxScale(b, 0.0f); }, {0, 0, 10, 10}, {5, 5, 5, 5}},
      {"s = -1", [](_tagAARect* b) { boxScale(b, -1.0f); }, {0, 0, 10, 10}, {10, 10, 0, 0}},
      {"s = 1", [](_tagAARect* b) { boxScale(b, 1.0f); }, {1, -2, 3, 7}, {1, -2, 3, 7}},
      {"sx, sy", [](_tagAARect* b) { boxScale(b, 2.0f, 0.0f); }, {0, 0, 10, 10}, {-5, 5, 15, 5}},
      {"point", [](_tagAARect* b) { _tagPoint s = {-1, 2}; boxScale(b, &s); },
       {0, 0, 10, 10}, {10, -5, 0, 15}},
      // The products are formed in double: 3e38 * 1.5 would overflow in float.
      {"s = 2", [](_tagAARect* b) { boxScale(b, 2.0f); },
       {3e38f, -3e38f, 3e38f, -3e38f}, {3e38f, -3e38f, 3e38f, -3e38f}},
  };
  RunEdgeCases(std::begin(kCases), std::end(kCases));
}

// ---- boxPtIn -------------------------------------------------------------------------------

TEST(BoxPtIn, IsStrictInEitherEdgeOrder) {
  struct Case { _tagAARect box; _tagPoint p; bool inside; };
  const float big = std::numeric_limits<float>::max();
  const Case kCases[] = {
      {{0, 0, 10, 10}, {5, 5}, true},
      {{0, 0, 10, 10}, {0, 5}, false},   // on the edges
      {{0, 0, 10, 10}, {10, 5}, false},
      {{0, 0, 10, 10}, {5, 0}, false},
      {{0, 0, 10, 10}, {5, 10}, false},
      {{0, 0, 10, 10}, {5, 11}, false},  // x inside, y not
      {{0, 0, 10, 10}, {-1, 5}, false},
      {{10, 10, 0, 0}, {5, 5}, true},    // flipped in both axes
      {{10, 10, 0, 0}, {10, 5}, false},
      {{10, 10, 0, 0}, {5, 0}, false},
      {{10, 0, 0, 10}, {5, 5}, true},    // flipped in x only
      {{10, 0, 0, 10}, {11, 5}, false},
      {{0, 3, 0, 10}, {0, 5}, false},    // zero extent contains nothing
      {{kInf, kInf, -kInf, -kInf}, {0, 0}, true},  // the empty box: reversed infinite edges
      {{kInf, kInf, -kInf, -kInf}, {-big, big}, true},
      {{kInf, kInf, -kInf, -kInf}, {kInf, 0}, false},
      {{kInf, kInf, -kInf, -kInf}, {kNan, 0}, false},
      {{0, 0, 10, 10}, {kNan, 5}, false},
      {{10, 10, 0, 0}, {5, kNan}, false},
      // NaN edges follow the comparisons as written: a NaN left excludes every x, a NaN
      // right leaves only x > left.
      {{kNan, 0, 10, 10}, {5, 5}, false},
      {{0, 0, kNan, 10}, {5, 5}, true},
      {{0, 0, kNan, 10}, {1e30f, 5}, true},
      {{0, 0, kNan, 10}, {-5, 5}, false},
      {{0, 0, 10, kNan}, {5, 1e30f}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << BoxText(c.box) << " point (" << Hex(c.p.x) << ", "
                                    << Hex(c.p.y) << ")");
    _tagAARect box = c.box;
    _tagPoint p = c.p;
    EXPECT_EQ(boxPtIn(&box, &p), c.inside);
  }
}

// ---- flips ---------------------------------------------------------------------------------

TEST(BoxFlip, SwapsTheEdgesOfTheChosenAxes) {
  struct Case { const char* name; void (*apply)(_tagAARect*); int from[4]; };
  // from[i]: the entry edge that lands in edge i (0 left, 1 top, 2 right, 3 bottom).
  const Case kCases[] = {
      {"boxFlip(true, false)", [](_tagAARect* b) { boxFlip(b, true, false); }, {2, 1, 0, 3}},
      {"boxFlip(false, true)", [](_tagAARect* b) { boxFlip(b, false, true); }, {0, 3, 2, 1}},
      {"boxFlip(true, true)", [](_tagAARect* b) { boxFlip(b, true, true); }, {2, 3, 0, 1}},
      {"boxFlip(false, false)", [](_tagAARect* b) { boxFlip(b, false, false); }, {0, 1, 2, 3}},
      {"boxFlipX", [](_tagAARect* b) { boxFlipX(b); }, {2, 1, 0, 3}},
      {"boxFlipY", [](_tagAARect* b) { boxFlipY(b); }, {0, 3, 2, 1}},
      {"boxFlipXY", [](_tagAARect* b) { boxFlipXY(b); }, {2, 3, 0, 1}},
  };
  // An ordinary box, and one of signalling NaNs whose payloads must arrive unchanged.
  const std::uint32_t kBoxes[][4] = {
      {Bits(1.0f), Bits(2.0f), Bits(3.0f), Bits(4.0f)},
      {kSignallingA, kSignallingB, kSignallingC, kSignallingD},
  };
  for (const Case& c : kCases) {
    for (const auto& edges : kBoxes) {
      SCOPED_TRACE(testing::Message() << c.name << std::hex << " on 0x" << edges[0]);
      _tagAARect box = {FromBits(edges[0]), FromBits(edges[1]), FromBits(edges[2]),
                        FromBits(edges[3])};
      c.apply(&box);
      ExpectBoxBits(box, edges[c.from[0]], edges[c.from[1]], edges[c.from[2]],
                    edges[c.from[3]]);
    }
  }
}

// ---- the integer rectangle -----------------------------------------------------------------

TEST(Rect2Box, RoundsEachEdgeToTheNearestFloat) {
  struct Case { std::int32_t v; std::uint32_t bits; };
  const Case kCases[] = {
      {0, 0x00000000u},
      {-3, 0xC0400000u},
      {16777216, 0x4B800000u},
      {16777217, 0x4B800000u},   // halfway: ties to the even 16777216
      {16777219, 0x4B800002u},   // halfway: ties to the even 16777220
      {-16777217, 0xCB800000u},
      {2147483647, 0x4F000000u},  // rounds up to 2^31
      {-2147483647 - 1, 0xCF000000u},
      {2147483583, 0x4EFFFFFFu},  // just below the halfway point 2^31 - 64
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.v);
    tagRECT rect = {c.v, 1, 2, 3};
    _tagAARect box;
    rect2box(&rect, &box);
    EXPECT_BITS(box.left, c.bits);
    // The other edges go to their own fields.
    EXPECT_BITS(box.top, Bits(1.0f));
    EXPECT_BITS(box.right, Bits(2.0f));
    EXPECT_BITS(box.bottom, Bits(3.0f));
  }
}

TEST(Box2Rect, TruncatesTowardZero) {
  _tagAARect box = {0.5f, -0.5f, 10.9f, -10.9f};
  tagRECT rect = {9, 9, 9, 9};
  box2rect(&rect, &box);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 10);
  EXPECT_EQ(rect.bottom, -10);
}

TEST(Box2Rect, SaturatesOutsideInt32) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case { std::uint32_t bits; std::int32_t v; };
  const Case kCases[] = {
      {Bits(2.7f), 2},
      {Bits(-2.7f), -2},
      {Bits(-0.0f), 0},
      {0x00000001u, 0},                  // smallest subnormal
      {Bits(2147483520.0f), 2147483520},  // largest float below 2^31
      {Bits(2147483648.0f), kMax},       // 2^31: just out of range
      {Bits(-2147483648.0f), kMin},      // -2^31 is in range
      {Bits(-2147483904.0f), kMin},      // the next float below
      {Bits(3e38f), kMax},
      {kPosInf, kMax},
      {kNegInf, kMin},
      {kQuietNan, 0},
      {0xFFC00000u, 0},                  // negative NaN
      {kSignallingA, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Hex(FromBits(c.bits)));
    const float e = FromBits(c.bits);
    _tagAARect box = {e, e, e, e};
    tagRECT rect = {9, 9, 9, 9};
    box2rect(&rect, &box);
    EXPECT_EQ(rect.left, c.v);
    EXPECT_EQ(rect.top, c.v);
    EXPECT_EQ(rect.right, c.v);
    EXPECT_EQ(rect.bottom, c.v);
  }
}

}  // namespace
