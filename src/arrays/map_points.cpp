// Mapping an array of points through one matrix, in every form. Each point is mapped exactly as
// the per-point Mult maps it:
//   x' = (x·m00 + y·m10) + m20,  y' = (x·m01 + y·m11) + m21
// in double, rounded to float when stored (matrix/point_map.cpp has why the order of the
// products inside each sum does not matter). A product of two floats is exact in double, so the
// vector forms, which do these operations lane by lane, round each lane as the scalar code does.
//
// The six elements are read once, before the first store. A block of points is loaded whole
// before any of its images is stored, so out may be in; any other overlap is outside the
// contract.
//
// MapPointsPortable is the plain form (every platform without SSE2 forms runs it, and the tests
// compare the others with it); MapPointsSse2 the x86 baseline; MapPointsAvx2 the AVX2 form.
#include "arrays/map_points.h"

#include <atomic>
#include <cstddef>

#include "foundation/cpu.h"
#include "foundation/numeric.h"
#include "kelvor/arrays.h"

namespace kelvor::detail {

void MapPointsPortable(const _tagPoint* in, const _tagMatrix* m, _tagPoint* out, int count) {
  const double m00 = m->m[0][0], m01 = m->m[0][1];
  const double m10 = m->m[1][0], m11 = m->m[1][1];
  const double m20 = m->m[2][0], m21 = m->m[2][1];
  for (int i = 0; i < count; ++i) {
    const double x = in[i].x, y = in[i].y;  // both read before either is stored (in place)
    out[i].x = RoundToFloat((y * m10 + x * m00) + m20);
    out[i].y = RoundToFloat((y * m11 + x * m01) + m21);
  }
}

#if KELVOR_X86

namespace {

// The matrix as three pairs of doubles: (m00, m11) against the point as it stands, (m10, m01)
// against the point with its coordinates swapped, and the translation (m20, m21). Lane 0 is
// then x·m00 + y·m10 and lane 1 y·m11 + x·m01: the products of the definition, in an order
// that gives the same double (a sum of two terms does not depend on their order).
struct MapRows {
  __m128d straight, swapped, translation;
};

MapRows LoadMapRows(const _tagMatrix* m) {
  const __m128d straight = _mm_set_pd(m->m[1][1], m->m[0][0]);
  const __m128d swapped = _mm_set_pd(m->m[0][1], m->m[1][0]);
  const __m128d translation = _mm_set_pd(m->m[2][1], m->m[2][0]);
  return MapRows{straight, swapped, translation};
}

// One point (x, y) as doubles to (x', y'). pshufd swaps the halves into a new register, where
// the floating-point shuffle would first need a copy of its destination.
__m128d MapPair(__m128d xy, const MapRows& r) {
  const __m128d yx = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(xy), 0x4E));
  return _mm_add_pd(_mm_add_pd(_mm_mul_pd(xy, r.straight), _mm_mul_pd(yx, r.swapped)), r.translation);
}

// The last points of a count: an 8-byte store each.
void MapOnePoint(const float* src, float* dst, const MapRows& r) {
  StorePairAsFloats(dst, MapPair(LoadPairAsDoubles(src), r));
}

// Two points (x0, y0, x1, y1) as doubles, each mapped as MapPair maps it.
KELVOR_TARGET_AVX2 inline __m256d MapTwoPoints(__m256d p, __m256d straight, __m256d swapped, __m256d translation) {
  const __m256d swap = _mm256_permute_pd(p, 0x5);  // (y0, x0, y1, x1)
  return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(p, straight), _mm256_mul_pd(swap, swapped)), translation);
}

}  // namespace

