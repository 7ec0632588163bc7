// Matrix construction and element-wise arithmetic (the product, Det and Inv are in
// product_test.cpp, point mapping in point_map_test.cpp).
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
#include "support/saved_variables.h"

using namespace kelvor::test;

namespace {

// ---- construction ----------------------------------------------------------------------------

TEST(MatrixConstructors, OverwriteEveryElement) {
  struct Case { const char* name; void (*build)(_tagMatrix*); std::uint32_t bits[9]; };
  const Case kCases[] = {
      {"zero", [](_tagMatrix* m) { ZeroMatrix(m); }, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"identity", [](_tagMatrix* m) { IdentityMatrix(m); },
       {kOne, 0, 0, 0, kOne, 0, 0, 0, kOne}},
      {"translation(3, -4)", [](_tagMatrix* m) { TranslationMatrix(m, 3, -4); },
       {kOne, 0, 0, 0, kOne, 0, 0x40400000, 0xC0800000, kOne}},
      {"shear(0.5, -2)", [](_tagMatrix* m) { ShearMatrix(m, 0.5f, -2); },
       {kOne, 0x3F000000, 0, 0xC0000000, kOne, 0, 0, 0, kOne}},
      {"scale(2, -0)", [](_tagMatrix* m) { ScaleMatrix(m, 2, -0.0f); },
       {0x40000000, 0, 0, 0, kNegZero, 0, 0, 0, kOne}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    _tagMatrix m = Garbage();
    c.build(&m);
    EXPECT_TRUE(SameBits(m, MatrixFromBits(c.bits)));
  }
}

TEST(RotationMatrix, KnownAnglesGiveResiduesOfTheFactor) {
  // deg2rad is one ulp above pi/180, so multiples of 90 degrees leave residues.
  struct Case { float a; std::uint32_t cos, sin; };
  const Case kCases[] = {
      {0, kOne, 0x00000000},             // m01 = -sin is -0
      {30, 0x3F5DB3D7, 0x3F000001},      // 0.866025388, 0.50000006
      {90, 0xB426EF4C, kOne},            // -1.55470104e-7, 1
      {180, 0xBF800000, 0xB4A6EF4C},     // -1, -3.10940209e-7
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.a << " degrees");
    _tagMatrix m = Garbage();
    RotationMatrix(&m, c.a);
    const std::uint32_t minusSin = c.sin ^ 0x80000000u;
    const std::uint32_t kExpected[9] = {c.cos, minusSin, 0, c.sin, c.cos, 0, 0, 0, kOne};
    EXPECT_TRUE(SameBits(m, MatrixFromBits(kExpected)));
  }
}

TEST(RotationMatrix, HugeAnglesAreReducedExactly) {
  // Far beyond a turn the radians are reduced by pi/2 exactly (the library's sine and cosine are
  // correctly rounded everywhere); a runtime that reduces inexactly gives other values here (the
  // first case came out as m00 0xBF1BE3B1 with a runtime's own x87 reduction).
  struct Case { std::uint32_t a, cos, sin; };
  const Case kCases[] = {
      {0x4E800000, 0xBF7C520A, 0x3E2CFDE8},  // 1.07e9 degrees
      {0x5D5E0B6B, 0x3F787DDF, 0x3E762ED9},  // 1e18 degrees
      {0xDD4D5CC3, 0xBF733CA0, 0xBE9FA5D6},  // -9.25e17 degrees
      {0xFC9D1F61, 0x3E012596, 0xBF7DF4B2},  // -6.5e36 degrees
      {0x7F7FFFFF, 0xBF0270DC, 0xBF5C4677},  // the largest float
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << kelvor::test::Hex(FromBits(c.a)) << " degrees");
    _tagMatrix m;
    RotationMatrix(&m, FromBits(c.a));
    EXPECT_BITS(m.m[0][0], c.cos);
    EXPECT_BITS(m.m[1][0], c.sin);
  }
}

