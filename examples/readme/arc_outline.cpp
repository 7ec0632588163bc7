#include <vector>

#include <kelvor/kelvor.h>

// The arc of the ellipse inscribed in box, from start to end degrees; angles grow from +x
// towards +y, clockwise on a y-down page. Part i runs from pts[3i] through the control points
// pts[3i + 1], pts[3i + 2] to pts[3i + 3].
std::vector<_tagPoint> OutlineArc(_tagAARect box, float start, float end) {
  const int n = ArcParts(start, end);       // parts of less than 90 degrees each
  std::vector<_tagPoint> pts(3 * n + 1);    // a start point and 3 points per part
  const int written = BezierArc(pts.data(), 0, &box, start, end);  // 2nd argument unused
  pts.resize(3 * written + 1);  // 1 part when the first part's ends coincide (a point box)
  return pts;
}
