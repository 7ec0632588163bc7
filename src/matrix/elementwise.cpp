// Element-wise arithmetic: every element on its own, one double operation on the two float
// operands, rounded once, which is the correctly rounded float result.
//
// Each element is read and then written before the next one is touched, and no element
// depends on another, so an output may be the same record as either input.
#include "foundation/numeric.h"
#include "kelvor/matrix.h"

using kelvor::detail::RoundToFloat;

void Mult(_tagMatrix* m, float s) { Mult(m, s, m); }

void Mult(_tagMatrix* m, float s, _tagMatrix* out) {
  const double f = s;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const double e = m->m[r][c];
      out->m[r][c] = RoundToFloat(f * e);
    }
  }
}

void Sum(_tagMatrix* a, _tagMatrix* b, _tagMatrix* out) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const double x = a->m[r][c];
      const double y = b->m[r][c];
      out->m[r][c] = RoundToFloat(x + y);
    }
  }
}

void Sum(_tagMatrix* a, _tagMatrix* b) { Sum(a, b, a); }

void Sum(_tagMatrix* m, float s) { Sum(m, s, m); }

void Sum(_tagMatrix* m, float s, _tagMatrix* out) {
  const double y = s;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const double x = m->m[r][c];
      out->m[r][c] = RoundToFloat(x + y);
    }
  }
}

void Dif(_tagMatrix* a, _tagMatrix* b, _tagMatrix* out) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const double x = a->m[r][c];
      const double y = b->m[r][c];
      out->m[r][c] = RoundToFloat(x - y);
    }
  }
}

void Dif(_tagMatrix* m, float s) { Dif(m, s, m); }

// Always the matrix minus the number.
void Dif(_tagMatrix* m, float s, _tagMatrix* out) {
  const double y = s;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const double x = m->m[r][c];
      out->m[r][c] = RoundToFloat(x - y);
    }
  }
}