TEST(RotationMatrix, InfiniteAngleGivesNaNInTheLinearPart) {
  _tagMatrix m;
  RotationMatrix(&m, FromBits(0x7F800000));
  for (int k : {0, 1, 3, 4}) EXPECT_TRUE(std::isnan(m.m[k / 3][k % 3])) << k;
  EXPECT_BITS(m.m[2][2], kOne);
}

// Writes an exported variable as a host may; the fixture puts it back afterwards.
using ExportedVariable = kelvor::test::WritesVariables;

TEST_F(ExportedVariable, RotationReadsDeg2RadAtEveryCall) {
  _tagMatrix before;
  RotationMatrix(&before, 1);
  EXPECT_EQ(Bits(before.m[1][0]), Bits(Stored(std::sin(double(deg2rad)))));

  // A host that works in radians sets the factor to 1.
  deg2rad = 1.0f;
  _tagMatrix after;
  RotationMatrix(&after, 1);
  EXPECT_EQ(Bits(after.m[1][0]), Bits(Stored(std::sin(1.0))));
  EXPECT_EQ(Bits(after.m[0][0]), Bits(Stored(std::cos(1.0))));
}

TEST(CopyMatrix, CopiesEveryBitIntoSeparateStorage) {
  // A signalling NaN, a negative zero, a subnormal, an infinity: none may change on the way.
  const std::uint32_t kWords[9] = {0x7F800001, kNegZero, 0x00000001, 0xFF800000, 0x7FC12345,
                                   0x3F800000, 0xBF000001, 0x7F7FFFFF, 0xFFFFFFFF};
  _tagMatrix source = MatrixFromBits(kWords);
  _tagMatrix* copy = CopyMatrix(&source);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &source);
  EXPECT_TRUE(SameBits(*copy, source));

  copy->m[1][1] = 5;
  EXPECT_BITS(source.m[1][1], 0x7FC12345);
  source.m[2][2] = 7;
  EXPECT_BITS(copy->m[2][2], 0xFFFFFFFF);
  std::free(copy);
}

// ---- element-wise arithmetic -----------------------------------------------------------------

TEST(MatrixElementwise, TreatsAllNineElementsAlike) {
  _tagMatrix m;
  IdentityMatrix(&m);
  Sum(&m, 1);
  const std::uint32_t kTwoOnDiagonal[9] = {0x40000000, kOne, kOne, kOne, 0x40000000,
                                           kOne, kOne, kOne, 0x40000000};
  EXPECT_TRUE(SameBits(m, MatrixFromBits(kTwoOnDiagonal)));

  // The matrix minus the number, never the reverse.
  ZeroMatrix(&m);
  Dif(&m, 2);
  const std::uint32_t kMinusTwo[9] = {0xC0000000, 0xC0000000, 0xC0000000, 0xC0000000, 0xC0000000,
                                      0xC0000000, 0xC0000000, 0xC0000000, 0xC0000000};
  EXPECT_TRUE(SameBits(m, MatrixFromBits(kMinusTwo)));

  _tagMatrix a = MatrixOf(1, 2, 3, 4, 5, 6, 7, 8, 9);
  _tagMatrix b = MatrixOf(9, 8, 7, 6, 5, 4, 3, 2, 1);
  _tagMatrix out = Garbage();
  Dif(&a, &b, &out);
  EXPECT_TRUE(SameBits(out, MatrixOf(-8, -6, -4, -2, 0, 2, 4, 6, 8)));
  Mult(&a, -0.5f, &out);
  EXPECT_TRUE(SameBits(out, MatrixOf(-0.5f, -1, -1.5f, -2, -2.5f, -3, -3.5f, -4, -4.5f)));
  Sum(&a, 0.5f, &out);
  EXPECT_TRUE(SameBits(out, MatrixOf(1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f)));
}

// One element-wise operation in all its forms: the first writes a separate output and is
// compared with the element reference, every other one writes into one of its inputs (or
// works in place) and must give the same bits.
struct ElementwiseForms {
  using Form = _tagMatrix (*)(_tagMatrix a, _tagMatrix b, float s);
  float (*element)(float x, float y, float s);  // the reference, in float: rounded once
  const char* separate_name;
  Form separate;
  std::vector<std::pair<const char*, Form>> aliased;
};

