// The midpoint fit of one cubic part of an elliptic arc, and the rule that replaces it when the
// part's ends (nearly) coincide. One implementation serves the arcs and the fitted quarter.
#ifndef KELVOR_SRC_OUTLINE_ARC_FIT_H
#define KELVOR_SRC_OUTLINE_ARC_FIT_H

#include "kelvor/foundation.h"

namespace kelvor::detail {

// Coincident-end rule. When p0 and p3 are closer than 0.001 (squared distance, in double,
// strictly below 1e-6) no fit is made: *p1 and *p2 both become the midpoint of p0 and p3 and
// the result is true. Otherwise nothing is written and the result is false.
bool CoincidentEnds(_tagPoint p0, _tagPoint p3, _tagPoint* p1, _tagPoint* p2);

// The inner control points p1 = p0 + alpha * d0 and p2 = p3 + beta * d1 of the cubic from p0
// to p3 that passes through m at parameter 1/2; d0 and d1 are tangents at the two ends.
// span is the part's angular extent in the parameter of which d0 and d1 are the derivatives;
// it is read only when the tangents are parallel (see arc_fit.cpp).
void FitArcPart(_tagPoint p0, _tagPoint p3, _tagPoint d0, _tagPoint d1, _tagPoint m, double span,
                _tagPoint* p1, _tagPoint* p2);

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_OUTLINE_ARC_FIT_H
