/// @file kelvor/layer/outline.hpp
/// @brief Outlines into vectors, arrays and checked views.
/// Part of the C++ layer: include `<kelvor/kelvor.hpp>`.
#ifndef KELVOR_LAYER_OUTLINE_HPP
#define KELVOR_LAYER_OUTLINE_HPP

#include "kelvor/layer/point.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "kelvor/layer/box.hpp"
#include "kelvor/outline.h"

namespace kelvor {

// ---- outlines -------------------------------------------------------------------------------
//
// A chain of 3n + 1 points: a start point, then for each of the n cubic parts its first and
// second control points and its end point. Angles are in degrees, growing from +x towards +y
// (clockwise on a display whose y axis points down): the opposite sense of matrix::rotation.

/// @brief A view of points that the caller owns: where an outline may be written.
///
/// Made from a pointer and a count, a C array, or any contiguous container of points whose
/// `data()` gives `point*` (`std::vector`, `std::array`, `std::span` in C++20). It does not own
/// the points and must not outlive them.
class point_span {
 public:
  /// @brief An empty view: no room for any outline.
  constexpr point_span() noexcept = default;
  /// @brief The `count` points from `first` on.
  constexpr point_span(point* first, std::size_t count) noexcept : data_(first), size_(count) {}
  /// @brief All N points of a C array.
  template <std::size_t N>
  constexpr point_span(point (&points)[N]) noexcept : data_(points), size_(N) {}
  /// @brief All points of a contiguous container: `points.data()` and `points.size()`.
  template <class Container,
            class = std::enable_if_t<
                !std::is_same<std::remove_cv_t<std::remove_reference_t<Container>>, point_span>::value &&
                std::is_convertible<decltype(std::declval<Container&>().data()), point*>::value>>
  constexpr point_span(Container&& points) noexcept
      : data_(points.data()), size_(static_cast<std::size_t>(points.size())) {}

  /// @brief The first point.
  constexpr point* data() const noexcept { return data_; }
  /// @brief The number of points the view holds.
  constexpr std::size_t size() const noexcept { return size_; }
  /// @brief The first point, for range-for.
  constexpr point* begin() const noexcept { return data_; }
  /// @brief Just past the last point.
  constexpr point* end() const noexcept { return data_ + size_; }

 private:
  point* data_ = nullptr;
  std::size_t size_ = 0;
};

/// @brief What an outline written into a view came to. Check it: a refused view holds
/// nothing.
struct [[nodiscard]] outline_result {
  std::size_t count;  ///< points written: 3 * parts + 1, or 0 when the view was refused
  std::size_t needed; ///< the points the view must hold for this outline
  std::errc ec;       ///< std::errc() when written; std::errc::value_too_large when refused

