// Counting the heap calls of a test binary. Linking support/heap_counter.cpp puts counting
// versions of malloc, calloc, realloc and free in front of the C library's allocator, each
// forwarding to it:
//  * with glibc or emscripten, by replacing those functions in the program: the library
//    resolves its allocations to them, as it would to any host's replacement, and operator new
//    reaches them through the C++ runtime;
//  * on Windows, where kelvor.dll and the program each take the allocator from msvcrt.dll
//    through their import tables, by rewriting the entries of both tables at start-up.
#ifndef KELVOR_TESTS_SUPPORT_HEAP_COUNTER_H
#define KELVOR_TESTS_SUPPORT_HEAP_COUNTER_H

#include <string>

namespace kelvor::test {

// False where the counting versions are not built: without glibc's entry points or Windows, or
// under a sanitizer, which brings its own allocator. Tests skip then.
bool CountsAllocations();

// Empty when the counter is in place; otherwise what stopped it (on Windows: a module that does
// not take its allocator from msvcrt.dll as expected, takes heap memory in a way the counter does
// not count, or an import table that could not be rewritten). Tests that count fail with it.
std::string CounterFault();

// malloc, calloc and realloc calls of the process so far (on Windows also _strdup, which takes
// its memory inside msvcrt.dll, where glibc's strdup calls malloc).
long Allocations();

// free calls of the process so far.
long Releases();

}  // namespace kelvor::test

#endif  // KELVOR_TESTS_SUPPORT_HEAP_COUNTER_H
