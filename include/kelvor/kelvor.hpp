/// @file kelvor.hpp
/// @brief The C++17 layer over kelvor: value types, operators and outlines that own their
/// points, computed by the exported functions themselves or by conveniences defined to the
/// bit in their headers.
///
/// @code
/// #include <kelvor/kelvor.hpp>
///
/// const kelvor::matrix m = kelvor::matrix::scale(2) * kelvor::matrix::rotation(90);
/// const kelvor::point p = kelvor::point{1, 0} * m;        // maps by scale, then rotation
/// const std::vector<kelvor::point> pts = kelvor::arc({0, 0, 100, 50}, 0, 270);
/// @endcode
///
/// What the layer is:
///  - Header-only and inline, in namespace kelvor. It adds no export and no code to the shared
///    library. Every value of a function that stands for an exported one is that function's
///    result, called on the same floats, so it is the same to the bit as a call through the
///    records. The conveniences that the records lack (point arithmetic and dot, box width,
///    height, union and intersection, try_inverse, rounded_rectangle, ellipse_point and
///    ellipse_tangent, arc_sweep) say in their headers what they compute: each operation in
///    double from the floats, rounded to float once where a value is stored, or edges copied
///    by comparisons, or exported calls put together. So they too give the same bits on every
///    platform that evaluates double as double (FLT_EVAL_METHOD 0; on 32-bit x86 the host
///    builds with `-msse2 -mfpmath=sse`, as the library itself does: only dot's sum of two
///    products can come out otherwise under the x87's wider format), and a compiler that fuses
///    a product into an addition cannot change them (a product of two floats is exact in
///    double).
///  - `kelvor::point` is the record `_tagPoint` itself, under a second name: points travel in
///    arrays (outlines, control points), and only the record's own type can be walked as an
///    array by the functions that take `_tagPoint*`. A `std::vector<kelvor::point>` is such an
///    array; its `data()` goes to any exported function unchanged.
///  - `kelvor::box`, `kelvor::matrix` and `kelvor::transform` derive from their records and add
///    no member: same size, same layout, trivially copyable. A record converts to them
///    implicitly, and `&b` of one of them is the `_tagAARect*` (`_tagMatrix*`, `_tagTransform*`)
///    an exported function takes, so both interfaces mix freely.
///  - Input records are handed to the exported functions by non-const pointer, as their fixed
///    ABI requires; the layer casts away const only for the records a function reads and never
///    writes (each says so in its header).
///  - On Windows the matrix and box parts include `<windows.h>`, for the release of
///    CopyMatrix's copies through the runtime they came from and for the platform's `RECT`,
///    without its `min` and `max` macros (kelvor/layer/windows.hpp).
///
/// Examples, each a file of examples/readme/ that the tests compile and run and the README
/// quotes (five):
///
/// **Mapping points** by a product of matrices, and back by its inverse:
/// \include layer_map_points.cpp
/// **An arc** into a vector, or into points the caller owns:
/// \include layer_arc_outline.cpp
/// **A bounding box and the sides of a curve:**
/// \include layer_box_and_curve.cpp
/// **A heap copy** for code that takes CopyMatrix's matrices:
/// \include layer_copy_matrix.cpp
/// **The conveniences:** a rounded rectangle, a click with edges, a checked inverse, an arc
/// drawn backwards:
/// \include layer_conveniences.cpp
///
/// Input the records accept, the layer accepts: NaNs, infinities, reversed and empty boxes and
/// singular matrices are computed through, with the results the C-style headers describe.
///
/// Errors. The layer adds one rule of its own: an outline written into a caller's view needs
/// room for all of its points. A view that is too small is refused before anything is written
/// and reported in the result, in the manner of `std::to_chars` (which reports a too-small
/// output range as `std::errc::value_too_large`): the result type is `[[nodiscard]]`, so
/// ignoring it is a warning. We chose a result over an exception of our own because the view
/// forms exist for callers that manage memory themselves (real-time paths, builds without
/// exceptions), for whom a throw is not available; the library's own convention is that
/// nothing reports through exceptions. The form that returns a `std::vector` allocates, and
/// throws as any container does when it cannot have the room (`std::bad_alloc`); nothing else
/// in the layer throws, and everything else is `noexcept`.
#ifndef KELVOR_KELVOR_HPP
#define KELVOR_KELVOR_HPP

#if (defined(_MSVC_LANG) && _MSVC_LANG < 201703L) || (!defined(_MSVC_LANG) && __cplusplus < 201703L)
// Said once, before any part can fail in a way that names something else.
#  error "kelvor.hpp, the C++ layer, needs C++17 or later (-std=c++17, /std:c++17); the records and functions of <kelvor/kelvor.h> need only C++11"
#else
// One header per part of the layer, as the records have one per family.
#  include "kelvor/layer/point.hpp"     // point and its arithmetic, dot, same_bits
#  include "kelvor/layer/matrix.hpp"    // matrix, transform, copy_matrix, point * matrix
#  include "kelvor/layer/box.hpp"       // box
#  include "kelvor/layer/outline.hpp"   // ellipse, arcs, rounding quarters, point_span
#  include "kelvor/layer/implicit.hpp"  // implicit_cubic, implicit_value
#  include "kelvor/layer/units.hpp"     // the unit factors
#  include "kelvor/layer/arrays.hpp"    // map_points, mapped_points, bounds, mapped_bounds
#  include "kelvor/layer/bounds.hpp"    // bezier_bounds of Bezier chains
// Not included here, so that <ostream> is not every host's: "kelvor/layer/io.hpp" (operator<<).
#endif

#endif  // KELVOR_KELVOR_HPP
