// Bounding boxes of arrays of points in every form, and the bounds of a box mapped through a
// matrix, with the bits of the per-point calls.
//
// boxIncludePoints grows the box by an array of points with the bits of boxIncludePoint called
// on each point in order. Coordinates are copied, never computed, so they stay floats.
//
// IncludePointsPortable is that loop itself. The vector forms first find, in one pass, the
// smallest and largest x and y and whether any coordinate is NaN; without a NaN among the
// points the loop's result follows from those four values alone:
//   * right ends as x_max when x_max > right, else as it was (a NaN right is never replaced);
//   * left ends as x_min unless x_min >= left (a NaN left is replaced by the first x, and
//     from there on the smallest x wins);
//   * likewise bottom with y_max and top with y_min.
// Where an edge takes a coordinate, the loop stores the first one of the array equal to the
// extreme: later equal ones fail the strict tests. Equal floats have one word, except +0 and
// -0, so only an extreme of zero needs that first zero looked up. An array with a NaN
// coordinate goes through the loop itself: where a NaN lands depends on the order.
#include "arrays/include_points.h"

#include <atomic>
#include <cstddef>
#include <limits>

#include "box/include_point.h"
#include "foundation/cpu.h"
#include "kelvor/arrays.h"
#include "kelvor/box.h"
#include "matrix/point_map.h"

namespace kelvor::detail {

// boxIncludePoint's definition on each point in order, on a copy of the box held in registers.
void IncludePointsPortable(_tagAARect* box, const _tagPoint* pts, int count) {
  if (count <= 0) return;
  _tagAARect b = *box;
  for (int i = 0; i < count; ++i) IncludePointBySelects(&b, &pts[i]);
  *box = b;
}

#if KELVOR_X86

namespace {

// The extremes of the coordinates, and whether one of them is NaN (then the others are
// meaningless).
struct Extremes {
  float x_min, x_max, y_min, y_max;
  bool nan;
};

// The coordinate that the loop stores for an extreme v, taken at stride 2 from c: v itself,
// unless v is a zero, whose sign is that of the first zero in the array.
float FirstEqual(float v, const float* c, int count) {
  if (v != 0.0f) return v;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    if (c[2 * i] == 0.0f) return c[2 * i];
  }
  return v;  // not reached: v is one of the coordinates
}

// The box from its edges and the extremes of count > 0 points without NaN (see the top).
void IncludeExtremes(_tagAARect* box, const _tagPoint* pts, int count, const Extremes& e) {
  const float l = box->left, t = box->top, r = box->right, b = box->bottom;
  box->right = e.x_max > r ? FirstEqual(e.x_max, &pts->x, count) : r;
  box->left = !(e.x_min >= l) ? FirstEqual(e.x_min, &pts->x, count) : l;
  box->bottom = e.y_max > b ? FirstEqual(e.y_max, &pts->y, count) : b;
  box->top = !(e.y_min >= t) ? FirstEqual(e.y_min, &pts->y, count) : t;
}

// Folds one point into the extremes (the tail of the vector passes).
void FoldPoint(Extremes& e, float x, float y) {
  e.nan = e.nan || x != x || y != y;
  e.x_min = x < e.x_min ? x : e.x_min;
  e.x_max = x > e.x_max ? x : e.x_max;
  e.y_min = y < e.y_min ? y : e.y_min;
  e.y_max = y > e.y_max ? y : e.y_max;
}

// The lanes of four-float minima and maxima of interleaved points: x in lanes 0 and 2, y in
// 1 and 3. Without NaN every lane holds a coordinate or the starting infinity.
Extremes ExtremesOfLanes(__m128 lo, __m128 hi, __m128 unordered) {
  alignas(16) float l[4], h[4];
  _mm_store_ps(l, lo);
  _mm_store_ps(h, hi);
  return Extremes{l[0] < l[2] ? l[0] : l[2], h[0] > h[2] ? h[0] : h[2], l[1] < l[3] ? l[1] : l[3],
                  h[1] > h[3] ? h[1] : h[3], _mm_movemask_ps(unordered) != 0};
}

// Four points per step in two pairs of accumulators; cmpunord of the two loads marks a NaN in
// either.
KELVOR_REALIGN inline Extremes FindExtremesSse2(const _tagPoint* pts, int count) {
  const float* f = &pts->x;
  const float inf = std::numeric_limits<float>::infinity();
  __m128 lo0 = _mm_set1_ps(inf), lo1 = lo0, hi0 = _mm_set1_ps(-inf), hi1 = hi0, bad = _mm_setzero_ps();
  std::ptrdiff_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 a = _mm_loadu_ps(f + 2 * i), b = _mm_loadu_ps(f + 2 * i + 4);
    lo0 = _mm_min_ps(a, lo0);
    hi0 = _mm_max_ps(a, hi0);
    lo1 = _mm_min_ps(b, lo1);
    hi1 = _mm_max_ps(b, hi1);
    bad = _mm_or_ps(bad, _mm_cmpunord_ps(a, b));
  }
  Extremes e = ExtremesOfLanes(_mm_min_ps(lo0, lo1), _mm_max_ps(hi0, hi1), bad);
  for (; i < count; ++i) FoldPoint(e, pts[i].x, pts[i].y);
  return e;
}

