// Double-double arithmetic: the pair type and the error-free transformations, for doubles and
// for lanes of doubles alike (the lane types of trig/sincos_lanes.h and trig_batch_kernel.h),
// for the trigonometry and for the exact tests of the Bezier bounds.
#ifndef KELVOR_SRC_FOUNDATION_DOUBLE_DOUBLE_H
#define KELVOR_SRC_FOUNDATION_DOUBLE_DOUBLE_H

// Everything here is exact or bounded only for IEEE operations rounded one at a time: a
// contraction of a * b + c into a fused multiply-add breaks the error-free transformations
// below and the error bounds with them (built by GCC 12 with -mfma -ffp-contract=fast, 23% of
// the tangents on |x| <= 4 pi and 0.14% of the angles come out wrong). The library's build
// gives -ffp-contract=off (cmake/KelvorNumeric.cmake), but these files may be compiled with
// other flags. Clang's pragma below turns contraction off whatever its default, but not under
// -ffp-contract=fast; GCC has no pragma that holds (its optimize pragma does not reach inlined
// code); and neither compiler tells the preprocessor its contraction mode. So where the target
// has a fused multiply-add, the build must state the mode: KELVOR_FP_CONTRACT_OFF, defined
// beside -ffp-contract=off, or the compilation stops here. (A function given an FMA target
// attribute of its own escapes this check: the one that has it, in trig_fma.cpp, makes the same
// check for itself whatever the target.)
#if defined(__clang__)
#pragma clang fp contract(off)
#endif
#if defined(__FMA__) || defined(__FP_FAST_FMA) || defined(__ARM_FEATURE_FMA)
#if !defined(KELVOR_FP_CONTRACT_OFF)
#error "kelvor's double-double arithmetic needs -ffp-contract=off on a target with FMA: \
compile with -ffp-contract=off -DKELVOR_FP_CONTRACT_OFF"
#endif
#endif

namespace kelvor::detail {


// A double-double: the unevaluated sum hi + lo, of doubles or of lanes of doubles (the lane
// types below).
template <class L>
struct DD {
  L hi;
  L lo;
};
using DoubleDouble = DD<double>;

// Error-free transformations, for doubles and lanes alike; exact as long as nothing is
// contracted into a fused multiply-add and no product underflows.
template <class L>
[[gnu::always_inline]] inline DD<L> TwoSum(L a, L b) {
  const L s = a + b;
  const L bb = s - a;
  return DD<L>{s, (a - (s - bb)) + (b - bb)};
}

// Exact when |a| >= |b| (or a == 0).
template <class L>
[[gnu::always_inline]] inline DD<L> FastTwoSum(L a, L b) {
  const L s = a + b;
  return DD<L>{s, b - (s - a)};
}

// Veltkamp's split: a == hi + lo, each with at most 26 significant bits. |a| < 2^995.
template <class L>
[[gnu::always_inline]] inline DD<L> Split(L a) {
  const L c = 134217729.0 * a;  // 2^27 + 1
  const L hi = c - (c - a);
  return DD<L>{hi, a - hi};
}

// Dekker's product: hi + lo == a * b exactly.
template <class L>
[[gnu::always_inline]] inline DD<L> TwoProduct(L a, L b) {
  const L p = a * b;
  const DD<L> as = Split(a), bs = Split(b);
  return DD<L>{p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_FOUNDATION_DOUBLE_DOUBLE_H
