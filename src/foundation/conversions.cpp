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

}  // namespace

float fix2float(kelvor_word w) {
  const auto word = static_cast<std::uint32_t>(w);
  // The magnitude in unsigned arithmetic, without a branch: all ones for a negative word, so
  // (word ^ mask) - mask negates it modulo 2^32 (0x80000000 has magnitude 2^31).
  const std::uint32_t mask = 0u - (word >> 31);
  const std::uint32_t a = (word ^ mask) - mask;
  // 65536 + floor(a / 512) / 128, exactly: the integer part and the top 7 fraction bits
  // fill the mantissa of a float whose exponent weighs 65536. 2^31 >> 9 still fits.
  const float biased = FloatFromBits(kExponent65536 | (a >> 9));
  const float magnitude = RoundToFloat(double(biased) - 65536.0);  // exact
  // The sign goes in by bits, so a small negative word gives -0.0.
  return FloatFromBits(FloatBits(magnitude) | (word & kSignBit));
}

kelvor_word float2fix(float x) {
  // x * 65536 is exact in double, and truncating it toward zero gives the integer part and
  // the 16 fraction bits at once; modulo 2^32 that is the integer part modulo 65536 above the
  // fraction, and for negative x the two's complement of the word of -x.
  const double v = double(x) * 65536.0;
  // Beyond 2^63 the int64 conversion would be undefined. Every float of magnitude 2^47 or more
  // is a multiple of 2^24, so its word is 0 anyway; NaN and both infinities give 0 too, which
  // is also the limit of the wrapped result as finite magnitudes grow.
  if (!(std::fabs(v) < 0x1p63)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(v));  // modulo 2^32
}

kelvor_word float2DWORD(float x) { return FloatBits(x); }

float DWORD2float(kelvor_word w) { return FloatFromBits(static_cast<std::uint32_t>(w)); }