// Four points per step, two images to a 16-byte store.
KELVOR_REALIGN void MapPointsSse2(const _tagPoint* in, const _tagMatrix* m, _tagPoint* out, int count) {
  const MapRows r = LoadMapRows(m);
  const float* src = &in->x;
  float* dst = &out->x;
  std::ptrdiff_t i = 0;
  for (; i + 4 <= count; i += 4) {
    // cvtps2pd takes the low two floats of a load: the 16-byte loads stay inside the step's
    // eight floats (the compiler reads 8 bytes from memory in the instruction itself).
    const __m128d p0 = _mm_cvtps_pd(_mm_loadu_ps(src + 2 * i)), p1 = _mm_cvtps_pd(_mm_loadu_ps(src + 2 * i + 2));
    const __m128d p2 = _mm_cvtps_pd(_mm_loadu_ps(src + 2 * i + 4)), p3 = LoadPairAsDoubles(src + 2 * i + 6);
    const __m128 q01 = _mm_movelh_ps(_mm_cvtpd_ps(MapPair(p0, r)), _mm_cvtpd_ps(MapPair(p1, r)));
    const __m128 q23 = _mm_movelh_ps(_mm_cvtpd_ps(MapPair(p2, r)), _mm_cvtpd_ps(MapPair(p3, r)));
    _mm_storeu_ps(dst + 2 * i, q01);
    _mm_storeu_ps(dst + 2 * i + 4, q23);
  }
  for (; i < count; ++i) MapOnePoint(src + 2 * i, dst + 2 * i, r);
}

// Eight points per step, as four pairs of two; then pairs and a last point.
KELVOR_TARGET_AVX2 void MapPointsAvx2(const _tagPoint* in, const _tagMatrix* m, _tagPoint* out, int count) {
  const MapRows r = LoadMapRows(m);
  const __m256d straight = _mm256_set_m128d(r.straight, r.straight);
  const __m256d swapped = _mm256_set_m128d(r.swapped, r.swapped);
  const __m256d translation = _mm256_set_m128d(r.translation, r.translation);
  const float* src = &in->x;
  float* dst = &out->x;
  std::ptrdiff_t i = 0;
  for (; i + 8 <= count; i += 8) {
    // All sixteen floats are loaded before the first store (in place).
    const __m256d p0 = _mm256_cvtps_pd(_mm_loadu_ps(src + 2 * i));
    const __m256d p1 = _mm256_cvtps_pd(_mm_loadu_ps(src + 2 * i + 4));
    const __m256d p2 = _mm256_cvtps_pd(_mm_loadu_ps(src + 2 * i + 8));
    const __m256d p3 = _mm256_cvtps_pd(_mm_loadu_ps(src + 2 * i + 12));
    _mm_storeu_ps(dst + 2 * i, _mm256_cvtpd_ps(MapTwoPoints(p0, straight, swapped, translation)));
    _mm_storeu_ps(dst + 2 * i + 4, _mm256_cvtpd_ps(MapTwoPoints(p1, straight, swapped, translation)));
    _mm_storeu_ps(dst + 2 * i + 8, _mm256_cvtpd_ps(MapTwoPoints(p2, straight, swapped, translation)));
    _mm_storeu_ps(dst + 2 * i + 12, _mm256_cvtpd_ps(MapTwoPoints(p3, straight, swapped, translation)));
  }
  for (; i + 2 <= count; i += 2) {
    const __m256d p = _mm256_cvtps_pd(_mm_loadu_ps(src + 2 * i));
    _mm_storeu_ps(dst + 2 * i, _mm256_cvtpd_ps(MapTwoPoints(p, straight, swapped, translation)));
  }
  if (i < count) MapOnePoint(src + 2 * i, dst + 2 * i, r);
}

#endif  // KELVOR_X86

}  // namespace kelvor::detail

// The exported call. The forms test compiles this file a second time for its forms alone
// (KELVOR_FORMS_ONLY): its executable links the library too, which exports MultPoints.
#ifndef KELVOR_FORMS_ONLY

namespace {

using MapPointsForm = void (*)(const _tagPoint*, const _tagMatrix*, _tagPoint*, int);

#if KELVOR_X86
constexpr MapPointsForm kBaselineMapPoints = kelvor::detail::MapPointsSse2;
#else
constexpr MapPointsForm kBaselineMapPoints = kelvor::detail::MapPointsPortable;
#endif

// The form, set once while the library loads. It starts at the baseline, which gives the same
// bits, so a call that came before the initialiser would still be right.
std::atomic<MapPointsForm> map_points_form{kBaselineMapPoints};

#if KELVOR_X86
[[maybe_unused]] const bool map_points_form_chosen =
    kelvor::detail::ChooseAtLoad(map_points_form, kelvor::detail::MapPointsAvx2);
#endif

}  // namespace

void MultPoints(const _tagPoint* in, const _tagMatrix* m, _tagPoint* out, int count) {
  if (count <= 0) return;  // a negative count is an empty array; the pointers are not read
  map_points_form.load(std::memory_order_relaxed)(in, m, out, count);
}

#endif  // KELVOR_FORMS_ONLY
