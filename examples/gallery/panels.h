// The seven panels of the gallery page. Each draws into the panel the page has just opened,
// in the panel's own coordinates, and uses only what the library computed for its shapes.
#ifndef KELVOR_GALLERY_PANELS_H
#define KELVOR_GALLERY_PANELS_H

#include "svg.h"

namespace gallery {

void DrawEllipses(Page& page);    // BezierEllipse, TopHalfEllipse + BottomHalfEllipse
void DrawArcs(Page& page);        // ArcParts, BezierArc
void DrawRounding(Page& page);    // RoundingQuarter, RoundingQuarter2, mirrored boxes
void DrawTransforms(Page& page);  // Transform2Matrix, Matrix2Transform, Inv
void DrawBoxes(Page& page);       // boxInit, boxIncludePoint, boxInflate, boxScale, boxPtIn
void DrawImplicit(Page& page);    // ImplicitizeBezierV, TestPtVsBezier, TestPtVsBezier2
void DrawUnits(Page& page);       // the exported unit factors

}  // namespace gallery

#endif  // KELVOR_GALLERY_PANELS_H
