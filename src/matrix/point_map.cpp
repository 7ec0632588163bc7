// Mapping points through a matrix, and dropping the translation of a matrix.
//
// Points are row vectors: x' = x*m00 + y*m10 + m20, y' = x*m01 + y*m11 + m21. The third column
// is never read; there is no division by a projective coordinate.
#include "foundation/numeric.h"
#include "kelvor/matrix.h"

using kelvor::detail::RoundToFloat;

void Mult(_tagPoint* p, _tagMatrix* m) {
  // Both coordinates are read before either is written.
  const double x = p->x, y = p->y;
  const double m00 = m->m[0][0], m01 = m->m[0][1];
  const double m10 = m->m[1][0], m11 = m->m[1][1];
  const double m20 = m->m[2][0], m21 = m->m[2][1];
  p->x = RoundToFloat((y * m10 + x * m00) + m20);
  p->y = RoundToFloat((y * m11 + x * m01) + m21);
}

void Mult(_tagPoint* p, _tagMatrix* m, _tagPoint* q) {
  const double m00 = m->m[0][0], m01 = m->m[0][1];
  const double m10 = m->m[1][0], m11 = m->m[1][1];
  const double m20 = m->m[2][0], m21 = m->m[2][1];
  // q must be another point: y is defined as read from p after q->x is stored, and p is read
  // once up front, which is the same thing only when the two differ. The products and sums are
  // the in-place form's with their operands swapped, so the bits are the same.
  const double x = p->x, y = p->y;
  q->x = RoundToFloat((m10 * y + x * m00) + m20);
  q->y = RoundToFloat((m01 * x + m11 * y) + m21);
}

void matrixClearTranslation(_tagMatrix* m) {
  m->m[2][0] = 0.0f;
  m->m[2][1] = 0.0f;
}
