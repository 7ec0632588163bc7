// The exported constants and the scalar conversions.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "kelvor/foundation.h"
#include "support/bits.h"

using kelvor::test::Bits;
using kelvor::test::FromBits;

namespace {

TEST(Constants, HoldTheirBitsAfterLoading) {
  struct Case { const char* name; const float* variable; std::uint32_t bits; };
  const Case kCases[] = {
      {"pi", &pi, 0x40490FDB},           {"pt2in", &pt2in, 0x3C638E39},
      {"in2pt", &in2pt, 0x42900000},     {"pt2twip", &pt2twip, 0x41A00000},
      {"twip2pt", &twip2pt, 0x3D4CCCCD}, {"in2twip", &in2twip, 0x44B40000},
      {"twip2in", &twip2in, 0x3A360B61}, {"cm2in", &cm2in, 0x3EC99326},
      {"in2cm", &in2cm, 0x40228F5C},     {"deg2rad", &deg2rad, 0x3C8EFA36},
      {"rad2deg", &rad2deg, 0x42652EE0}, {"cm2pt", &cm2pt, 0x41E2C58B},
      {"pt2cm", &pt2cm, 0x3D107F6E},     {"cm2twip", &cm2twip, 0x440DBB77},
      {"twip2cm", &twip2cm, 0x3AE7324A}, {"posInf", &posInf, 0x7F800000},
      {"negInf", &negInf, 0xFF800000},   {"QNaN", &QNaN, 0x7FC00000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_BITS(*c.variable, c.bits);
  }
}

TEST(Constants, DerivedFactorsComeFromTheFloatInputs) {
  // Recomputed here from the exported inputs: one double operation, rounded once. deg2rad
  // and rad2deg then miss the nearest floats to pi/180 and 180/pi by one ulp each way.
  EXPECT_EQ(Bits(deg2rad), Bits(static_cast<float>(double(pi) * double(FromBits(0x3BB60B61)))));
  EXPECT_NE(Bits(deg2rad), 0x3C8EFA35u);
  EXPECT_EQ(Bits(rad2deg), Bits(static_cast<float>(180.0 / double(pi))));
  EXPECT_NE(Bits(rad2deg), 0x42652EE1u);
  EXPECT_EQ(Bits(cm2twip), Bits(static_cast<float>(double(in2twip) * double(cm2in))));
  EXPECT_EQ(Bits(twip2cm), Bits(static_cast<float>(double(in2cm) * double(twip2in))));
}

TEST(Constants, SpecialValuesBehaveAsSuch) {
  EXPECT_NE(QNaN, QNaN);
  EXPECT_GT(posInf, std::numeric_limits<float>::max());
  EXPECT_LT(negInf, std::numeric_limits<float>::lowest());
}

TEST(Fix2Float, KeepsTheIntegerPartAndSevenFractionBits) {
  struct Case { std::uint32_t word; std::uint32_t bits; };
  const Case kCases[] = {
      {0x00010000, 0x3F800000},  // 1.0
      {0x00018000, 0x3FC00000},  // 1.5
      {0xFFFE8000, 0xBFC00000},  // -1.5
      {0x00000200, 0x3C000000},  // 0.0078125, the smallest step
      {0x000001FF, 0x00000000},  // below the step: +0
      {0xFFFFFFFF, 0x80000000},  // tiny negative: -0
      {0x00001999, 0x3DC00000},  // 0.09375, not 0.0999908
      {0x7FFFFFFF, 0x46FFFFFC},  // 32767.9921875
      {0x80000000, 0xC7000000},  // -32768: its magnitude 2^31 taken without overflow
      {0x00000000, 0x00000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "word 0x" << c.word);
    EXPECT_BITS(fix2float(c.word), c.bits);
  }
}

TEST(Float2Fix, TruncatesTowardZeroTimes65536) {
  struct Case { float x; std::uint32_t word; };
  const Case kCases[] = {
      {1.5f, 0x00018000},      {-1.5f, 0xFFFE8000},     {-0.5f, 0xFFFF8000},
      {0.1f, 0x00001999},      {0.0f, 0x00000000},      {-0.0f, 0x00000000},
      {-1.0f, 0xFFFF0000},     {32767.5f, 0x7FFF8000},  {-32768.0f, 0x80000000},
      // Beyond the format the integer part keeps its low 16 bits.
      {40000.0f, 0x9C400000},  {-40000.0f, 0x63C00000}, {196609.5f, 0x00018000},
      {-196609.5f, 0xFFFE8000}, {2147483648.0f, 0},     {3e38f, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "x " << kelvor::test::Hex(c.x));
    EXPECT_EQ(float2fix(c.x), c.word);
  }
}

TEST(Float2Fix, NonFiniteInputGivesZero) {
  for (std::uint32_t w : {0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00000u, 0x7F800001u}) {
    SCOPED_TRACE(testing::Message() << std::hex << "bits 0x" << w);
    EXPECT_EQ(float2fix(FromBits(w)), 0u);
  }
}

// Within the format, float2fix is x * 65536 truncated toward zero, and a round trip through
// fix2float truncates x toward zero to a multiple of 1/128.
TEST(Float2Fix, AgreesWithTruncationOverRandomInputs) {
  std::mt19937 rng(20261222);
  for (int i = 0; i < 200000; ++i) {
    // Magnitudes below 32768: exponent field up to 141 (2^14 <= |x| < 2^15 at most).
    const std::uint32_t raw = rng();
    const std::uint32_t exponent = (raw >> 23 & 0xFF) % 142;
    const float x = FromBits((raw & 0x807FFFFFu) | exponent << 23);
    SCOPED_TRACE(testing::Message() << "x " << kelvor::test::Hex(x));

    const double scaled = std::trunc(double(x) * 65536.0);
    const auto expected = static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));
    ASSERT_EQ(float2fix(x), expected);

    const double back = std::trunc(double(x) * 128.0) / 128.0;
    ASSERT_EQ(double(fix2float(float2fix(x))), back);
  }
}

TEST(RawBits, RoundTripEveryKindOfPattern) {
  EXPECT_EQ(float2DWORD(1.0f), 0x3F800000u);
  EXPECT_BITS(DWORD2float(0x3F800000u), 0x3F800000u);
  const std::uint32_t kPatterns[] = {
      0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0x7F7FFFFF, 0x7F800000,
      0xFF800000, 0x7FC00000, 0xFFC00000, 0x7FC12345, 0xFFFFFFFF,
      // Signalling NaNs: kept on ABIs that return floats in SSE/NEON registers.
      0x7F800001, 0xFFA00000,
  };
  for (std::uint32_t w : kPatterns) {
    SCOPED_TRACE(testing::Message() << std::hex << "bits 0x" << w);
#if defined(__i386__) || defined(_M_IX86)
    // 32-bit x86 returns floats on the x87 stack, whose load quiets a signalling NaN (see
    // DWORD2float in foundation.h): the quiet bit comes back set, every other bit kept.
    const bool signalling = (w & 0x7FC00000u) == 0x7F800000u && (w & 0x003FFFFFu) != 0;
    EXPECT_EQ(float2DWORD(DWORD2float(w)), signalling ? (w | 0x00400000u) : w);
#else
    EXPECT_EQ(float2DWORD(DWORD2float(w)), w);
#endif
  }
}

}  // namespace
