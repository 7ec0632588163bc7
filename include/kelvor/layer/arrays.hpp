/// @file kelvor/layer/arrays.hpp
/// @brief Arrays of points in one call: views in, views out.
/// Part of the C++ layer: include `<kelvor/kelvor.hpp>`.
#ifndef KELVOR_LAYER_ARRAYS_HPP
#define KELVOR_LAYER_ARRAYS_HPP

#include <climits>
#include <cstddef>
#include <system_error>
#include <type_traits>
#include <vector>

#include "kelvor/arrays.h"
#include "kelvor/layer/box.hpp"
#include "kelvor/layer/matrix.hpp"
#include "kelvor/layer/outline.hpp"  // point_span

namespace kelvor {

/// @brief A read-only view of points that the caller owns: what the array calls read.
///
/// Made from a pointer and a count, a C array, or any contiguous container of points whose
/// `data()` gives `const point*` (`std::vector`, `std::array`, point_span, `std::span` in
/// C++20). It does not own the points and must not outlive them.
class const_point_span {
 public:
  /// @brief An empty view.
  constexpr const_point_span() noexcept = default;
  /// @brief The `count` points from `first` on.
  constexpr const_point_span(const point* first, std::size_t count) noexcept : data_(first), size_(count) {}
  /// @brief All N points of a C array.
  template <std::size_t N>
  constexpr const_point_span(const point (&points)[N]) noexcept : data_(points), size_(N) {}
  /// @brief All points of a contiguous container: `points.data()` and `points.size()`.
  template <class Container,
            class = std::enable_if_t<
                !std::is_same<std::remove_cv_t<std::remove_reference_t<Container>>, const_point_span>::value &&
                std::is_convertible<decltype(std::declval<const Container&>().data()), const point*>::value>>
  constexpr const_point_span(const Container& points) noexcept
      : data_(points.data()), size_(static_cast<std::size_t>(points.size())) {}

  /// @brief The first point.
  constexpr const point* data() const noexcept { return data_; }
  /// @brief The number of points the view holds.
  constexpr std::size_t size() const noexcept { return size_; }
  /// @brief The first point, for range-for.
  constexpr const point* begin() const noexcept { return data_; }
  /// @brief Just past the last point.
  constexpr const point* end() const noexcept { return data_ + size_; }

 private:
  const point* data_ = nullptr;
  std::size_t size_ = 0;
};

/// @brief What a mapping into a view came to. Check it: a refused view holds nothing new.
struct [[nodiscard]] map_result {
  std::size_t count;   ///< points written: all of the input, or 0 when the view was refused
  std::size_t needed;  ///< the points the view must hold: as many as the input
  std::errc ec;        ///< std::errc() when written; std::errc::value_too_large when refused

  /// @brief True when the points were written.
  explicit operator bool() const noexcept { return ec == std::errc(); }
};

/// @cond KELVOR_DETAIL
namespace detail {

// The exported calls count in int: longer arrays go in pieces of at most INT_MAX points, which
// gives the same bits, each point being mapped or included on its own and in order.
template <class Call>
void in_pieces(std::size_t count, Call call) noexcept {
  constexpr std::size_t piece = static_cast<std::size_t>(INT_MAX);
  for (std::size_t from = 0; from < count; from += piece) {
    const std::size_t n = count - from < piece ? count - from : piece;
    call(from, static_cast<int>(n));
  }
}

}  // namespace detail
/// @endcond

/// @brief out[i] = in[i] * m for every point of in (MultPoints): the bits of `in[i] * m`.
///
/// out must hold in.size() points; a smaller view is refused with nothing written (the result
/// says so). out may view the same points as in (mapping in place) or points that do not
/// overlap them. Allocates nothing.
inline map_result map_points(const_point_span in, const matrix& m, point_span out) noexcept {
  if (out.size() < in.size()) return map_result{0, in.size(), std::errc::value_too_large};
  detail::in_pieces(in.size(), [&](std::size_t from, int n) { ::MultPoints(in.data() + from, &m, out.data() + from, n); });
  return map_result{in.size(), in.size(), std::errc()};
}

/// @brief Every point of pts replaced by its image under m (MultPoints in place).
inline void map_points_in_place(point_span pts, const matrix& m) noexcept {
  static_cast<void>(map_points(pts, m, pts));  // the view holds as many points as it maps
}

/// @brief The images of the points of in under m (MultPoints), in a new vector.
///
/// The vector throws as any does when it cannot have the room (std::bad_alloc).
inline std::vector<point> mapped_points(const_point_span in, const matrix& m) {
  std::vector<point> out(in.size());
  static_cast<void>(map_points(in, m, point_span(out)));  // the vector has the room
  return out;
}

/// @brief Grows b to cover every point of pts, in order (boxIncludePoints): the bits of
/// `b.include(p)` for each point, NaN rules included. Returns b.
inline box& include(box& b, const_point_span pts) noexcept {
  detail::in_pieces(pts.size(), [&](std::size_t from, int n) { ::boxIncludePoints(&b, pts.data() + from, n); });
  return b;
}

/// @brief The bounding box of pts: the empty box (boxInit, reading posInf and negInf now)
/// grown by every point in order (boxIncludePoints). No points give the empty box.
inline box bounds(const_point_span pts) noexcept {
  box b;
  return include(b, pts);
}

/// @brief The bounds of b's four corners mapped through m (boxMap): for a rotation, the box
/// around the turned box.
inline box mapped_bounds(const box& b, const matrix& m) noexcept {
  box out = b;
  ::boxMap(&out, &m);
  return out;
}

}  // namespace kelvor

#endif  // KELVOR_LAYER_ARRAYS_HPP
