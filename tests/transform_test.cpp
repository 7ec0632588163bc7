// Transform parameters: InitTransform, Transform2Matrix and Matrix2Transform.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "kelvor/foundation.h"
#include "kelvor/matrix.h"
#include "support/bits.h"
#include "support/matrix_cases.h"
#include "support/matrix_suite.h"
#include "support/saved_variables.h"
#include "support/trig_reference.h"

using namespace kelvor::test;

namespace {

// The eleven fields in record order, for tables and messages.
struct Fields {
  float v[11];
};

Fields FieldsOf(const _tagTransform& t) {
  Fields f;
  static_assert(sizeof(f.v) == sizeof(t));
  std::memcpy(f.v, &t, sizeof(t));
  return f;
}

const char* const kFieldNames[11] = {"angle",      "reserved1",  "reserved2", "axisX",
                                     "axisY",      "translateX", "translateY", "scaleX",
                                     "scaleY",     "shear01",    "shear10"};

// A record whose every field is a signalling-NaN pattern.
_tagTransform GarbageTransform() {
  _tagTransform t;
  float v[11];
  for (int k = 0; k < 11; ++k) v[k] = FromBits(0x7FA00010u + std::uint32_t(k));
  std::memcpy(&t, v, sizeof(t));
  return t;
}

TEST(InitTransform, WritesTheParametersOfTheIdentity) {
  _tagTransform t = GarbageTransform();
  InitTransform(&t);
  const std::uint32_t kExpected[11] = {0, 0, 0, kOne, 0, 0, 0, kOne, kOne, 0, 0};
  const Fields f = FieldsOf(t);
  for (int k = 0; k < 11; ++k) EXPECT_BITS(f.v[k], kExpected[k]) << kFieldNames[k];
}

TEST(Transform2Matrix, OfTheDefaultsIsTheIdentityWithPositiveZeros) {
  _tagTransform t;
  InitTransform(&t);
  _tagMatrix m = kelvor::test::Garbage();
  Transform2Matrix(&m, &t);
  _tagMatrix identity;
  IdentityMatrix(&identity);
  EXPECT_TRUE(SameBits(m, identity));
}

// Scale, shear, rotation, translation, each product rounded into a float matrix before the
// next factor is applied.
_tagMatrix ReferenceTransform2Matrix(const _tagTransform& t) {
  const double r = double(deg2rad) * double(t.angle);
  const kelvor::test::SinCos sc = kelvor::test::ReferenceSinCos(r);
  const float c = Stored(sc.cos), s = Stored(sc.sin);
  const _tagMatrix scale = MatrixOf(t.scaleX, 0, 0, 0, t.scaleY, 0, 0, 0, 1);
  const _tagMatrix shear = MatrixOf(1, t.shear01, 0, t.shear10, 1, 0, 0, 0, 1);
  const _tagMatrix rotation = MatrixOf(c, -s, 0, s, c, 0, 0, 0, 1);
  const _tagMatrix translation = MatrixOf(1, 0, 0, 0, 1, 0, t.translateX, t.translateY, 1);
  return ReferenceProduct(ReferenceProduct(ReferenceProduct(scale, shear), rotation),
                          translation);
}

TEST(Transform2Matrix, MatchesThePlainReferenceBitForBit) {
  std::mt19937 rng(4001);
  for (int i = 0; i < 50000; ++i) {
    _tagTransform t = GarbageTransform();
    t.angle = i % 8 == 0 ? DrawFloat(rng) : Stored(double(rng()) / 0x1p32 * 360.0 - 180.0);
    t.translateX = DrawFloat(rng);
    t.translateY = DrawFloat(rng);
    t.scaleX = DrawFloat(rng);
    t.scaleY = DrawFloat(rng);
    t.shear01 = i % 2 == 0 ? 0.0f : DrawFloat(rng);
    t.shear10 = i % 3 == 0 ? 0.0f : DrawFloat(rng);
    _tagMatrix m = kelvor::test::Garbage();
    Transform2Matrix(&m, &t);
    ASSERT_TRUE(SameFloats(m, ReferenceTransform2Matrix(t)))
        << "case " << i << " angle " << Hex(t.angle) << " scale " << Hex(t.scaleX) << ", "
        << Hex(t.scaleY) << " shear " << Hex(t.shear01) << ", " << Hex(t.shear10);
  }
}

TEST(Matrix2Transform, TakesApartTheElementaryMatrices) {
  // residue: shear10 is only bounded, as a rounding residue of the second row.
  struct Case { const char* name; _tagMatrix m; std::uint32_t bits[11]; bool residue; };
  _tagMatrix identity, translation, rotation;
  IdentityMatrix(&identity);
  TranslationMatrix(&translation, 5, 7);
  RotationMatrix(&rotation, 30);
  // Fields: angle, -, -, axisX, axisY, translateX, translateY, scaleX, scaleY, shear01, shear10.
  const Case kCases[] = {
      {"identity", identity, {kNegZero, 0, 0, kOne, 0, 0, 0, kOne, kOne, 0, 0}, false},
      {"translation(5, 7)", translation,
       {kNegZero, 0, 0, kOne, 0, 0x40A00000, 0x40E00000, kOne, kOne, 0, 0}, false},
      // 30.0000019, 0.866025388, -0.50000006.
      {"rotation(30)", rotation,
       {0x41F00001, 0, 0, 0x3F5DB3D7, 0xBF000001, 0, 0, kOne, kOne, 0, 0}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    _tagMatrix m = c.m;
    _tagTransform t = GarbageTransform();
    t.reserved1 = 0;
    t.reserved2 = 0;
    Matrix2Transform(&t, &m);
    const Fields f = FieldsOf(t);
    for (int k = 0; k < (c.residue ? 10 : 11); ++k) {
      EXPECT_BITS(f.v[k], c.bits[k]) << kFieldNames[k];
    }
    if (c.residue) {
      EXPECT_LT(std::fabs(t.shear10), 1e-7) << Hex(t.shear10);
    }
  }
}

TEST(Matrix2Transform, LeavesTheReservedFieldsAlone) {
  _tagMatrix m;
  RotationMatrix(&m, 45);
  _tagTransform t = GarbageTransform();
  Matrix2Transform(&t, &m);
  EXPECT_BITS(t.reserved1, 0x7FA00011);
  EXPECT_BITS(t.reserved2, 0x7FA00012);
}

TEST(Matrix2Transform, ScaleRotationTranslationComesBackClosely) {
  _tagMatrix s, r, x, sr, m;
  ScaleMatrix(&s, 2, 3);
  RotationMatrix(&r, 30);
  TranslationMatrix(&x, 10, 20);
  Mult(&s, &r, &sr);
  Mult(&sr, &x, &m);
  _tagTransform t;
  Matrix2Transform(&t, &m);
  // The exact computation gives 29.9999962 (0x41EFFFFE) and 2.99999976 (0x403FFFFF).
  EXPECT_NEAR(t.angle, 30.0, 1e-5) << Hex(t.angle);
  EXPECT_NEAR(t.scaleX, 2.0, 1e-5) << Hex(t.scaleX);
  EXPECT_NEAR(t.scaleY, 3.0, 1e-5) << Hex(t.scaleY);
  EXPECT_BITS(t.translateX, 0x41200000);  // 10, copied
  EXPECT_BITS(t.translateY, 0x41A00000);  // 20
  EXPECT_LT(std::fabs(t.shear01), 1e-6) << Hex(t.shear01);
  EXPECT_LT(std::fabs(t.shear10), 1e-6) << Hex(t.shear10);

  _tagMatrix back;
  Transform2Matrix(&back, &t);
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(back.m[k / 3][k % 3], m.m[k / 3][k % 3], 1e-6) << "element " << k;
  }
}

// A rotation matrix gives back its angle, unit scales and the first row as the axis.
TEST(Matrix2Transform, RotationComesBackAsItsAngle) {
  std::mt19937 rng(4002);
  for (int i = 0; i < 20000; ++i) {
    const float a = Stored(double(rng()) / 0x1p32 * 359.0 - 179.5);
    _tagMatrix m;
    RotationMatrix(&m, a);
    _tagTransform t;
    Matrix2Transform(&t, &m);
    SCOPED_TRACE(testing::Message() << "angle " << Hex(a));
    ASSERT_NEAR(t.angle, a, 1e-4);
    ASSERT_NEAR(t.scaleX, 1.0, 2e-7);
    ASSERT_NEAR(t.scaleY, 1.0, 2e-7);
    ASSERT_NEAR(t.axisX, m.m[0][0], 2e-7);
    ASSERT_NEAR(t.axisY, m.m[0][1], 2e-7);
  }
}

// Where axisY is exactly zero, shear10 is solved through m10 instead of 0/0, and likewise
// shear01 through m00 where axisX is exactly zero.
TEST(Matrix2Transform, ZeroAxisComponentSolvesThroughTheOtherElement) {
  // Without rotation: both shears +0, and the record composes back to the very matrix.
  struct Case { const char* name; _tagMatrix m; };
  const Case kUnrotated[] = {
      {"identity", MatrixOf(1, 0, 0, 0, 1, 0, 0, 0, 1)},
      {"scale(2, 5)", MatrixOf(2, 0, 0, 0, 5, 0, 0, 0, 1)},
      {"scale(0.375, 3) and translation(-6, 1.5)", MatrixOf(0.375f, 0, 0, 0, 3, 0, -6, 1.5f, 1)},
      {"translation(5, 7)", MatrixOf(1, 0, 0, 0, 1, 0, 5, 7, 1)},
  };
  for (const Case& c : kUnrotated) {
    SCOPED_TRACE(c.name);
    _tagMatrix m = c.m;
    _tagTransform t;
    Matrix2Transform(&t, &m);
    EXPECT_BITS(t.axisY, 0);
    EXPECT_BITS(t.shear01, 0);
    EXPECT_BITS(t.shear10, 0);
    _tagMatrix back;
    Transform2Matrix(&back, &t);
    EXPECT_TRUE(SameBits(back, c.m));
  }

  // A pure shear in m10 comes back as q / sqrt(1 + q^2), near q for small q.
  for (float q : {0.5f, -2.0f, 0.001f}) {
    SCOPED_TRACE(testing::Message() << "shear(0, " << q << ")");
    _tagMatrix m;
    ShearMatrix(&m, 0, q);
    _tagTransform t;
    Matrix2Transform(&t, &m);
    EXPECT_BITS(t.shear01, 0);
    EXPECT_EQ(Bits(t.shear10), Bits(Stored(double(q) / std::sqrt(1.0 + double(q) * q))))
        << Hex(t.shear10);
  }

  // An exact quarter turn has axisX = 0: shear01 = (0 - 0/1) / -1, a zero instead of 0/0.
  _tagMatrix quarter = MatrixOf(0, -1, 0, 1, 0, 0, 0, 0, 1);
  _tagTransform t;
  Matrix2Transform(&t, &quarter);
  EXPECT_BITS(t.axisX, 0);
  EXPECT_BITS(t.axisY, 0xBF800000);
  EXPECT_BITS(t.shear01, kNegZero);
  EXPECT_BITS(t.shear10, kNegZero);
  EXPECT_NEAR(t.angle, 90.0, 1e-5);

  // RotationMatrix(90) then a translation by (10, 20): the cosine residue m00 = -1.55e-7 is
  // lost in P1.x = m00 + 10, so axisX vanishes. shear01 = (0 - m00/1) / -1 = m00 stays finite
  // and the record composes back closely.
  _tagMatrix r, x, m;
  RotationMatrix(&r, 90);
  TranslationMatrix(&x, 10, 20);
  Mult(&r, &x, &m);
  Matrix2Transform(&t, &m);
  EXPECT_BITS(t.axisX, 0);
  EXPECT_EQ(Bits(t.shear01), Bits(m.m[0][0])) << Hex(t.shear01);
  _tagMatrix back;
  Transform2Matrix(&back, &t);
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(back.m[k / 3][k % 3], m.m[k / 3][k % 3], 1e-6) << "element " << k;
  }
}

