// Counting the heap calls of a test binary. Linking support/heap_counter.cpp replaces malloc,
// calloc and realloc with counting versions that forward to the C library's allocator; the
// library resolves its allocations to them, as it would to any host's replacement, and
// operator new reaches them through the C++ runtime.
#ifndef KELVOR_TESTS_SUPPORT_HEAP_COUNTER_H
#define KELVOR_TESTS_SUPPORT_HEAP_COUNTER_H

namespace kelvor::test {

// False where the counting replacements are not built: without glibc's entry points, or under
// a sanitizer, which brings its own allocator. Tests skip then.
bool CountsAllocations();

// malloc, calloc and realloc calls of the process so far.
long Allocations();

}  // namespace kelvor::test

#endif  // KELVOR_TESTS_SUPPORT_HEAP_COUNTER_H
