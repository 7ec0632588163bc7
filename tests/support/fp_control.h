// The floating-point control state that a library could change behind a host's back: the SSE
// control bits (MXCSR, with flush-to-zero and denormals-are-zero) and the x87 control word on
// x86, the FPCR on aarch64. Status flags are left out: computing through overflow and invalid
// operations raises them, by design.
#ifndef KELVOR_TESTS_SUPPORT_FP_CONTROL_H
#define KELVOR_TESTS_SUPPORT_FP_CONTROL_H

#include <cstdint>

namespace kelvor::test {

struct FpControl {
  std::uint64_t word = 0;  // the control registers, side by side
  bool flushToZero = false;
  bool denormalsAreZero = false;
};

inline FpControl ReadFpControl() {
  FpControl c;
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  std::uint32_t mxcsr = 0;
  std::uint16_t x87 = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  __asm__ volatile("fnstcw %0" : "=m"(x87));
  c.word = (std::uint64_t{x87} << 32) | (mxcsr & ~0x3Fu);  // without the six status flags
  c.flushToZero = (mxcsr & 0x8000u) != 0;
  c.denormalsAreZero = (mxcsr & 0x0040u) != 0;
#elif defined(__aarch64__) && defined(__GNUC__)
  std::uint64_t fpcr = 0;
  __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
  c.word = fpcr;
  c.flushToZero = (fpcr & (std::uint64_t{1} << 24)) != 0;  // FZ: inputs and results alike
  c.denormalsAreZero = c.flushToZero;
#endif
  return c;
}

// A subnormal times one stays itself unless inputs or results are flushed; works everywhere.
inline bool SubnormalsSurvive() {
  volatile float tiny = 1e-40f, one = 1.0f;
  const float product = tiny * one;
  return product != 0.0f;
}

}  // namespace kelvor::test

#endif  // KELVOR_TESTS_SUPPORT_FP_CONTROL_H
