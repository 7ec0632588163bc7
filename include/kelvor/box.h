// kelvor: axis-aligned boxes.
//
// A box is left, top, right, bottom with y growing downwards. No operation requires or makes a
// normalised box; flipped boxes are ordinary values. Every operation works in place on the
// caller's records and reads the edges as they were on entry. A point argument must not share
// storage with the box.
#ifndef KELVOR_BOX_H
#define KELVOR_BOX_H

#include "kelvor/foundation.h"

// The empty box: left = top = posInf, right = bottom = negInf, read at this call.
KELVOR_API void boxInit(_tagAARect* box);
// Grows the box to cover p.
KELVOR_API void boxIncludePoint(_tagAARect* box, _tagPoint* p);
// p = the centre of the box.
KELVOR_API void boxCenter(_tagAARect* box, _tagPoint* p);
// Moves the box by (p.x, p.y).
KELVOR_API void boxOffset(_tagAARect* box, _tagPoint* p);

// Amounts are added to left and top and subtracted from right and bottom: a positive amount
// moves the edges inwards, a negative one outwards.
KELVOR_API void boxInflate(_tagAARect* box, float d);
KELVOR_API void boxInflate(_tagAARect* box, float dx, float dy);
KELVOR_API void boxInflate(_tagAARect* box, float l, float t, float r, float b);
KELVOR_API void boxInflate(_tagAARect* box, _tagPoint* d);
KELVOR_API void boxInflate(_tagAARect* box, _tagPoint* h, _tagPoint* v);

// Scales the box about its centre by sx horizontally and sy vertically.
KELVOR_API void boxScale(_tagAARect* box, float s);
KELVOR_API void boxScale(_tagAARect* box, float sx, float sy);
KELVOR_API void boxScale(_tagAARect* box, _tagPoint* s);

// True when p lies strictly inside, edges in either order.
KELVOR_API bool boxPtIn(_tagAARect* box, _tagPoint* p);

// Swap left and right when x is true, then top and bottom when y is true.
KELVOR_API void boxFlip(_tagAARect* box, bool x, bool y);
KELVOR_API void boxFlipX(_tagAARect* box);
KELVOR_API void boxFlipY(_tagAARect* box);
KELVOR_API void boxFlipXY(_tagAARect* box);

// box = the integer rectangle, each edge rounded to the nearest float.
KELVOR_API void rect2box(tagRECT* rect, _tagAARect* box);
// rect = the box, each edge truncated toward zero.
KELVOR_API void box2rect(tagRECT* rect, _tagAARect* box);

#endif  // KELVOR_BOX_H
