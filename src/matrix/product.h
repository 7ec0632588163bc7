// The forms of the product and the inverse (src/matrix/product.cpp), for the tests that compare
// them by bits. The library itself calls them only from product.cpp.
#ifndef KELVOR_SRC_MATRIX_PRODUCT_H
#define KELVOR_SRC_MATRIX_PRODUCT_H

#include "foundation/cpu.h"
#include "kelvor/foundation.h"

namespace kelvor::detail {

void ProductPortable(const _tagMatrix* a, const _tagMatrix* b, _tagMatrix* out);
void InversePortable(const _tagMatrix* m, _tagMatrix* out);

#if KELVOR_X86
KELVOR_REALIGN void ProductSse2(const _tagMatrix* a, const _tagMatrix* b, _tagMatrix* out);
KELVOR_TARGET_AVX2 void ProductAvx2(const _tagMatrix* a, const _tagMatrix* b, _tagMatrix* out);
KELVOR_REALIGN void InverseSse2(const _tagMatrix* m, _tagMatrix* out);
#endif

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_MATRIX_PRODUCT_H
