// Point mapping by a matrix (both forms) and clearing a matrix's translation.
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "kelvor/matrix.h"
#include "support/bits.h"
#include "support/matrix_cases.h"
#include "support/matrix_suite.h"

using namespace kelvor::test;

namespace {

// ---- point mapping ---------------------------------------------------------------------------

TEST(PointMapping, MapsRowVectorsWithTranslationLast) {
  // A quarter turn by hand (exact elements) and a translation: (x, y) -> (y + 10, -x + 20).
  // The in-place form must read both coordinates before writing either.
  _tagMatrix m = MatrixOf(0, -1, 0, 1, 0, 0, 10, 20, 1);
  _tagPoint p = {3, 4};
  Mult(&p, &m);
  EXPECT_BITS(p.x, 0x41600000);  // 14
  EXPECT_BITS(p.y, 0x41880000);  // 17
  _tagPoint src = {3, 4}, dst = {0, 0};
  Mult(&src, &m, &dst);
  EXPECT_BITS(dst.x, 0x41600000);
  EXPECT_BITS(dst.y, 0x41880000);
  EXPECT_BITS(src.x, 0x40400000);  // the source is only read
}

void ReferenceMap(const _tagPoint& p, const _tagMatrix& m, _tagPoint* q) {
  const double x = p.x, y = p.y;
  q->x = Stored((y * double(m.m[1][0]) + x * double(m.m[0][0])) + double(m.m[2][0]));
  q->y = Stored((y * double(m.m[1][1]) + x * double(m.m[0][1])) + double(m.m[2][1]));
}

// Both forms agree with the reference for every point and matrix, and the third column has
// no influence on either.
TEST(PointMapping, BothFormsMatchThePlainReferenceAndIgnoreTheThirdColumn) {
  std::mt19937 rng(3007);
  for (int i = 0; i < kRandomCases; ++i) {
    _tagMatrix m = DrawMatrix(rng);
    const _tagPoint p = {DrawFloat(rng), DrawFloat(rng)};
    // Built only when a check fails: formatting every case would dominate the run time.
    auto where = [&] {
      return testing::Message() << "case " << i << " point " << Hex(p.x) << ", " << Hex(p.y)
                                << "\n" << MatrixHex(m);
    };
    _tagPoint expected;
    ReferenceMap(p, m, &expected);

    _tagPoint inPlace = p;
    Mult(&inPlace, &m);
    ASSERT_TRUE(SameFloat(inPlace.x, expected.x) && SameFloat(inPlace.y, expected.y))
        << Hex(inPlace.x) << ", " << Hex(inPlace.y) << "\n" << where();

    _tagPoint source = p, separate;
    Mult(&source, &m, &separate);
    ASSERT_EQ(Bits(separate.x), Bits(inPlace.x)) << where();
    ASSERT_EQ(Bits(separate.y), Bits(inPlace.y)) << where();

    m.m[0][2] = DrawFloat(rng);
    m.m[1][2] = FromBits(0x7FC00000);
    m.m[2][2] = 0;
    _tagPoint again = p;
    Mult(&again, &m);
    ASSERT_EQ(Bits(again.x), Bits(inPlace.x)) << where();
    ASSERT_EQ(Bits(again.y), Bits(inPlace.y)) << where();
  }
}

TEST(MatrixClearTranslation, ZeroesTheTranslationAndKeepsTheRest) {
  _tagMatrix m;
  TranslationMatrix(&m, 3, -4);
  matrixClearTranslation(&m);
  _tagMatrix identity;
  IdentityMatrix(&identity);
  EXPECT_TRUE(SameBits(m, identity));

  m = Garbage();
  const _tagMatrix before = m;
  matrixClearTranslation(&m);
  EXPECT_BITS(m.m[2][0], 0);
  EXPECT_BITS(m.m[2][1], 0);
  m.m[2][0] = before.m[2][0];
  m.m[2][1] = before.m[2][1];
  EXPECT_TRUE(SameBits(m, before));  // m[2][2] included
}

}  // namespace
