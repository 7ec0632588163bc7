// The conveniences of the C++ layer on points and matrices (point arithmetic, the checked inverse,
// the conventions of rotations and shears) and its printing: each against its definition in the
// header, on the seeded inputs by bits, and on small fixtures where the definition meets a
// convention (a singular matrix). The conveniences on boxes and outlines are in
// layer_shape_convenience_test.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvor/kelvor.hpp"
#include "kelvor/layer/io.hpp"
#include "support/layer_support.h"
#include "support/bits.h"

namespace kelvor::test {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// ---- points -------------------------------------------------------------------------------------

const std::vector<LayerCheck> kPointChecks = {
    {"point + point",
     [](const Inputs& in) {
       const point a = PointOf(in, 0), b = PointOf(in, 1);
       point sum = a;
       sum += b;
       const point want{Stored(double(a.x) + double(b.x)), Stored(double(a.y) + double(b.y))};
       return Both(Same(a + b, want), Same(sum, want));
     }},
    {"point - point",
     [](const Inputs& in) {
       const point a = PointOf(in, 0), b = PointOf(in, 1);
       point dif = a;
       dif -= b;
       const point want{Stored(double(a.x) - double(b.x)), Stored(double(a.y) - double(b.y))};
       return Both(Same(a - b, want), Same(dif, want));
     }},
    {"-point",
     [](const Inputs& in) {
       const point a = PointOf(in, 0);
       // The sign bits flipped and nothing else: a NaN keeps its payload.
       const std::uint32_t x = Bits(a.x) ^ 0x80000000u, y = Bits(a.y) ^ 0x80000000u;
       return Same(-a, point{FromBits(x), FromBits(y)});
     }},
    {"float * point",
     [](const Inputs& in) {
       const point a = PointOf(in, 0);
       const float s = FloatOf(in, 0);
       point scaled = a;
       scaled *= s;
       const point want{Stored(double(s) * double(a.x)), Stored(double(s) * double(a.y))};
       return Both(Both(Same(s * a, want), Same(a * s, want)), Same(scaled, want));
     }},
    {"dot",
     [](const Inputs& in) {
       const point a = PointOf(in, 0), b = PointOf(in, 1);
       const double sum = double(a.x) * double(b.x) + double(a.y) * double(b.y);
       return Same(dot(a, b), Stored(sum));
     }},
    {"_tagPoint * _tagMatrix",
     [](const Inputs& in) {
       // The records themselves, without the layer's types.
       const _tagMatrix m = MatrixOf(in, 0);
       _tagPoint p = PointOf(in, 0), c = p, in_place = p;
       _tagMatrix copy = m;
       Mult(&c, &copy);
       in_place *= m;
       return Both(Same(p * m, c), Same(in_place, c));
     }},
};

TEST(LayerPoint, ArithmeticIsItsDefinition) { RunLayerChecks(kPointChecks); }

TEST(LayerPoint, ArithmeticRoundsOnceFixtures) {
  // 1 + 2^-24 is not a float: the double sum rounds once, to even, to 1.
  EXPECT_BITS((point{1, 0} + point{FromBits(0x33800000u), 0}).x, 0x3F800000u);
  // 3 * 0.1f rounds to the float nearest to 0.3000000044703484, not to 3 * 0.1.
  EXPECT_BITS((3.0f * point{0.1f, 0}).x, 0x3E99999Au);
  // A product beyond the float range is an infinity, not a wrapped value.
  EXPECT_BITS(dot(point{3e38f, 0}, point{10, 5}), 0x7F800000u);
  EXPECT_BITS(dot(point{3, 4}, point{-4, 3}), 0x00000000u);  // perpendicular: +0
}

// ---- the checked inverse ------------------------------------------------------------------------

bool AllFinite(const _tagMatrix& m) {
  for (const auto& row : m.m) {
    for (const float v : row) {
      if ((Bits(v) & 0x7F800000u) == 0x7F800000u) return false;
    }
  }
  return true;
}

const std::vector<LayerCheck> kInverseChecks = {
    {"matrix::try_inverse",
     [](const Inputs& in) {
       const matrix m = MatrixOf(in, 0);
       const matrix inverse = m.inverse();
       const std::optional<matrix> checked = m.try_inverse();
       if (checked.has_value() != AllFinite(inverse)) {
         return AssertionFailure() << "given " << checked.has_value() << " for the inverse\n  "
                                   << WordsHex(&inverse, sizeof inverse);
       }
       return checked ? Same<_tagMatrix>(*checked, inverse) : AssertionSuccess();
     }},
};

TEST(LayerMatrix, TryInverseIsTheInverseWhenFinite) { RunLayerChecks(kInverseChecks); }

TEST(LayerMatrix, TryInverseRefusesSingularMatrices) {
  const float nan = FromBits(0x7FC00001u);
  struct Case {
    const char* name;
    matrix m;
    bool given;
  };
  const Case kCases[] = {
      {"identity", matrix(), true},
      {"translation", matrix::translation(3, -4), true},
      {"rotation", matrix::rotation(30), true},
      {"zero", matrix::zero(), false},
      {"scale (0, 1)", matrix::scale(0, 1), false},
      {"rank one", matrix(1, 2, 0, 2, 4, 0, 0, 0, 1), false},
      {"a NaN element", matrix(1, 0, 0, 0, 1, 0, nan, 0, 1), false},
      {"tiny but finite inverse", matrix::scale(1e-20f, 1e-20f), true},
      {"inverse beyond the floats", matrix::scale(1e-39f, 1), false},  // 1e39 overflows
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<matrix> inverse = c.m.try_inverse();
    EXPECT_EQ(inverse.has_value(), c.given);
    if (inverse) {
      EXPECT_TRUE(*inverse == c.m.inverse());
    }
  }
}

// The senses and round trips that the documentation warns about, as it states them.
TEST(LayerConventions, RotationTurnsAgainstTheArcsAngles) {
  const point turned = point{1, 0} * matrix::rotation(30);
  EXPECT_NEAR(turned.x, 0.866, 1e-3);
  EXPECT_NEAR(turned.y, -0.5, 1e-6);  // towards -y: up the page
  const point on_arc = ellipse_point(box(-1, -1, 1, 1), 30);
  EXPECT_NEAR(on_arc.x, 0.866, 1e-3);
  EXPECT_NEAR(on_arc.y, 0.5, 1e-6);  // towards +y: down the page
  EXPECT_TRUE(same_bits(point{1, 0} * matrix::rotation(-30), point{turned.x, on_arc.y}));
}

TEST(LayerConventions, ShearsDoNotComeBackThroughATransform) {
  struct Case {
    float p, q;
    double off;  // the largest element difference the documentation gives
  };
  const Case kCases[] = {{0.5f, 0, 0.236}, {1, 0, 0.414}, {0, 1, 0.414}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "shear(" << c.p << ", " << c.q << ")");
    const matrix m = matrix::shear(c.p, c.q);
    const matrix back = transform(m).to_matrix();
    double off = 0;
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) off = std::max(off, std::abs(double(back(r, k)) - double(m(r, k))));
    }
    EXPECT_NEAR(off, c.off, 5e-4);
  }
  // Without a shear the matrix comes back closely.
  const matrix plain = matrix::scale(2, 3) * matrix::rotation(30) * matrix::translation(10, 20);
  const matrix back = transform(plain).to_matrix();
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back(r, k), plain(r, k), 1e-5);
  }
}