  /// @brief True when the outline was written.
  explicit operator bool() const noexcept { return ec == std::errc(); }
};

/// @brief The ellipse inscribed in b (BezierEllipse): 13 points, 4 quarter parts, clockwise
/// from the leftmost point back to it. A mirrored box gives the mirrored outline.
inline std::array<point, 13> ellipse(const box& b) noexcept {
  std::array<point, 13> pts{};
  ::BezierEllipse(pts.data(), detail::mutable_ptr(b));
  return pts;
}

/// @brief The upper half of the ellipse centred on the middle of b's bottom edge
/// (TopHalfEllipse): 7 points from (left, bottom) over the top to (right, bottom).
/// @param b the box; its height is the vertical radius
/// @param reverse the same points in reverse order
inline std::array<point, 7> top_half(const box& b, bool reverse = false) noexcept {
  std::array<point, 7> pts{};
  static_cast<void>(::TopHalfEllipse(pts.data(), reverse, detail::mutable_ptr(b)));  // always 0
  return pts;
}

/// @brief The lower half of the ellipse centred on the middle of b's top edge
/// (BottomHalfEllipse): 7 points from (right, top) under the bottom to (left, top).
/// @param b the box; its height is the vertical radius
/// @param reverse the same points in reverse order
inline std::array<point, 7> bottom_half(const box& b, bool reverse = false) noexcept {
  std::array<point, 7> pts{};
  static_cast<void>(::BottomHalfEllipse(pts.data(), reverse, detail::mutable_ptr(b)));  // always 0
  return pts;
}

/// @brief One rounded-corner quarter in b (RoundingQuarter): 4 points, clockwise.
/// @param b the corner's box: its ends are two of the box's corners, copied
/// @param quarter 1 top-right, 2 bottom-right, 3 bottom-left, any other value top-left
/// @param reverse the same points in reverse order
inline std::array<point, 4> rounding_quarter(const box& b, int quarter, bool reverse = false) noexcept {
  std::array<point, 4> pts{};
  static_cast<void>(::RoundingQuarter(pts.data(), quarter, reverse, detail::mutable_ptr(b)));
  return pts;
}

/// @brief The quarter of rounding_quarter with inner points fitted through the quarter
/// ellipse at its middle angle (RoundingQuarter2).
inline std::array<point, 4> fitted_rounding_quarter(const box& b, int quarter,
                                                    bool reverse = false) noexcept {
  std::array<point, 4> pts{};
  static_cast<void>(::RoundingQuarter2(pts.data(), quarter, reverse, detail::mutable_ptr(b)));
  return pts;
}

/// @brief The number of parts of the arc from start to end degrees, each under 90 degrees
/// (ArcParts): the arc takes 3 * arc_parts + 1 points.
inline int arc_parts(float start, float end) noexcept { return ::ArcParts(start, end); }

/// @brief The arc of b's ellipse from start to end degrees (BezierArc; reads deg2rad at this
/// call), in a vector of exactly the points written.
///
/// A point-sized box or a zero sweep gives one part, 4 points. A huge sweep takes up to
/// 715827882 parts; the vector throws as any does when it cannot have the room
/// (std::bad_alloc, or std::length_error beyond its max_size()).
inline std::vector<point> arc(const box& b, float start, float end) {
  const std::size_t needed = 3 * static_cast<std::size_t>(::ArcParts(start, end)) + 1;
  std::vector<point> pts(needed);
  const int parts = ::BezierArc(pts.data(), 0, detail::mutable_ptr(b), start, end);
  pts.resize(3 * static_cast<std::size_t>(parts) + 1);  // one part when the ends coincide
  return pts;
}

/// @brief The arc of b's ellipse from start to end degrees (BezierArc), written into out.
///
/// out must hold 3 * arc_parts(start, end) + 1 points, even where the arc turns out to be one
/// part: that is checked first, and a smaller view is refused with nothing written (the result
/// says so, and how many points it needs). Allocates nothing.
inline outline_result arc(point_span out, const box& b, float start, float end) noexcept {
  const std::size_t needed = 3 * static_cast<std::size_t>(::ArcParts(start, end)) + 1;
  if (out.size() < needed) return outline_result{0, needed, std::errc::value_too_large};
  const int parts = ::BezierArc(out.data(), 0, detail::mutable_ptr(b), start, end);
  return outline_result{3 * static_cast<std::size_t>(parts) + 1, needed, std::errc()};
}

/// @brief The outline of b with its corners rounded by quarter ellipses of radii rx and ry:
/// 8 parts, 25 points, clockwise, closed (point 24 has the bits of point 0).
///
/// With xl = left + rx, xr = right - rx, yt = top + ry and yb = bottom - ry, each in double and
/// rounded to float, the chain starts at (xl, top), the left end of the top edge's straight
/// part, and runs:
///
/// | Part | Points | What |
/// |---|---|---|
/// | 0 | 0 to 3 | top edge, straight, to (xr, top) |
/// | 1 | 3 to 6 | top-right corner: rounding_quarter(box(xr, top, right, yt), 1) |
/// | 2 | 6 to 9 | right edge, straight, to (right, yb) |
/// | 3 | 9 to 12 | bottom-right corner: rounding_quarter(box(xr, yb, right, bottom), 2) |
/// | 4 | 12 to 15 | bottom edge, straight, to (xl, bottom) |
/// | 5 | 15 to 18 | bottom-left corner: rounding_quarter(box(left, yb, xl, bottom), 3) |
/// | 6 | 18 to 21 | left edge, straight, to (left, yt) |
/// | 7 | 21 to 24 | top-left corner: rounding_quarter(box(left, top, xl, yt), 4) |
///
/// A straight part's two control points are its two ends. The radii are taken as given: on a
/// normalised box, radii above half the width or height make the straight parts run backwards
/// and the corners overlap, and a zero radius gives corners of zero size at the box's corners.
inline std::array<point, 25> rounded_rectangle(const box& b, float rx, float ry) noexcept {
  box inner = b;
  inner.inflate(rx, ry);  // the straight parts' ends: left + rx, top + ry, right - rx, bottom - ry
  const float xl = inner.left, yt = inner.top, xr = inner.right, yb = inner.bottom;
  const box corners[4] = {box(xr, b.top, b.right, yt), box(xr, yb, b.right, b.bottom),
                          box(b.left, yb, xl, b.bottom), box(b.left, b.top, xl, yt)};
  std::array<point, 25> pts{};
  pts[0] = point{xl, b.top};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::array<point, 4> quarter = rounding_quarter(corners[k], static_cast<int>(k) + 1);
    point* part = &pts[6 * k];
    part[1] = part[0];  // the straight part from the end of the last corner
    part[2] = quarter[0];
    part[3] = quarter[0];
    part[4] = quarter[1];  // the corner
    part[5] = quarter[2];
    part[6] = quarter[3];
  }
  return pts;
}

