// Only CopyMatrix takes memory from the heap. The test binary replaces malloc, calloc and
// realloc with counting versions that forward to the C library's own allocator; the library
// resolves its allocations to them, as it would to any host's replacement. operator new goes
// through malloc in the C++ runtime, so it is counted as well.
#include <atomic>
#include <cstddef>
#include <cstdlib>

#include <gtest/gtest.h>

#include "kelvor/matrix.h"

#if defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
      __has_feature(memory_sanitizer)
#    define KELVOR_TEST_SANITIZED 1
#  endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#  define KELVOR_TEST_SANITIZED 1
#endif
// The sanitizers bring their own allocator, and counting needs the C library's entry points.
#if defined(__GLIBC__) && !defined(KELVOR_TEST_SANITIZED)
#  define KELVOR_TEST_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
}  // namespace

#if defined(KELVOR_TEST_COUNTS_ALLOCATIONS)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}
#endif

namespace {

TEST(MatrixAllocation, OnlyCopyMatrixTakesMemory) {
#if !defined(KELVOR_TEST_COUNTS_ALLOCATIONS)
  GTEST_SKIP() << "allocation counting needs glibc without a sanitizer";
#else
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
    const long before = allocations.load();
    c.call();
    const long after = allocations.load();
    EXPECT_EQ(after - before, c.count) << c.name;
  }
  ASSERT_NE(copy, nullptr);
  std::free(copy);
#endif
}

}  // namespace
