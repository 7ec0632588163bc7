#include <kelvor/kelvor.h>

// The bounding box of count points with a margin of 2 all round. Amounts of boxInflate are
// added to left and top and taken from right and bottom: a negative one grows the box.
_tagAARect BoundingBox(_tagPoint* pts, int count) {
  _tagAARect box;
  boxInit(&box);  // the empty box: left = top = +inf, right = bottom = -inf
  for (int i = 0; i < count; ++i) boxIncludePoint(&box, &pts[i]);
  boxInflate(&box, -2);
  return box;
}
