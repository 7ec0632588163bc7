/// @file kelvor/layer/io.hpp
/// @brief `operator<<` for points, boxes, matrices and transforms, for logs and test messages.
/// Part of the C++ layer, not included by `<kelvor/kelvor.hpp>` (it brings in `<ostream>`):
/// include `<kelvor/layer/io.hpp>` where you print.
///
/// Each float is written with 9 significant digits, enough to read back the same float, in the
/// stream's locale; a NaN is written `nan(0x7FC00000)` with its word, since its payload is what
/// tells NaNs apart. The stream's format flags and precision are as they were afterwards.
///
/// @code
/// std::cout << kelvor::point{1, 0.1f};           // (1, 0.100000001)
/// std::cout << kelvor::box(0, 0, 10, 5);         // [left 0, top 0, right 10, bottom 5]
/// std::cout << kelvor::matrix::translation(3, 4);
///                                                // [[1, 0, 0], [0, 1, 0], [3, 4, 1]]
/// @endcode
#ifndef KELVOR_LAYER_IO_HPP
#define KELVOR_LAYER_IO_HPP

#include "kelvor/layer/point.hpp"

#include <cstdint>
#include <cstring>
#include <ios>
#include <ostream>

#include "kelvor/foundation.h"

/// @cond KELVOR_DETAIL
namespace kelvor::detail {

// One float as described above; the caller has set the precision and restores it.
inline void write_float(std::ostream& os, float v) {
  std::uint32_t word;
  std::memcpy(&word, &v, sizeof word);
  if ((word & 0x7FFFFFFFu) > 0x7F800000u) {  // NaN, by its bits: a fast-math host keeps the test
    const std::ios_base::fmtflags flags = os.flags();
    os << "nan(0x" << std::hex << std::uppercase << word << ')';
    os.flags(flags);
  } else {
    os << v;
  }
}

// Restores a stream's flags and precision when the output is done.
class stream_format {
 public:
  explicit stream_format(std::ostream& os) : os_(os), flags_(os.flags()), precision_(os.precision()) {
    os.flags(std::ios_base::dec);
    os.precision(9);
  }
  ~stream_format() {
    os_.flags(flags_);
    os_.precision(precision_);
  }
  stream_format(const stream_format&) = delete;
  stream_format& operator=(const stream_format&) = delete;

 private:
  std::ostream& os_;
  std::ios_base::fmtflags flags_;
  std::streamsize precision_;
};

}  // namespace kelvor::detail
/// @endcond

/// @brief Writes `(x, y)`.
inline std::ostream& operator<<(std::ostream& os, const _tagPoint& p) {
  const kelvor::detail::stream_format format(os);
  os << '(';
  kelvor::detail::write_float(os, p.x);
  os << ", ";
  kelvor::detail::write_float(os, p.y);
  return os << ')';
}

/// @brief Writes `[left l, top t, right r, bottom b]`, the edges in record order.
inline std::ostream& operator<<(std::ostream& os, const _tagAARect& b) {
  const kelvor::detail::stream_format format(os);
  const char* const names[4] = {"[left ", ", top ", ", right ", ", bottom "};
  const float edges[4] = {b.left, b.top, b.right, b.bottom};
  for (int k = 0; k < 4; ++k) {
    os << names[k];
    kelvor::detail::write_float(os, edges[k]);
  }
  return os << ']';
}

/// @brief Writes the rows `[[m00, m01, m02], [m10, m11, m12], [m20, m21, m22]]`: a point (x, y)
/// maps to x times the first row plus y times the second plus the third.
inline std::ostream& operator<<(std::ostream& os, const _tagMatrix& m) {
  const kelvor::detail::stream_format format(os);
  os << '[';
  for (int r = 0; r < 3; ++r) {
    os << (r == 0 ? "[" : ", [");
    for (int c = 0; c < 3; ++c) {
      if (c != 0) os << ", ";
      kelvor::detail::write_float(os, m.m[r][c]);
    }
    os << ']';
  }
  return os << ']';
}

/// @brief Writes the nine fields that Matrix2Transform computes, by name: `{angle a, scale
/// (sx, sy), shear (s01, s10), translate (tx, ty), axis (ax, ay)}`.
inline std::ostream& operator<<(std::ostream& os, const _tagTransform& t) {
  const kelvor::detail::stream_format format(os);
  const char* const names[4] = {", scale (", "), shear (", "), translate (", "), axis ("};
  const float pairs[4][2] = {{t.scaleX, t.scaleY},
                             {t.shear01, t.shear10},
                             {t.translateX, t.translateY},
                             {t.axisX, t.axisY}};
  os << "{angle ";
  kelvor::detail::write_float(os, t.angle);
  for (int k = 0; k < 4; ++k) {
    os << names[k];
    kelvor::detail::write_float(os, pairs[k][0]);
    os << ", ";
    kelvor::detail::write_float(os, pairs[k][1]);
  }
  return os << ")}";
}

#endif  // KELVOR_LAYER_IO_HPP
