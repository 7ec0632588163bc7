// Conversions between floats, their raw 32 bits and 16.16 fixed-point words.
#include <cmath>
#include <cstdint>

#include "foundation/numeric.h"
#include "kelvor/foundation.h"

using kelvor::detail::FloatBits;
using kelvor::detail::FloatFromBits;
using kelvor::detail::RoundToFloat;

namespace {

constexpr std::uint32_t kSignBit = 0x80000000u;
constexpr std::uint32_t kExponent65536 = 0x47800000u;  // 65536.0f; its 23 mantissa bits weigh 1/128

// The 16.16 word of a finite x >= 0: fraction bits from x - trunc(x) (exact in double), the
// integer part modulo 65536. fmod keeps the integer part in range for every finite float, so
// no conversion below can overflow.
std::uint32_t NonNegativeToFix(double x) {
  const double i = std::trunc(x);
  const double f = x - i;                                   // exact, 0 <= f < 1
  const auto low = static_cast<std::uint32_t>(f * 65536.0);  // 0 .. 65535, truncated
  const auto high = static_cast<std::uint32_t>(std::fmod(i, 65536.0));
  return (high << 16) | low;
}

}  // namespace

float fix2float(kelvor_word w) {
  const auto word = static_cast<std::uint32_t>(w);
  const bool negative = (word & kSignBit) != 0;
  // The magnitude in unsigned arithmetic: 0x80000000 has magnitude 2^31.
  const std::uint32_t a = negative ? 0u - word : word;
  // 65536 + floor(a / 512) / 128, exactly: the integer part and the top 7 fraction bits
  // fill the mantissa of a float whose exponent weighs 65536. 2^31 >> 9 still fits.
  const float biased = FloatFromBits(kExponent65536 | (a >> 9));
  const float magnitude = RoundToFloat(double(biased) - 65536.0);  // exact
  // The sign goes in by bits, so a small negative word gives -0.0.
  return FloatFromBits(FloatBits(magnitude) | (negative ? kSignBit : 0u));
}

kelvor_word float2fix(float x) {
  const double v = x;
  // NaN and the infinities have no integer part to wrap; they give 0, which is also the limit
  // of the wrapped result as finite magnitudes grow (their low integer bits become zero).
  if (!std::isfinite(v)) return 0;
  if (v >= 0) return NonNegativeToFix(v);
  return 0u - NonNegativeToFix(-v);  // two's complement negation, modulo 2^32
}

kelvor_word float2DWORD(float x) { return FloatBits(x); }

float DWORD2float(kelvor_word w) { return FloatFromBits(static_cast<std::uint32_t>(w)); }
