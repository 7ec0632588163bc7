// Only CopyMatrix takes memory from the heap and no call gives any back, counted by
// support/heap_counter.cpp.
#include <cstdlib>

#include <gtest/gtest.h>

#include "kelvor/matrix.h"
#include "support/heap_counter.h"

using kelvor::test::Allocations;
using kelvor::test::CounterFault;
using kelvor::test::CountsAllocations;
using kelvor::test::Releases;

namespace {

TEST(MatrixAllocation, OnlyCopyMatrixTakesMemory) {
  if (!CountsAllocations()) GTEST_SKIP() << "allocation counting needs glibc, emscripten or Windows, without a sanitizer";
  ASSERT_EQ(CounterFault(), "") << "the heap counter is not in place";
  struct Case { const char* name; void (*call)(); long count; };
  static _tagMatrix a, b, out;
  static _tagPoint p, q;
  static _tagTransform t;
  static _tagMatrix* copy;
  const Case kCases[] = {
      {"CopyMatrix", [] { copy = CopyMatrix(&a); }, 1},
      {"ZeroMatrix", [] { ZeroMatrix(&out); }, 0},
      {"IdentityMatrix", [] { IdentityMatrix(&a); }, 0},
      {"TranslationMatrix", [] { TranslationMatrix(&out, 1, 2); }, 0},
      {"RotationMatrix", [] { RotationMatrix(&b, 33); }, 0},
      {"ShearMatrix", [] { ShearMatrix(&out, 1, 2); }, 0},
      {"ScaleMatrix", [] { ScaleMatrix(&out, 1, 2); }, 0},
      {"Mult(m, s)", [] { Mult(&out, 2.0f); }, 0},
      {"Mult(m, s, out)", [] { Mult(&a, 2.0f, &out); }, 0},
      {"Sum(a, b, out)", [] { Sum(&a, &b, &out); }, 0},
      {"Sum(a, b)", [] { Sum(&out, &b); }, 0},
      {"Sum(m, s)", [] { Sum(&out, 2.0f); }, 0},
      {"Sum(m, s, out)", [] { Sum(&a, 2.0f, &out); }, 0},
      {"Dif(a, b, out)", [] { Dif(&a, &b, &out); }, 0},
      {"Dif(m, s)", [] { Dif(&out, 2.0f); }, 0},
      {"Dif(m, s, out)", [] { Dif(&a, 2.0f, &out); }, 0},
      {"Mult(a, b, out)", [] { Mult(&a, &b, &out); }, 0},
      {"matrixMultByL", [] { matrixMultByL(&out, &b); }, 0},
      {"matrixMultByR", [] { matrixMultByR(&out, &b); }, 0},
      {"Det", [] { static_cast<void>(Det(&b)); }, 0},
      {"Inv", [] { Inv(&b, &out); }, 0},
      {"Mult(p, m)", [] { Mult(&p, &b); }, 0},
      {"Mult(p, m, q)", [] { Mult(&p, &b, &q); }, 0},
      {"matrixClearTranslation", [] { matrixClearTranslation(&out); }, 0},
      {"InitTransform", [] { InitTransform(&t); }, 0},
      {"Transform2Matrix", [] { Transform2Matrix(&out, &t); }, 0},
      {"Matrix2Transform", [] { Matrix2Transform(&t, &b); }, 0},
  };
  for (const Case& c : kCases) {
    const long before = Allocations(), released_before = Releases();
    c.call();
    const long after = Allocations(), released_after = Releases();
    EXPECT_EQ(after - before, c.count) << c.name;
    EXPECT_EQ(released_after - released_before, 0) << c.name << " released memory";
  }
  ASSERT_NE(copy, nullptr);
  // The host's free is counted as well, so the checks above could see one.
  const long released_before = Releases();
  std::free(copy);
  const long released_after = Releases();
  EXPECT_EQ(released_after - released_before, 1);
}

}  // namespace
