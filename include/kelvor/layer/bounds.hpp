/// @file kelvor/layer/bounds.hpp
/// @brief The tight box of a Bezier chain.
/// Part of the C++ layer: include `<kelvor/kelvor.hpp>`.
#ifndef KELVOR_LAYER_BOUNDS_HPP
#define KELVOR_LAYER_BOUNDS_HPP

#include <climits>
#include <cstddef>

#include "kelvor/arrays.h"
#include "kelvor/layer/arrays.hpp"  // const_point_span
#include "kelvor/layer/box.hpp"

namespace kelvor {

/// @brief The tightest float box that holds the exact curve of the chain of `count` points
/// (BezierBounds): 3n + 1 points for n cubic parts, as the outline functions write them.
///
/// A count that is no chain (0, or not 3n + 1) gives the empty box, and so does a count beyond
/// what an int holds; NaN, infinities and zeros follow BezierBounds.
inline box bezier_bounds(const point* first, std::size_t count) noexcept {
  box b(_tagAARect{});
  const int n = count <= static_cast<std::size_t>(INT_MAX) ? static_cast<int>(count) : 0;
  ::BezierBounds(&b, first, n);
  return b;
}

/// @brief The same for a view of the chain: a C array or a contiguous container of points
/// (`std::vector`, `std::array`, `std::span` in C++20, or a point_span), as const_point_span
/// takes them.
inline box bezier_bounds(const_point_span points) noexcept {
  return bezier_bounds(points.data(), points.size());
}

}  // namespace kelvor

#endif  // KELVOR_LAYER_BOUNDS_HPP
