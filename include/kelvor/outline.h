// kelvor: cubic Bezier outlines of ellipses and elliptic arcs.
//
// Outlines are written into a caller-supplied point array as a start point followed by three
// points per cubic part (first control point, second control point, end point): n parts take
// 3n + 1 points. The array must not overlap the box. Angles are in degrees, growing from +x
// towards +y (clockwise on a display whose y axis points down).
#ifndef KELVOR_OUTLINE_H
#define KELVOR_OUTLINE_H

#include "kelvor/foundation.h"

// The ellipse inscribed in the box: 13 points, 4 parts, clockwise from the leftmost point.
KELVOR_API void BezierEllipse(_tagPoint* pts, _tagAARect* box);
// The upper half of the ellipse centred on the middle of the bottom edge: 7 points. Returns 0.
KELVOR_API int TopHalfEllipse(_tagPoint* pts, bool reverse, _tagAARect* box);
// The lower half of the ellipse centred on the middle of the top edge: 7 points. Returns 0.
KELVOR_API int BottomHalfEllipse(_tagPoint* pts, bool reverse, _tagAARect* box);
// One rounded-corner quarter, 4 points: quarter 1 top-right, 2 bottom-right, 3 bottom-left,
// any other value top-left. Returns 0.
KELVOR_API int RoundingQuarter(_tagPoint* pts, int quarter, bool reverse, _tagAARect* box);

// The number of parts of the arc from start to end degrees, at least 1.
KELVOR_API int ArcParts(float start, float end);
// Writes the arc of the box's ellipse from start to end degrees: 3 * ArcParts(start, end) + 1
// points. The second argument is ignored. Returns the number of parts written.
KELVOR_API int BezierArc(_tagPoint* pts, int unused, _tagAARect* box, float start, float end);

// The quarter of RoundingQuarter with fitted inner control points: 4 points. Returns 0.
KELVOR_API int RoundingQuarter2(_tagPoint* pts, int quarter, bool reverse, _tagAARect* box);

#endif  // KELVOR_OUTLINE_H
