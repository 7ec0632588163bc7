// The library's numeric helpers, shared by every family.
#ifndef KELVOR_SRC_FOUNDATION_NUMERIC_H
#define KELVOR_SRC_FOUNDATION_NUMERIC_H

#include <cstdint>

#include "foundation/bit_cast.h"

namespace kelvor::detail {

// The library's run-time double-to-float narrowing: round to nearest, ties to even. Every value
// stored into a record, and every intermediate defined as a float, passes through here, so
// `grep RoundToFloat` lists the rounding points of the computations. The exported constants are
// the exception: constants.cpp rounds their double products at compile time with a plain
// static_cast<float> (the same rounding) and pins every result's bits with a static_assert.
inline float RoundToFloat(double v) { return static_cast<float>(v); }

inline std::uint32_t FloatBits(float v) { return BitCast<std::uint32_t>(v); }
inline float FloatFromBits(std::uint32_t w) { return BitCast<float>(w); }

// 2^e as a double, exactly, for -1022 <= e <= 1023.
inline double PowerOfTwo(int e) { return BitCast<double>(std::uint64_t(1023 + e) << 52); }

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_FOUNDATION_NUMERIC_H