const ElementwiseForms kElementwiseForms[] = {
    {[](float x, float y, float) { return x + y; },
     "Sum(a, b, out)",
     [](_tagMatrix a, _tagMatrix b, float) { _tagMatrix out; Sum(&a, &b, &out); return out; },
     {{"Sum(a, b, a)", [](_tagMatrix a, _tagMatrix b, float) { Sum(&a, &b, &a); return a; }},
      {"Sum(a, b, b)", [](_tagMatrix a, _tagMatrix b, float) { Sum(&a, &b, &b); return b; }},
      {"Sum(a, b)", [](_tagMatrix a, _tagMatrix b, float) { Sum(&a, &b); return a; }}}},
    {[](float x, float y, float) { return x - y; },
     "Dif(a, b, out)",
     [](_tagMatrix a, _tagMatrix b, float) { _tagMatrix out; Dif(&a, &b, &out); return out; },
     {{"Dif(a, b, b)", [](_tagMatrix a, _tagMatrix b, float) { Dif(&a, &b, &b); return b; }},
      {"Dif(a, b, a)", [](_tagMatrix a, _tagMatrix b, float) { Dif(&a, &b, &a); return a; }}}},
    {[](float x, float, float s) { return s * x; },
     "Mult(a, s, out)",
     [](_tagMatrix a, _tagMatrix, float s) { _tagMatrix out; Mult(&a, s, &out); return out; },
     {{"Mult(a, s, a)", [](_tagMatrix a, _tagMatrix, float s) { Mult(&a, s, &a); return a; }},
      {"Mult(a, s)", [](_tagMatrix a, _tagMatrix, float s) { Mult(&a, s); return a; }}}},
    {[](float x, float, float s) { return x + s; },
     "Sum(a, s, out)",
     [](_tagMatrix a, _tagMatrix, float s) { _tagMatrix out; Sum(&a, s, &out); return out; },
     {{"Sum(a, s)", [](_tagMatrix a, _tagMatrix, float s) { Sum(&a, s); return a; }}}},
    {[](float x, float, float s) { return x - s; },
     "Dif(a, s, out)",
     [](_tagMatrix a, _tagMatrix, float s) { _tagMatrix out; Dif(&a, s, &out); return out; },
     {{"Dif(a, s, a)", [](_tagMatrix a, _tagMatrix, float s) { Dif(&a, s, &a); return a; }},
      {"Dif(a, s)", [](_tagMatrix a, _tagMatrix, float s) { Dif(&a, s); return a; }}}},
};

// Each element is the correctly rounded float result of the one operation, and every output
// may be the record of an input with the same bits as a separate output.
TEST(MatrixElementwise, RoundsEachElementOnceAndAllowsAliasing) {
  std::mt19937 rng(3001);
  for (int i = 0; i < kRandomCases / 10; ++i) {
    const _tagMatrix a = DrawMatrix(rng);
    const _tagMatrix b = DrawMatrix(rng);
    const float s = DrawFloat(rng);
    SCOPED_TRACE(testing::Message() << "case " << i << " s " << Hex(s) << "\na\n"
                                    << MatrixHex(a) << "\nb\n" << MatrixHex(b));
    for (const ElementwiseForms& op : kElementwiseForms) {
      _tagMatrix expected;
      for (int k = 0; k < 9; ++k) {
        const int r = k / 3, c = k % 3;
        volatile float x = a.m[r][c], y = b.m[r][c], f = s;
        expected.m[r][c] = op.element(x, y, f);
      }
      const _tagMatrix out = op.separate(a, b, s);
      ASSERT_TRUE(SameFloats(out, expected)) << op.separate_name;
      for (const auto& [name, form] : op.aliased) ASSERT_TRUE(SameBits(form(a, b, s), out)) << name;
    }
  }
}

}  // namespace