/// @brief rounded_rectangle(b, r, r): corners of one radius.
inline std::array<point, 25> rounded_rectangle(const box& b, float r) noexcept {
  return rounded_rectangle(b, r, r);
}

/// @brief The point at `degrees` on the ellipse inscribed in b, where an arc from that angle
/// starts: point 0 of BezierArc from `degrees` to `degrees` (reads deg2rad at this call).
///
/// That is, with theta = deg2rad * degrees rounded to float and cx = (left + right) * 0.5,
/// rx = (right - left) * 0.5 (cy and ry likewise) each rounded to float,
/// (cx + rx * cos(theta), cy + ry * sin(theta)) in double, rounded to float, with the
/// library's correctly rounded cosine and sine. Angles grow from +x towards +y: on a box
/// with y growing downwards, 0 degrees is the middle of the right edge and 90 the middle of
/// the bottom edge.
inline point ellipse_point(const box& b, float degrees) noexcept {
  point pts[4];  // BezierArc writes one part: start equal to end
  static_cast<void>(::BezierArc(pts, 0, detail::mutable_ptr(b), degrees, degrees));
  return pts[0];
}

/// @brief The tangent at `degrees` on b's ellipse: the derivative of ellipse_point by the angle
/// in radians, pointing the way arcs run (growing angle).
///
/// (-(rx * s), ry * c), each product in double and rounded to float, with rx and ry as for
/// ellipse_point and (c, s) = ellipse_point(box(-1, -1, 1, 1), degrees): the cosine and sine
/// of theta rounded to float. Its length is the speed along the ellipse in page units per
/// radian; at 0 degrees it is (-0, ry).
inline point ellipse_tangent(const box& b, float degrees) noexcept {
  const point cs = ellipse_point(box(-1, -1, 1, 1), degrees);
  const float rx = static_cast<float>((double(b.right) - double(b.left)) * 0.5);
  const float ry = static_cast<float>((double(b.bottom) - double(b.top)) * 0.5);
  return point{static_cast<float>(-(double(rx) * double(cs.y))),
               static_cast<float>(double(ry) * double(cs.x))};
}

/// @cond KELVOR_DETAIL
namespace detail {

// The end of an arc from start over sweep degrees.
inline float sweep_end(float start, float sweep) noexcept {
  return static_cast<float>(double(start) + double(sweep));
}

}  // namespace detail
/// @endcond

/// @brief The arc of b's ellipse from `start` over a signed `sweep` of degrees, in a vector of
/// exactly the points written.
///
/// end = start + sweep, in double, rounded to float. A sweep that is not negative gives
/// arc(b, start, end). A negative sweep gives the points of arc(b, end, start) in reverse
/// order: the chain runs from start back to end, against the growing angle, with the bits of
/// that arc (reversing a chain only reorders its points). Unlike arc(b, start, end), which
/// raises a negative sweep by 360 degrees, every sweep is drawn as given: -90 is a quarter
/// turn back, -720 two turns back.
inline std::vector<point> arc_sweep(const box& b, float start, float sweep) {
  const float end = detail::sweep_end(start, sweep);
  if (!(sweep < 0)) return arc(b, start, end);
  std::vector<point> pts = arc(b, end, start);
  std::reverse(pts.begin(), pts.end());  // the chain walked from its end
  return pts;
}

/// @brief The arc of arc_sweep(b, start, sweep) written into out, with the checks of
/// arc(out, b, start, end): out must hold 3 * arc_parts + 1 points of the arc it draws, or it
/// is refused with nothing written. Allocates nothing.
inline outline_result arc_sweep(point_span out, const box& b, float start, float sweep) noexcept {
  const float end = detail::sweep_end(start, sweep);
  if (!(sweep < 0)) return arc(out, b, start, end);
  const outline_result written = arc(out, b, end, start);
  if (written) std::reverse(out.data(), out.data() + written.count);
  return written;
}

}  // namespace kelvor

#endif  // KELVOR_LAYER_OUTLINE_HPP
