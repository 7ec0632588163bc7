// What the matrix family's test files (matrix_test.cpp, product_test.cpp, point_map_test.cpp
// and transform_test.cpp, one binary) share beside the helpers of matrix_cases.h: the words of
// the elements they name most and the count of seeded cases each property draws.
#ifndef KELVOR_TESTS_SUPPORT_MATRIX_SUITE_H
#define KELVOR_TESTS_SUPPORT_MATRIX_SUITE_H

#include <cstdint>

namespace kelvor::test {

inline constexpr std::uint32_t kOne = 0x3F800000;      // 1.0f
inline constexpr std::uint32_t kNegZero = 0x80000000;  // -0.0f
inline constexpr int kRandomCases = 100000;

}  // namespace kelvor::test

#endif  // KELVOR_TESTS_SUPPORT_MATRIX_SUITE_H
