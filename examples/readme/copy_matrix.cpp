#include <cstdlib>

#include <kelvor/kelvor.h>

// CopyMatrix is the only call that hands out memory. The copy comes from the C allocator
// (malloc): release it with free(), never with delete. No memory gives a null pointer.
float DeterminantOfACopy(_tagMatrix* m) {
  _tagMatrix* copy = CopyMatrix(m);
  if (copy == nullptr) return 0;
  const float det = Det(copy);
  std::free(copy);
  return det;
}