TEST(Matrix2Transform, DegenerateMatricesComputeThrough) {
  // A zero first row: scaleX = 0, so the axis, the angle and both shears are NaN, while
  // scaleY and the translation come out as usual.
  _tagMatrix zero = MatrixOf(0, 0, 0, 0, 2, 0, 3, 4, 1);
  _tagTransform t;
  Matrix2Transform(&t, &zero);
  EXPECT_BITS(t.scaleX, 0);
  EXPECT_BITS(t.scaleY, 0x40000000);
  EXPECT_BITS(t.translateX, 0x40400000);
  EXPECT_BITS(t.translateY, 0x40800000);
  for (float v : {t.axisX, t.axisY, t.angle, t.shear01, t.shear10}) EXPECT_TRUE(std::isnan(v));

  // A first row whose length overflows float: both axis components vanish, and the general
  // formulas give 0/0 for shear01 and 1/0 for shear10.
  _tagMatrix huge = MatrixOf(3e38f, 3e38f, 0, 0, 1, 0, 0, 0, 1);
  Matrix2Transform(&t, &huge);
  EXPECT_BITS(t.scaleX, 0x7F800000);
  EXPECT_BITS(t.axisX, 0);
  EXPECT_BITS(t.axisY, 0);
  EXPECT_TRUE(std::isnan(t.shear01));
  EXPECT_BITS(t.shear10, 0x7F800000);

  // The unit vectors go through the point mapping itself: an infinite m10 meets the 0 of
  // (1, 0) there, so the image of the x axis is NaN although m00 and m20 are finite.
  _tagMatrix infinite = MatrixOf(1, 0, 0, FromBits(0x7F800000), 1, 0, 0, 0, 1);
  Matrix2Transform(&t, &infinite);
  EXPECT_TRUE(std::isnan(t.scaleX));
  EXPECT_BITS(t.scaleY, 0x7F800000);
}