// Sixteen points per step in two pairs of eight-float accumulators, then the halves folded.
KELVOR_TARGET_AVX2 inline Extremes FindExtremesAvx2(const _tagPoint* pts, int count) {
  const float* f = &pts->x;
  const float inf = std::numeric_limits<float>::infinity();
  __m256 lo0 = _mm256_set1_ps(inf), lo1 = lo0, hi0 = _mm256_set1_ps(-inf), hi1 = hi0;
  __m256 bad = _mm256_setzero_ps();
  std::ptrdiff_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 a = _mm256_loadu_ps(f + 2 * i), b = _mm256_loadu_ps(f + 2 * i + 8);
    lo0 = _mm256_min_ps(a, lo0);
    hi0 = _mm256_max_ps(a, hi0);
    lo1 = _mm256_min_ps(b, lo1);
    hi1 = _mm256_max_ps(b, hi1);
    bad = _mm256_or_ps(bad, _mm256_cmp_ps(a, b, _CMP_UNORD_Q));
  }
  const __m256 lo = _mm256_min_ps(lo0, lo1), hi = _mm256_max_ps(hi0, hi1);
  // Each half holds x in lanes 0 and 2 and y in 1 and 3, as the four-float form does.
  Extremes e = ExtremesOfLanes(_mm_min_ps(_mm256_castps256_ps128(lo), _mm256_extractf128_ps(lo, 1)),
                               _mm_max_ps(_mm256_castps256_ps128(hi), _mm256_extractf128_ps(hi, 1)),
                               _mm_or_ps(_mm256_castps256_ps128(bad), _mm256_extractf128_ps(bad, 1)));
  for (; i < count; ++i) FoldPoint(e, pts[i].x, pts[i].y);
  return e;
}

using ExtremesForm = Extremes (*)(const _tagPoint*, int);

// A vector form of the whole operation: the extremes pass, then the edges, or the loop where
// a coordinate is NaN.
void IncludePointsByExtremes(ExtremesForm find, _tagAARect* box, const _tagPoint* pts, int count) {
  const Extremes e = find(pts, count);
  if (e.nan) return IncludePointsPortable(box, pts, count);
  IncludeExtremes(box, pts, count, e);
}

}  // namespace

// The forms' vector registers may spill here once FindExtremesSse2 is inlined: on 32-bit
// Windows the frame realigns itself, as the vector forms' own frames do.
KELVOR_REALIGN void IncludePointsSse2(_tagAARect* box, const _tagPoint* pts, int count) {
  IncludePointsByExtremes(FindExtremesSse2, box, pts, count);
}
void IncludePointsAvx2(_tagAARect* box, const _tagPoint* pts, int count) {
  IncludePointsByExtremes(FindExtremesAvx2, box, pts, count);
}

#endif  // KELVOR_X86

}  // namespace kelvor::detail

// The exported calls. The forms test compiles this file a second time for its forms alone
// (KELVOR_FORMS_ONLY): its executable links the library too, which exports these.
#ifndef KELVOR_FORMS_ONLY

namespace {

using IncludePointsForm = void (*)(_tagAARect*, const _tagPoint*, int);

#if KELVOR_X86
constexpr IncludePointsForm kBaselineIncludePoints = kelvor::detail::IncludePointsSse2;
#else
constexpr IncludePointsForm kBaselineIncludePoints = kelvor::detail::IncludePointsPortable;
#endif

// The form, set once while the library loads; the baseline gives the same bits.
std::atomic<IncludePointsForm> include_points_form{kBaselineIncludePoints};

#if KELVOR_X86
[[maybe_unused]] const bool include_points_form_chosen =
    kelvor::detail::ChooseAtLoad(include_points_form, kelvor::detail::IncludePointsAvx2);
#endif

}  // namespace

void boxIncludePoints(_tagAARect* box, const _tagPoint* pts, int count) {
  if (count <= 0) return;  // nothing written, the pointers not read
  include_points_form.load(std::memory_order_relaxed)(box, pts, count);
}

void boxMap(_tagAARect* box, const _tagMatrix* m) {
  // Every edge is read before anything is stored; the corners go in this order.
  const float l = box->left, t = box->top, r = box->right, b = box->bottom;
  const _tagPoint corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
  _tagAARect bounds;
  boxInit(&bounds);  // reads posInf and negInf now, as the call itself would
  for (const _tagPoint& corner : corners) {
    _tagPoint mapped;
    kelvor::detail::MapPoint(&corner, m, &mapped);
    kelvor::detail::IncludePoint(&bounds, &mapped);
  }
  *box = bounds;
}

#endif  // KELVOR_FORMS_ONLY
