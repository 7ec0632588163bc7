// kelvor: the implicit form of cubic Bezier curves and point tests against it.
//
// For control points P0..P3 the implicit form is three symmetric 3x3 matrices A, B, C such
// that det(x*A + y*B + C) is zero on the curve and on its continuation beyond P0 and P3.
#ifndef KELVOR_IMPLICIT_H
#define KELVOR_IMPLICIT_H

#include "kelvor/foundation.h"

// A, B, C of the curve p0, p1, p2, p3; written in that order.
KELVOR_API void ImplicitizeBezier(_tagPoint* p0, _tagPoint* p1, _tagPoint* p2, _tagPoint* p3,
                                  _tagMatrix* a, _tagMatrix* b, _tagMatrix* c);
// The same from four consecutive points.
KELVOR_API void ImplicitizeBezierV(_tagPoint* pts, _tagMatrix* a, _tagMatrix* b, _tagMatrix* c);
// det(x*A + y*B + C) for the point p, or for (x, y).
KELVOR_API float TestPtVsBezier(_tagPoint* p, _tagMatrix* a, _tagMatrix* b, _tagMatrix* c);
KELVOR_API float TestPtVsBezier(float x, float y, _tagMatrix* a, _tagMatrix* b, _tagMatrix* c);
// The same test value computed directly from four consecutive control points.
KELVOR_API float TestPtVsBezier2(float x, float y, _tagPoint* pts);
// Runs the implicit form on fixed data; no visible effect.
KELVOR_API void TestAlg();

#endif  // KELVOR_IMPLICIT_H
