// The lower edge of one cubic part in one axis: the largest float at most the least value that
// the part's exact cubic takes at a local minimum inside (0, 1). The upper edge is the same
// question asked of the negated coordinates.
#ifndef KELVOR_SRC_BOUNDS_PART_MINIMUM_H
#define KELVOR_SRC_BOUNDS_PART_MINIMUM_H

#include <cstdint>
#include <limits>

namespace kelvor::detail {

// What PartLowerEdge and ExactLowerEdge give for a part without an interior minimum.
inline constexpr float kNoMinimum = std::numeric_limits<float>::infinity();

// For the finite control coordinates q0..q3 of a part, the largest float at most the value of
// its local minimum, where that minimum lies in (0, 1); +infinity where it has none there (the
// coordinate is monotone on [0, 1], or its least value is at an end).
float PartLowerEdge(float q0, float q1, float q2, float q3);

// The exact decision (exact_minimum.cpp), taken where the rounding test of PartLowerEdge
// cannot decide or where the part's coordinates span too many binades for it. estimate is an
// approximation of the minimum's value (any value, NaN included, is safe: it only orders the
// search).
float ExactLowerEdge(float q0, float q1, float q2, float q3, double estimate);

// How often each path ran, counted only in the tests' build of these files
// (KELVOR_BOUNDS_COUNT_PATHS); the library itself keeps no state.
struct BoundsPathCounts {
  std::uint64_t fast = 0;       // decided by the rounding test
  std::uint64_t compensated = 0;  // ... of which: only on the double-double value
  std::uint64_t exact = 0;      // the exact decision, all reasons together
  std::uint64_t wide = 0;       // ... of which: coordinates too far apart for the fast path
  std::uint64_t undecided = 0;  // ... of which: the error bound straddled a float
  std::uint64_t exact_tests = 0;  // sign tests of the exact decision
};
BoundsPathCounts& PathCounts();

#ifdef KELVOR_BOUNDS_COUNT_PATHS
#define KELVOR_COUNT(field) (++::kelvor::detail::PathCounts().field)
#else
#define KELVOR_COUNT(field) ((void)0)
#endif

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_BOUNDS_PART_MINIMUM_H
