/// @file kelvor/layer/point.hpp
/// @brief The layer's point, its arithmetic, and the helpers every part shares.
/// Part of the C++ layer: include `<kelvor/kelvor.hpp>`.
#ifndef KELVOR_LAYER_POINT_HPP
#define KELVOR_LAYER_POINT_HPP

// Every part of the layer includes this header first, so this is the first thing a compiler
// that is not in C++17 mode reports. (MSVC keeps __cplusplus at 199711L without
// /Zc:__cplusplus; _MSVC_LANG is its real value.)
#if (defined(_MSVC_LANG) && _MSVC_LANG < 201703L) || (!defined(_MSVC_LANG) && __cplusplus < 201703L)
#  error "kelvor.hpp, the C++ layer, needs C++17 or later (-std=c++17, /std:c++17); the records and functions of <kelvor/kelvor.h> need only C++11"
#endif

#include <cstring>

#include "kelvor/foundation.h"

/// @name Point arithmetic
/// On the record `_tagPoint` (`kelvor::point`), in the global namespace, where argument-dependent
/// lookup finds them for the record. Each coordinate is computed in double from the float
/// operands and rounded to float once, so it is the correctly rounded float sum, difference or
/// product; negation flips the sign bit only.
/// @{

/// @brief (a.x + b.x, a.y + b.y).
inline _tagPoint operator+(_tagPoint a, _tagPoint b) noexcept {
  return _tagPoint{static_cast<float>(double(a.x) + double(b.x)),
                   static_cast<float>(double(a.y) + double(b.y))};
}
/// @brief (a.x - b.x, a.y - b.y).
inline _tagPoint operator-(_tagPoint a, _tagPoint b) noexcept {
  return _tagPoint{static_cast<float>(double(a.x) - double(b.x)),
                   static_cast<float>(double(a.y) - double(b.y))};
}
/// @brief (-p.x, -p.y): the sign bits flipped, NaN payloads kept.
inline _tagPoint operator-(_tagPoint p) noexcept { return _tagPoint{-p.x, -p.y}; }
/// @brief (s * p.x, s * p.y).
inline _tagPoint operator*(float s, _tagPoint p) noexcept {
  return _tagPoint{static_cast<float>(double(s) * double(p.x)),
                   static_cast<float>(double(s) * double(p.y))};
}
/// @brief (p.x * s, p.y * s), the bits of s * p.
inline _tagPoint operator*(_tagPoint p, float s) noexcept { return s * p; }
/// @brief a = a + b.
inline _tagPoint& operator+=(_tagPoint& a, _tagPoint b) noexcept { return a = a + b; }
/// @brief a = a - b.
inline _tagPoint& operator-=(_tagPoint& a, _tagPoint b) noexcept { return a = a - b; }
/// @brief p = s * p.
inline _tagPoint& operator*=(_tagPoint& p, float s) noexcept { return p = s * p; }

/// @}

/// The C++ layer over the exported functions and records.
namespace kelvor {

/// A point, a vector or a pair of amounts: the record `_tagPoint` itself (`x`, `y`).
using point = _tagPoint;

/// @brief The dot product a.x * b.x + a.y * b.y: the sum of the two products in double, x's
/// first, rounded to float once.
///
/// A product of two floats is exact in double, so a compiler that fuses the sum with a
/// product (an FMA) gives the same bits. The sum must be rounded to double, as the library's
/// own code is built to: a host that evaluates in a wider format (FLT_EVAL_METHOD 2, the x87
/// default of 32-bit x86 without `-msse2 -mfpmath=sse`) rounds it twice and can be one float
/// off.
inline float dot(point a, point b) noexcept {
  return static_cast<float>(double(a.x) * double(b.x) + double(a.y) * double(b.y));
}

/// @cond KELVOR_DETAIL
namespace detail {

// The exported functions take every record through a non-const pointer, an ABI that cannot
// change. mutable_ptr casts the const away; a record passed through it is only read by the
// function it goes to.
template <class Record>
Record* mutable_ptr(const Record& r) noexcept {
  return const_cast<Record*>(&r);
}

// Equal object representations. The records are floats (or int32) without padding, so this
// is equality of every field's bits: -0 differs from +0, a NaN equals the same NaN.
template <class Record>
bool same_bits(const Record& a, const Record& b) noexcept {
  return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

}  // namespace detail
/// @endcond

/// @brief True when every coordinate of the two points has the same bits.
inline bool same_bits(const point& a, const point& b) noexcept { return detail::same_bits(a, b); }

}  // namespace kelvor

#endif  // KELVOR_LAYER_POINT_HPP