// Steps of the decomposition with the named float intermediates rounded as stored.
_tagTransform ReferenceMatrix2Transform(const _tagMatrix& m) {
  const double m00 = m.m[0][0], m01 = m.m[0][1], m10 = m.m[1][0], m11 = m.m[1][1];
  const double m20 = m.m[2][0], m21 = m.m[2][1];
  const double p1x = Stored((0.0 * m10 + 1.0 * m00) + m20);
  const double p1y = Stored((0.0 * m11 + 1.0 * m01) + m21);
  const double p2x = Stored((1.0 * m10 + 0.0 * m00) + m20);
  const double p2y = Stored((1.0 * m11 + 0.0 * m01) + m21);
  const double ux = p1x - m20, uy = p1y - m21, vx = p2x - m20, vy = p2y - m21;
  const double scaleX = Stored(std::sqrt(uy * uy + ux * ux));
  const double sy = std::sqrt(vy * vy + vx * vx);
  const double axisX = Stored(ux / scaleX), axisY = Stored(uy / scaleX);
  _tagTransform t = GarbageTransform();
  t.angle = Stored(-std::atan2(axisY, axisX) * double(rad2deg));
  t.axisX = Stored(axisX);
  t.axisY = Stored(axisY);
  t.translateX = m.m[2][0];
  t.translateY = m.m[2][1];
  t.scaleX = Stored(scaleX);
  t.scaleY = Stored(sy);
  t.shear01 = Stored(axisX == 0 && axisY != 0 ? (axisX - m00 / scaleX) / axisY
                                              : (m01 / scaleX - axisY) / axisX);
  t.shear10 = Stored(axisY == 0 && axisX != 0 ? (m10 / sy + axisY) / axisX
                                              : (m11 / sy - axisX) / axisY);
  return t;
}

