// kelvor's headers before the platform's: kelvor only declares tagRECT on Windows, so
// <windows.h> defines it afterwards without a clash, and the conversions take its RECT.
#include "kelvor/kelvor.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/bits.h"

namespace {

static_assert(sizeof(RECT) == 16, "four LONGs");

TEST(PlatformRect, ConversionsTakeThePlatformsRect) {
  RECT rect = {-3, 7, 2147483647, -2147483647 - 1};
  _tagAARect box = {0, 0, 0, 0};
  rect2box(&rect, &box);
  EXPECT_BITS(box.left, 0xC0400000u);    // -3
  EXPECT_BITS(box.top, 0x40E00000u);     // 7
  EXPECT_BITS(box.right, 0x4F000000u);   // 2^31, the nearest float
  EXPECT_BITS(box.bottom, 0xCF000000u);  // -2^31
  box = {-1.75f, 2.5f, 1e10f, -1e10f};
  box2rect(&rect, &box);
  EXPECT_EQ(rect.left, -1);  // truncated toward zero
  EXPECT_EQ(rect.top, 2);
  EXPECT_EQ(rect.right, 2147483647);  // saturated
  EXPECT_EQ(rect.bottom, -2147483647 - 1);
}

}  // namespace
