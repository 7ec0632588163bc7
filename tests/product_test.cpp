// The matrix product, the in-place products, Det and Inv: the operations of
// src/matrix/product.cpp.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kelvor/foundation.h"
#include "kelvor/matrix.h"
#include "support/bits.h"
#include "support/matrix_cases.h"
#include "support/matrix_suite.h"

using namespace kelvor::test;

namespace {

// ---- product ---------------------------------------------------------------------------------

TEST(MatrixProduct, MapsByTheLeftFactorFirst) {
  _tagMatrix t, s, out;
  TranslationMatrix(&t, 1, 0);
  ScaleMatrix(&s, 2, 2);
  Mult(&t, &s, &out);  // translate, then scale
  EXPECT_BITS(out.m[2][0], 0x40000000);
  Mult(&s, &t, &out);  // scale, then translate
  EXPECT_BITS(out.m[2][0], kOne);
}

TEST(MatrixProduct, AddsTheTermsInTheOrderZeroTwoOne) {
  // Row (1, 1, 1) times the column (2^30, 2^-30, -2^30): adding the k = 0 and k = 2 terms
  // first cancels exactly and keeps 2^-30; adding k = 1 to 2^30 first loses it.
  _tagMatrix a = MatrixOf(1, 1, 1, 0, 0, 0, 0, 0, 0);
  _tagMatrix b = MatrixOf(0x1p30f, 0, 0, 0x1p-30f, 0, 0, -0x1p30f, 0, 0);
  _tagMatrix out;
  Mult(&a, &b, &out);
  EXPECT_BITS(out.m[0][0], 0x30800000);  // 2^-30
}

TEST(MatrixProduct, MatchesThePlainReferenceBitForBit) {
  std::mt19937 rng(3002);
  for (int i = 0; i < kRandomCases; ++i) {
    _tagMatrix a = DrawMatrix(rng);
    _tagMatrix b = DrawMatrix(rng);
    _tagMatrix out;
    Mult(&a, &b, &out);
    ASSERT_TRUE(SameFloats(out, ReferenceProduct(a, b)))
        << "case " << i << "\na\n" << MatrixHex(a) << "\nb\n" << MatrixHex(b);
  }
}

TEST(MatrixProduct, InPlaceFormsEqualTheSeparateProduct) {
  std::mt19937 rng(3003);
  for (int i = 0; i < kRandomCases / 10; ++i) {
    _tagMatrix a = DrawMatrix(rng);
    _tagMatrix b = DrawMatrix(rng);
    SCOPED_TRACE(testing::Message() << "case " << i << "\na\n" << MatrixHex(a) << "\nb\n"
                                    << MatrixHex(b));
    _tagMatrix ab, ba;
    Mult(&a, &b, &ab);
    Mult(&b, &a, &ba);
    _tagMatrix m = a;
    matrixMultByR(&m, &b);  // a * b
    ASSERT_TRUE(SameBits(m, ab));
    m = a;
    matrixMultByL(&m, &b);  // b * a
    ASSERT_TRUE(SameBits(m, ba));
  }
}

// ---- determinant -----------------------------------------------------------------------------

TEST(MatrixDeterminant, OfTheElementaryMatrices) {
  _tagMatrix m;
  IdentityMatrix(&m);
  EXPECT_BITS(Det(&m), kOne);
  ScaleMatrix(&m, 3, -0.5f);
  EXPECT_BITS(Det(&m), 0xBFC00000);  // -1.5
  ZeroMatrix(&m);
  EXPECT_BITS(Det(&m), 0);
  for (float a : {30.0f, 45.0f, 90.0f, 123.0f, -170.0f}) {
    RotationMatrix(&m, a);
    const float d = Det(&m);
    EXPECT_LE(std::fabs(double(d) - 1.0), 0x1p-23) << a << " degrees: " << Hex(d);
  }
}

TEST(MatrixDeterminant, MatchesThePlainReferenceBitForBit) {
  std::mt19937 rng(3004);
  for (int i = 0; i < kRandomCases; ++i) {
    _tagMatrix m = DrawMatrix(rng);
    const float d = Det(&m);
    ASSERT_TRUE(SameFloat(d, ReferenceDet(m)))
        << "case " << i << " got " << Hex(d) << "\n" << MatrixHex(m);
  }
}

TEST(MatrixDeterminant, AddsTheTermsLeftToRightAsWritten) {
  // The terms are 1, 2^60, 0, 2^60, 0, 0: left to right, 1 + 2^60 loses the 1 and the result
  // is 0; an expansion by cofactors would cancel the two 2^60 first and give the true 1.
  _tagMatrix m = MatrixOf(1, 0, 1, 0x1p30f, 1, 0, 0x1p60f, 0x1p30f, 1);
  EXPECT_BITS(Det(&m), 0);
}

// ---- inverse ---------------------------------------------------------------------------------

TEST(MatrixInverse, OfTheIdentityHasNegativeZerosInTheNegatedPositions) {
  _tagMatrix m, out = Garbage();
  IdentityMatrix(&m);
  Inv(&m, &out);
  const std::uint32_t kExpected[9] = {kOne, kNegZero, 0, kNegZero, kOne, kNegZero, 0, kNegZero, kOne};
  EXPECT_TRUE(SameBits(out, MatrixFromBits(kExpected)));
}

TEST(MatrixInverse, OfATranslationUndoesIt) {
  _tagMatrix m, out = Garbage();
  TranslationMatrix(&m, 3, -4);
  Inv(&m, &out);
  const std::uint32_t kExpected[9] = {kOne, kNegZero, 0, kNegZero, kOne, kNegZero,
                                      0xC0400000, 0x40800000, kOne};
  EXPECT_TRUE(SameBits(out, MatrixFromBits(kExpected)));
}

TEST(MatrixInverse, OfASingularMatrixGivesInfinitiesAndNaNs) {
  _tagMatrix m, out;
  ZeroMatrix(&m);
  Inv(&m, &out);
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(std::isnan(out.m[k / 3][k % 3])) << k;

  ScaleMatrix(&m, 0, 1);
  Inv(&m, &out);
  EXPECT_BITS(out.m[0][0], 0x7F800000);
  for (int k = 1; k < 9; ++k) EXPECT_TRUE(std::isnan(out.m[k / 3][k % 3])) << k;
}

TEST(MatrixInverse, MultipliesByTheReciprocalOfTheDeterminant) {
  // D is 49 exactly and the cofactor of m00 is 98 - 49 * 2^-24, so m00 is 2 - 2^-24, halfway
  // between two floats. Times r = 1/D, which rounds below 1/49, it falls just under and rounds
  // to 1.99999988; divided by D it would stay on the tie and round to even, 2.
  _tagMatrix m = MatrixOf(1, 49, 0, 0x1.fffffep-1f, 98, 49 * 0x1p-24f, 0, 1, 1);
  _tagMatrix out = Garbage();
  Inv(&m, &out);
  EXPECT_BITS(out.m[0][0], 0x3FFFFFFFu);
}

_tagMatrix ReferenceInverse(const _tagMatrix& m) {
  const double m00 = m.m[0][0], m01 = m.m[0][1], m02 = m.m[0][2];
  const double m10 = m.m[1][0], m11 = m.m[1][1], m12 = m.m[1][2];
  const double m20 = m.m[2][0], m21 = m.m[2][1], m22 = m.m[2][2];
  const double r = 1.0 / ReferenceDetSum(m);
  _tagMatrix out;
  out.m[0][0] = Stored((m11 * m22 - m12 * m21) * r);
  out.m[0][1] = Stored(-((m01 * m22 - m02 * m21) * r));
  out.m[0][2] = Stored((m12 * m01 - m02 * m11) * r);
  out.m[1][0] = Stored(-((m22 * m10 - m20 * m12) * r));
  out.m[1][1] = Stored((m22 * m00 - m02 * m20) * r);
  out.m[1][2] = Stored(-((m12 * m00 - m02 * m10) * r));
  out.m[2][0] = Stored((m21 * m10 - m20 * m11) * r);
  out.m[2][1] = Stored(-((m21 * m00 - m20 * m01) * r));
  out.m[2][2] = Stored((m11 * m00 - m01 * m10) * r);
  return out;
}

TEST(MatrixInverse, MatchesThePlainReferenceBitForBit) {
  std::mt19937 rng(3005);
  for (int i = 0; i < kRandomCases; ++i) {
    _tagMatrix m = DrawMatrix(rng);
    _tagMatrix out;
    Inv(&m, &out);
    ASSERT_TRUE(SameFloats(out, ReferenceInverse(m))) << "case " << i << "\n" << MatrixHex(m);
  }
}

// The inverse undoes the product within rounding, for affine matrices that are far from
// singular (elements between 1/16 and 4, |det| >= 1).
TEST(MatrixInverse, UndoesTheProductWithinRounding) {
  std::mt19937 rng(3006);
  int tested = 0;
  while (tested < kRandomCases / 10) {
    _tagMatrix m = MatrixOf(DrawModerate(rng), DrawModerate(rng), 0, DrawModerate(rng),
                            DrawModerate(rng), 0, DrawModerate(rng), DrawModerate(rng), 1);
    if (std::fabs(double(Det(&m))) < 1) continue;
    ++tested;
    _tagMatrix inv, product;
    Inv(&m, &inv);
    Mult(&m, &inv, &product);
    for (int k = 0; k < 9; ++k) {
      const double expected = k % 4 == 0 ? 1.0 : 0.0;
      ASSERT_NEAR(product.m[k / 3][k % 3], expected, 1e-4)
          << "element " << k << "\n" << MatrixHex(m);
    }
  }
}

}  // namespace
