#include <kelvor/kelvor.h>

// The test value of each point against the cubic through curve[0..3]: zero on the curve and
// on its continuation beyond the end points, one sign on each side. Its size grows with the
// sixth power of the drawing's scale, so compare signs, or sizes at one scale only.
void TestPoints(_tagPoint* curve, _tagPoint* pts, int count, float* value) {
  _tagMatrix a, b, c;
  ImplicitizeBezierV(curve, &a, &b, &c);  // once per curve...
  for (int i = 0; i < count; ++i) value[i] = TestPtVsBezier(&pts[i], &a, &b, &c);  // ...then per point
  // Without keeping matrices: TestPtVsBezier2(x, y, curve) gives the same value up to rounding.
}