// ---- printing -----------------------------------------------------------------------------------

template <class Value>
std::string Printed(const Value& v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

TEST(LayerPrinting, WritesValuesThatReadBack) {
  EXPECT_EQ(Printed(point{1, 0.1f}), "(1, 0.100000001)");
  EXPECT_EQ(Printed(_tagPoint{-0.0f, 3e38f}), "(-0, 3.00000001e+38)");
  EXPECT_EQ(Printed(point{FromBits(0x7FC00001u), FromBits(0xFF800000u)}), "(nan(0x7FC00001), -inf)");
  EXPECT_EQ(Printed(box(0, 0.5f, 10, 5)), "[left 0, top 0.5, right 10, bottom 5]");
  EXPECT_EQ(Printed(matrix::translation(3, 4)), "[[1, 0, 0], [0, 1, 0], [3, 4, 1]]");
  EXPECT_EQ(Printed(matrix::rotation(30)),
            "[[0.866025388, -0.50000006, 0], [0.50000006, 0.866025388, 0], [0, 0, 1]]");
  EXPECT_EQ(Printed(transform()), "{angle 0, scale (1, 1), shear (0, 0), translate (0, 0), axis (1, 0)}");
  // The stream's own format is left as it was.
  std::ostringstream out;
  out << std::hex << std::scientific;
  out.precision(3);
  out << point{0.5f, 2};
  out << 255 << ' ' << 0.5;
  EXPECT_EQ(out.str(), "(0.5, 2)ff 5.000e-01");
  EXPECT_EQ(out.precision(), 3);
}

}  // namespace
}  // namespace kelvor::test
