// Heap allocations made by anything in the process (kelvor, the peers, the C++ runtime),
// counted by the replacing malloc family and operator new of alloc_counter.cpp.
#ifndef KELVOR_BENCH_ALLOC_COUNTER_H
#define KELVOR_BENCH_ALLOC_COUNTER_H

#include <cstdint>

namespace bench {

// The number of allocations (malloc, calloc, realloc, memalign and friends, operator new)
// since the process started.
std::uint64_t AllocCount();

}  // namespace bench

#endif  // KELVOR_BENCH_ALLOC_COUNTER_H
