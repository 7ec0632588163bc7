// Sine and cosine with the same bits on every platform.
//
// Runtimes agree (after the float rounding of every use in the library) for the arguments a
// host normally passes, but not for huge ones: some compute sin and cos of large radians with
// an inexact reduction by pi/2 and return plainly wrong values beyond about 2^22. Up to
// kDirectLimit we call the runtime as it is; beyond it we reduce the argument exactly by pi/2
// ourselves and give the runtime only the reduced argument, |y| <= pi/4, where runtimes agree.
#ifndef KELVOR_SRC_FOUNDATION_TRIG_H
#define KELVOR_SRC_FOUNDATION_TRIG_H

#include <cmath>

namespace kelvor::detail {

// 2^20 radians: well below where runtimes were seen to part (about 7e6 radians).
inline constexpr double kDirectLimit = 1048576.0;

struct SinCosResult {
  double sin;
  double cos;
};

// Beyond kDirectLimit, and for NaN: an exact reduction, then the runtime on the remainder.
SinCosResult SinCosReduced(double r);

inline SinCosResult SinCos(double r) {
  if (std::fabs(r) <= kDirectLimit) return SinCosResult{std::sin(r), std::cos(r)};
  return SinCosReduced(r);
}

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_FOUNDATION_TRIG_H