TEST(Matrix2Transform, MatchesThePlainReferenceBitForBit) {
  std::mt19937 rng(4003);
  for (int i = 0; i < 100000; ++i) {
    _tagMatrix m = DrawMatrix(rng);
    if (i % 4 == 0) m.m[0][1] = 0;  // exercises the zero-axisY path
    if (i % 4 == 1) m.m[0][0] = 0;  // and the zero-axisX one
    _tagTransform t = GarbageTransform();
    Matrix2Transform(&t, &m);
    const Fields got = FieldsOf(t);
    const Fields expected = FieldsOf(ReferenceMatrix2Transform(m));
    for (int k = 0; k < 11; ++k) {
      ASSERT_TRUE(k == 1 || k == 2 ? Bits(got.v[k]) == Bits(expected.v[k])
                                   : SameFloat(got.v[k], expected.v[k]))
          << kFieldNames[k] << " got " << Hex(got.v[k]) << " expected " << Hex(expected.v[k])
          << "\ncase " << i << "\n" << MatrixHex(m);
    }
  }
}

// A host that changes an angle factor sees the change at the next call; the fixture puts the
// factors back.
using AngleFactor = kelvor::test::WritesVariables;

TEST_F(AngleFactor, Matrix2TransformReadsRad2DegAtEveryCall) {
  _tagMatrix m;
  RotationMatrix(&m, 30);
  _tagTransform t;
  Matrix2Transform(&t, &m);
  EXPECT_BITS(t.angle, 0x41F00001);
  rad2deg = 1.0f;  // a host that works in radians
  Matrix2Transform(&t, &m);
  EXPECT_EQ(Bits(t.angle), Bits(Stored(-std::atan2(double(t.axisY), double(t.axisX)))));
  EXPECT_NEAR(t.angle, 0.5235988, 1e-6);
}

TEST_F(AngleFactor, Transform2MatrixReadsDeg2RadAtEveryCall) {
  _tagTransform t;
  InitTransform(&t);
  t.angle = 30;
  _tagMatrix m;
  Transform2Matrix(&m, &t);
  EXPECT_BITS(m.m[1][0], 0x3F000001);
  deg2rad = 0.0f;  // every angle is now no rotation at all
  Transform2Matrix(&m, &t);
  _tagMatrix identity;
  IdentityMatrix(&identity);
  EXPECT_TRUE(SameBits(m, identity));
}

}  // namespace
