// Mapping points through a matrix, and dropping the translation of a matrix.
//
// Points are row vectors:
//   x' = (x·m00 + y·m10) + m20,  y' = (x·m01 + y·m11) + m21
// in double, rounded to float when stored. The third column is never read; there is no
// division by a projective coordinate. The definition writes the products of each sum in
// either order (y·m10 + x·m00 for x', m01·x + m11·y for y'); a product and a sum of two terms
// give the same double whichever operand comes first, so one form serves both the in-place and
// the two-point mapping. Both coordinates are read before either is stored.
#include "matrix/point_map.h"

#include "foundation/cpu.h"
#include "foundation/numeric.h"
#include "kelvor/matrix.h"

namespace kelvor::detail {

void MapPointPortable(const _tagPoint* p, const _tagMatrix* m, _tagPoint* q) {
  const double x = p->x, y = p->y;
  const double m00 = m->m[0][0], m01 = m->m[0][1];
  const double m10 = m->m[1][0], m11 = m->m[1][1];
  const double m20 = m->m[2][0], m21 = m->m[2][1];
  q->x = RoundToFloat((y * m10 + x * m00) + m20);
  q->y = RoundToFloat((y * m11 + x * m01) + m21);
}

#if KELVOR_X86

// x' on lane 0 and y' on lane 1: (x, x)·(m00, m01) + (y, y)·(m10, m11) + (m20, m21).
void MapPointSse2(const _tagPoint* p, const _tagMatrix* m, _tagPoint* q) {
  const __m128d xy = LoadPairAsDoubles(&p->x);
  const __m128d row0 = LoadPairAsDoubles(&m->m[0][0]);
  const __m128d row1 = LoadPairAsDoubles(&m->m[1][0]);
  const __m128d row2 = LoadPairAsDoubles(&m->m[2][0]);
  const __m128d s = _mm_add_pd(
      _mm_add_pd(_mm_mul_pd(_mm_unpacklo_pd(xy, xy), row0), _mm_mul_pd(_mm_unpackhi_pd(xy, xy), row1)), row2);
  StorePairAsFloats(&q->x, s);
}

#endif  // KELVOR_X86

void MapPoint(const _tagPoint* p, const _tagMatrix* m, _tagPoint* q) {
#if KELVOR_X86
  MapPointSse2(p, m, q);
#else
  MapPointPortable(p, m, q);
#endif
}

}  // namespace kelvor::detail

// The exported calls, left out where the forms test compiles this file for its forms alone
// (KELVOR_FORMS_ONLY; see product.cpp).
#ifndef KELVOR_FORMS_ONLY

// The two-point form is defined to read P again after storing Q.x, which is the same thing
// because Q must be another point.
void Mult(_tagPoint* p, _tagMatrix* m) { kelvor::detail::MapPoint(p, m, p); }

void Mult(_tagPoint* p, _tagMatrix* m, _tagPoint* q) { kelvor::detail::MapPoint(p, m, q); }

void matrixClearTranslation(_tagMatrix* m) {
  m->m[2][0] = 0.0f;
  m->m[2][1] = 0.0f;
}

#endif  // KELVOR_FORMS_ONLY
