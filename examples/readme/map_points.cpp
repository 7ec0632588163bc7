#include <kelvor/kelvor.h>

// Scale by 2, then rotate by 90 degrees, then move by (10, 0). Points are row vectors, so
// the product a*b maps by a first, then by b.
_tagPoint ScaleRotateMove(_tagPoint p) {
  _tagMatrix scale, rotate, move, scale_rotate, m;
  ScaleMatrix(&scale, 2, 2);
  RotationMatrix(&rotate, 90);          // (1, 0) goes to (0, -1): up on a y-down page
  TranslationMatrix(&move, 10, 0);
  Mult(&scale, &rotate, &scale_rotate);  // the output must be a third matrix
  Mult(&scale_rotate, &move, &m);
  Mult(&p, &m);                          // p is replaced by its image
  return p;                              // (1, 0) gives about (10, -2)
}
